// A calculator driven by a small key script, with every event it raises
// recorded in order: each character is a typed key, "[MS]" and friends click
// that button. The engine's tests and the keypad's share it; each says how a
// key is typed and a button clicked on what it drives.
#pragma once

#include "calculator/engine/calc_button_kind.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TKeyScriptRig {
public:
  virtual ~TKeyScriptRig() = default;

  void Type(const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] == '[') {
        const size_t end = script.find(']', i);
        Click(script.substr(i + 1, end - i - 1));
        i = end;
        continue;
      }
      PressKey(script[i]);
    }
  }

  void Click(const std::string& name) {
    static const std::map<std::string, TCalcButtonKind> kinds = {
        {"M+", bkMemoryAdd},   {"MS", bkMemoryStore}, {"MR", bkMemoryRecall},
        {"MC", bkMemoryClear}, {"OK", bkOk},          {"CANCEL", bkCancel}};
    ClickButton(kinds.at(name));
  }

  bool Saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  std::vector<std::string> events;
  // A calculator key handler may change the key: replaceKey becomes replacement.
  char replaceKey = -1;
  char replacement = 0;

protected:
  virtual void PressKey(char key) = 0;
  virtual void ClickButton(TCalcButtonKind kind) = 0;

  // What the rigs hang on the calculator's events.
  void RecordCalcKey(char& key) {
    events.push_back(key == 0 ? "CalcKey(^@)" : std::string("CalcKey(") + key + ")");
    if (key == replaceKey)
      key = replacement;
  }
  std::function<void()> Recorder(const std::string& event) {
    return [this, event] { events.push_back(event); };
  }
};
