#include "trace.h"

#include "calculator/calculator_panel.h"
#include "calculator/number_format.h"
#include "receipt/tape_recorder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Control characters in caret notation, bytes above ASCII as \xHH.
std::string Visible(char c) {
  const auto byte = static_cast<unsigned char>(c);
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
  static const char* const names[] = {"esNewEntry", "esEntering", "esError"};
  return names[state];
}

class Tracer {
public:
  explicit Tracer(const TraceOptions& options)
      : engine_(options.layout ? new TCalculatorPanel(nullptr, *options.layout)
                               : new TCalculatorPanel(nullptr)) {
    engine_->Precision = static_cast<uint8_t>(options.precision);
    engine_->OnCalcKey = [this](TObject*, char& key) {
      delivered_ = Visible(key);
      Record("OnCalcKey(" + Visible(key) + ")");
    };
    engine_->OnDisplayTextChange = [this](TObject*) {
      Record("OnDisplayTextChange(\"" + VisibleText(engine_->DisplayText()) + "\")");
    };
    engine_->OnDisplayChange = [this](TObject*) { Record("OnDisplayChange"); };
    engine_->OnResult = [this](TObject*) { Record("OnResult"); };
    engine_->OnError = [this](TObject*) { Record("OnError"); };
    engine_->OnAccept = [this](TObject*) { Record("OnAccept"); };
    engine_->OnCancel = [this](TObject*) { Record("OnCancel"); };
    if (options.tape)
      AttachTape();
    if (options.preset)
      Preset(options);
  }

  // The receipt window's recorder on the keypad's two events, as the dialog
  // relays them; a fresh start of the program has nothing pending.
  void AttachTape() {
    PendingKeys.clear();
    engine_->OnCalcKey = [](TObject*, char& key) { RecordCalcKey(key); };
    engine_->OnDisplayChange = [this](TObject*) {
      const TapeEntry entry = TakeTapeEntry(engine_->GetDisplayValue());
      tape_.push_back(entry.keysLine);
      tape_.push_back(entry.valueLine);
    };
  }

  void RunTape(const std::vector<KeyToken>& tokens, std::ostream& out) {
    for (const KeyToken& token : tokens)
      Deliver(token);
    for (const std::string& line : tape_)
      out << VisibleText(line) << '\n';
    out << '\n';
  }

  void Run(const std::vector<KeyToken>& tokens, bool final, std::ostream& out) {
    if (!final && !events_.empty())
      WriteStep("(preset)", out);
    for (const KeyToken& token : tokens) {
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
  // The dialog's preset: memory, precision of at least 2, the error signal,
  // then a non-zero value as a fresh result.
  void Preset(const TraceOptions& options) {
    engine_->Memory = options.memory;
    engine_->UpdateMemoryIndicator();
    engine_->Precision = static_cast<uint8_t>(std::max(options.precision, 2));
    engine_->BeepOnError = true;
    if (options.value != 0) {
      engine_->SetDisplayValue(options.value);
      engine_->EntryState = esNewEntry;
      engine_->PendingOperator = '=';
    }
  }

  void Deliver(const KeyToken& token) {
    if (token.click != bkNone) {
      TCalcButton button(nullptr, token.click);
      engine_->ButtonClicked(&button);
      return;
    }
    char key = token.key;
    engine_->HandleKeyPress(engine_.get(), key);
  }

  void Record(const std::string& event) { events_.push_back(event); }

  void WriteStep(const std::string& written, std::ostream& out) {
    out << written << '\t' << (delivered_.empty() ? "-" : delivered_) << '\t'
        << VisibleText(engine_->DisplayText()) << '\t' << StateName(engine_->EntryState) << '\t';
    for (size_t i = 0; i < events_.size(); ++i)
      out << (i ? " " : "") << events_[i];
    out << '\n';
  }

  void WriteRegisters(std::ostream& out) {
    out << "Operand\t" << FormatDisplayNumber(engine_->Operand, 15) << '\n'
        << "PendingOperator\t" << Visible(engine_->PendingOperator) << '\n'
        << "Memory\t" << FormatDisplayNumber(engine_->Memory, 15) << '\n';
  }

  void WriteFinal(std::ostream& out) {
    out << VisibleText(engine_->DisplayText()) << '\t' << StateName(engine_->EntryState) << '\t'
        << FormatDisplayNumber(engine_->Operand, 15) << '\t' << Visible(engine_->PendingOperator)
        << '\t' << FormatDisplayNumber(engine_->Memory, 15) << '\n';
  }

  std::unique_ptr<TCalculatorPanel> engine_;
  std::vector<std::string> events_;
  std::vector<std::string> tape_;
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
