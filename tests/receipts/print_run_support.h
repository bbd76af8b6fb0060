// The monthly run and the chart-by-chart print of the demo clinic without a
// window: a host that answers every box (Yes to a question) and keeps its
// text, the one-line answers of a script, and a recording printer.
#pragma once

#include "receipts/receipt_print.h"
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

// bunrui.f: the folded insurer, the 社保 classes with their subtotals, the
// 老人保健 classes and the three public-expense classes, then the order.
inline std::string ClassificationFile() {
  std::string f = "杉並区\r\n130153\r\n";
  const char* groups[] = {"高齢", "高齢７", "本人", "家族", "六歳"};
  const char* insurers[] = {"協会", "船員", "日雇", "日雇特", "組合", "共済", "自衛", "国公", "地公", "その他"};
  for (const char* g : groups) {
    f += std::string(g) + "公費\r\n";
    for (const char* i : insurers) f += std::string(g) + i + "\r\n";
    f += std::string(g) + "小計\r\n";
  }
  f += "合計\r\n老人本人\r\n老人家族\r\n老人小計\r\n老人七本人\r\n老人七家族\r\n老人七小計\r\n";
  f += "公費二\r\n生保\r\n公費単独\r\n*\r\n10\r\n20\r\n\x1A";
  return f;
}
