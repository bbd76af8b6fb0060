// The one-line questions of a test, answered without a dialog.
//
// ScopedOneLineAsker installs an asker for a scope and puts the previous one
// back. ScopedOneLineAnswers answers from a list, in order, as a person
// would type them; "<cancel>" is Cancel. It is as strict as the dialog
// driver: a question after the last answer fails the test (and is
// cancelled), and so do answers left that no question took. Without either,
// a question fails the test through the strict modal driver.
//
//   ScopedOneLineAnswers answers({"5", "2"});
//   AskBurdenRatio(...);
//   EXPECT_EQ(answers.Captions().size(), 2u);
#pragma once

#include "core/one_line_question.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

class ScopedOneLineAsker {
public:
  explicit ScopedOneLineAsker(OneLineAsker asker) : previous_(SetOneLineAsker(asker)) {}
  ~ScopedOneLineAsker() { SetOneLineAsker(previous_); }
  ScopedOneLineAsker(const ScopedOneLineAsker&) = delete;
  ScopedOneLineAsker& operator=(const ScopedOneLineAsker&) = delete;

private:
  OneLineAsker previous_;
};

class ScopedOneLineAnswers {
public:
  explicit ScopedOneLineAnswers(std::initializer_list<std::string> answers = {}) : answers_(answers) {
    outer_ = active_;
    active_ = this;
  }
  ~ScopedOneLineAnswers() {
    ExpectAllTaken();
    active_ = outer_;
  }
  ScopedOneLineAnswers(const ScopedOneLineAnswers&) = delete;
  ScopedOneLineAnswers& operator=(const ScopedOneLineAnswers&) = delete;

  // The answers to the next questions, once those given before were taken.
  void Answer(std::initializer_list<std::string> answers) {
    ExpectAllTaken();
    answers_.assign(answers);
  }
  // The caption of every question asked, in order.
  const std::vector<std::string>& Captions() const { return captions_; }

private:
  static int Ask(TWindow*, const OneLineQuestion& question, char* buffer) {
    ScopedOneLineAnswers* self = active_;
    self->captions_.push_back(question.caption ? question.caption : "");
    if (self->answers_.empty()) {
      ADD_FAILURE() << "unscripted one-line question \"" << sjis::ToUtf8(self->captions_.back()) << "\"";
      return IDCANCEL;
    }
    std::string answer = self->answers_.front();
    self->answers_.pop_front();
    if (answer == "<cancel>" || question.maxLength <= 0) return IDCANCEL;
    // No more than the edit takes, cut as the edit would cut it.
    (void)sjis::CopyBounded(buffer, static_cast<size_t>(question.maxLength), answer);
    return IDOK;
  }
  void ExpectAllTaken() {
    for (const std::string& a : answers_) ADD_FAILURE() << "answer \"" << sjis::ToUtf8(a) << "\" was never asked for";
    answers_.clear();
  }

  ScopedOneLineAsker asker_{Ask};
  std::deque<std::string> answers_;
  std::vector<std::string> captions_;
  ScopedOneLineAnswers* outer_ = nullptr;
  static inline ScopedOneLineAnswers* active_ = nullptr;
};
