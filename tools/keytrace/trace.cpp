/*
 * Drives an engine with parsed keys and records the events it raises. Each key string gets its own
 * Tracer, whose constructor chooses the engine, attaches the handlers and then applies the preset.
 * Deliver sends each key to the keypad or straight to the engine; the handlers collect the events
 * meanwhile, and the Write methods print them with the engine's state. In tape mode the recorded
 * receipt lines are printed instead.
 */
#include "trace.h"

#include "calculator/calculator_panel.h"
#include "calculator/engine/calculator_engine.h"
#include "calculator/engine/number_format.h"
#include "platform/classlib/objects/strings.h"
#include "receipt/tape_recorder.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Control characters in caret notation, bytes above ASCII as \xHH.
std::string Visible(char c) {
  // Plain char may be signed; without the cast, bytes above 127 could be negative and pass for
  // control characters.
  const auto byte = static_cast<unsigned char>(c);
  // Adding 64 gives the caret letter: 0 becomes ^@ and 13 becomes ^M.
  if (byte < 32)
    return std::string("^") + static_cast<char>(byte + 64);
  if (byte == 127)
    return "^?";
  if (byte > 127) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    return hex;
  }
  return std::string(1, c);
}

std::string VisibleText(const std::string& text) {
  std::string out;
  for (char c : text)
    out += Visible(c);
  return out;
}

const char* StateName(TCalcEntryState state) {
  // Indexed by the enum's value, so the order must match its declaration.
  static const char* const names[] = {"esNewEntry", "esEntering", "esError"};
  return names[state];
}

// The handlers capture this, and engine_ may point to a member, so a Tracer must stay where it was
// built.
class Tracer {
public:
  explicit Tracer(const TraceOptions& options) {
    if (options.layout)
      keypad_ = std::make_unique<TCalculatorPanel>(nullptr, *options.layout);
    // The trace listens to the engine itself; a keypad only decides, through
    // its buttons, which key reaches it.
    engine_ = keypad_ ? &keypad_->Engine() : &bareEngine_;
    // The option's range of 0 to 255 makes this cast lossless.
    engine_->Precision = static_cast<uint8_t>(options.precision);
    engine_->OnCalcKey = [this](char& key) {
      delivered_ = Visible(key);
      Record("OnCalcKey(" + Visible(key) + ")");
    };
    engine_->OnDisplayTextChange = [this] {
      Record("OnDisplayTextChange(\"" + VisibleText(engine_->DisplayText()) + "\")");
    };
    engine_->OnDisplayChange = [this] { Record("OnDisplayChange"); };
    engine_->OnResult = [this] { Record("OnResult"); };
    engine_->OnError = [this] { Record("OnError"); };
    engine_->OnAccept = [this] { Record("OnAccept"); };
    engine_->OnCancel = [this] { Record("OnCancel"); };
    // PendingKeys is not part of the Tracer, so keys left from an earlier line of a batch would
    // otherwise reach this tape.
    if (options.tape) {
      // A fresh start of the program has nothing pending.
      PendingKeys.clear();
      AttachTapeRecorder(*engine_, tape_);
    }
    // Comes last so that the handlers and the tape recorder see what the preset causes: --tape
    // --value 5 starts its tape with = and 5.
    if (options.preset)
      engine_->Preset(options.memory, static_cast<uint8_t>(options.precision), true, options.value);
  }

  void RunTape(const std::vector<KeyToken>& tokens, std::ostream& out) {
    for (const KeyToken& token : tokens)
      Deliver(token);
    for (int i = 0; i < tape_.Count(); ++i)
      out << VisibleText(tape_.Strings(i)) << '\n';
    // Written even for an empty tape, so each key string in a batch has its own end mark.
    out << '\n';
  }

  void Run(const std::vector<KeyToken>& tokens, bool final, std::ostream& out) {
    // Events present before the first key can only come from the preset.
    if (!final && !events_.empty())
      WriteStep("(preset)", out);
    for (const KeyToken& token : tokens) {
      // Cleared before each key so that a step shows only what that key caused.
      delivered_.clear();
      events_.clear();
      Deliver(token);
      if (!final)
        WriteStep(VisibleText(token.written), out);
    }
    if (final)
      WriteFinal(out);
    else
      WriteRegisters(out);
  }

private:
  void Deliver(const KeyToken& token) {
    // Buttons go to the engine directly, even when there is a keypad.
    if (token.click != bkNone) {
      engine_->ClickButton(token.click);
      return;
    }
    char key = token.key;
    if (keypad_)
      keypad_->HandleKeyPress(keypad_.get(), key);
    else
      engine_->ProcessKey(key);
  }

  void Record(const std::string& event) { events_.push_back(event); }

  void WriteStep(const std::string& written, std::ostream& out) {
    // A dash means that OnCalcKey was not called. The 7 in 10/0=7 gives the columns 7, ^@, Error,
    // esError and OnCalcKey(^@).
    out << written << '\t' << (delivered_.empty() ? "-" : delivered_) << '\t'
        << VisibleText(engine_->DisplayText()) << '\t' << StateName(engine_->EntryState) << '\t';
    for (size_t i = 0; i < events_.size(); ++i)
      out << (i ? " " : "") << events_[i];
    out << '\n';
  }

  void WriteRegisters(std::ostream& out) {
    // The registers are always formatted with 15 digits, whatever precision the engine calculates
    // with.
    out << "Operand\t" << FormatDisplayNumber(engine_->Operand, 15) << '\n'
        << "PendingOperator\t" << Visible(engine_->PendingOperator) << '\n'
        << "Memory\t" << FormatDisplayNumber(engine_->Memory, 15) << '\n';
  }

  void WriteFinal(std::ostream& out) {
    out << VisibleText(engine_->DisplayText()) << '\t' << StateName(engine_->EntryState) << '\t'
        << FormatDisplayNumber(engine_->Operand, 15) << '\t' << Visible(engine_->PendingOperator)
        << '\t' << FormatDisplayNumber(engine_->Memory, 15) << '\n';
  }

  std::unique_ptr<TCalculatorPanel> keypad_;
  TCalculatorEngine bareEngine_;
  // Points to the keypad's engine or to bareEngine_, and is set before any handler is attached.
  TCalculatorEngine* engine_ = nullptr;
  std::vector<std::string> events_;
  TStringList tape_;
  std::string delivered_; // the key OnCalcKey received; empty for buttons that bypass it
};

} // namespace

void RunKeyString(const std::vector<KeyToken>& tokens, const TraceOptions& options,
                  std::ostream& out) {
  Tracer tracer(options);
  if (options.tape)
    tracer.RunTape(tokens, out);
  else
    tracer.Run(tokens, options.final, out);
}
