// The monthly run and the chart-by-chart print of the demo clinic without a
// window: a host that answers every box (Yes to a question) and keeps its
// text, the one-line answers of a script, and a recording printer.
#pragma once

#include "receipts/runs/receipt_print.h"
#include "tests/receipts/receipt_test_support.h"

#include <deque>
#include <functional>

class AnsweringHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char* text, const char*, unsigned flags) override {
    boxes.push_back(text ? text : "");
    if (onBox) onBox(boxes.back());
    if ((flags & 0xF) == MB_YESNO || (flags & 0xF) == MB_YESNOCANCEL) {
      if (!yesNo.empty()) {
        const int answer = yesNo.front();
        yesNo.pop_front();
        return answer;
      }
      return IDYES;
    }
    return IDOK;
  }
  int Ask(const OneLineQuestion& question, char* buffer) override {
    captions.push_back(question.caption ? question.caption : "");
    if (onAsk) onAsk();
    if (names.empty()) return IDCANCEL;
    std::snprintf(buffer, static_cast<size_t>(question.maxLength), "%s", names.front().c_str());
    names.pop_front();
    return IDOK;
  }
  bool Saw(const std::string& part) const {
    for (const std::string& b : boxes)
      if (b.find(part) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::string all;
    for (const std::string& b : boxes) all += sjis::ToUtf8(b) + "\n";
    return all;
  }

  std::vector<std::string> boxes;
  std::function<void(const std::string&)> onBox;
  std::function<void()> onAsk;  // runs as each one-line question opens  // sees each box before it is answered
  std::deque<int> yesNo;             // answers to the Yes/No questions, in order; Yes when none is left
  std::deque<std::string> names;     // the one-line answers; Cancel when none is left
  std::vector<std::string> captions; // of the one-line questions asked
};
