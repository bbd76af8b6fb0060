// The two questions of a labour-accident or automobile receipt: how the
// treatment began (RosDialog1) and how it ended, with the course of
// treatment (RosDialog2). Each writes its answer only on OK.
#pragma once

#include "core/mo_dialog.h"
#include "receipts/engine/labour_state.h"

#include <string>

class TEdit;
class TRadioButton;

class RosDialog1 : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RosDialog1);

public:
  // startCode receives 1 初診, 3 転医始診, 5 継続 or 7 再発.
  RosDialog1(TWindow* parent, int& startCode, std::string caption);
  void SetupWindow() override;
  // Without a checked button the dialog says so and stays open.
  void CmOk();

private:
  int& startCode_;
  std::string caption_;
  TRadioButton* buttons_[4];
};

class RosDialog2 : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RosDialog2);

public:
  // outcomeCode receives 1 治癒, 3 継続, 5 転医, 7 中止 or 9 死亡; progress
  // (kRosaiProgressInputBytes) the course of treatment as typed.
  RosDialog2(TWindow* parent, int& outcomeCode, char* progress, std::string caption);
  void SetupWindow() override;
  void CmOk();

private:
  int& outcomeCode_;
  std::string caption_;
  char* progress_;
  TRadioButton* buttons_[5];
  TEdit* edit_;
};
