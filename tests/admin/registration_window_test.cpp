// The registration window: new patients numbered and stored in every work
// folder with their number book line, refusals that store nothing, and the
// window's own keys and commands.
#include "admin/admin_commands.h"
#include "core/chart_hed.h"
#include "core/main_commands.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "platform/control_bar.h"
#include "platform/recording_dc.h"
#include "tests/admin/registration_clinic.h"
#include "tests/common/scoped_main_commands.h"

#include <string>

namespace {

using namespace registration_window;

// The new employee's chart as the dialog's fields give it.
std::string NewEmployeeChart(const std::string& line0) {
  std::string text = line0 + "\r\n03-1234-5678\r\n山田　花子\r\nﾔﾏﾀﾞ ﾊﾅｺ\r\n女\r\n東京都杉並区高円寺北２－１－８\r\n\r\n"
                     "本人\r\n全国健康保険協会\r\nS45.3.12\r\n\r\n01130012\r\n7014023\r\n156\r\n7(3)\r\n";
  for (int line = 15; line < kHeaderFileLines; ++line) text += "\r\n";
  return text + "$%&!?00000000\x1A";
}

// Its number book line under its new name.
std::string NewEmployeeBookLine(const std::string& name) {
  std::string number = name;
  number.resize(6, ' ');
  return "ﾔﾏﾀﾞ ﾊﾅｺ       " + number + "        山田　花子    S45.3.12 \r\n";
}

class RegistrationWindow : public RegistrationClinic {};

// A new patient: the number of the category's counter, asked once; the chart
// in every work folder, the counter raised in each, the number book's line in
// each; the window empty for the next patient.
TEST_F(RegistrationWindow, NewPatientIsStoredInEveryWorkFolder) {
  const std::string name = NextName('a');
  Open();
  CreateWith(NewEmployee());
  modals.ExpectBox(Question(name), IDYES);
  SendKeyTo(*frame, 'N');
  EXPECT_EQ(modals.Box(0).caption, "カルテ番号");
  for (TempFolder* folder : Folders()) {
    EXPECT_EQ(FileText(folder->folder() + Place(name)), NewEmployeeChart(Place(name))) << folder->path();
    EXPECT_NE(FileText(folder->folder() + "chart.hed").find("\r\n" + Place(After(name)) + "\r\n"), std::string::npos)
        << folder->path();
    EXPECT_NE(FileText(folder->folder() + "bangobo26.txt").find(NewEmployeeBookLine(name)), std::string::npos)
        << sjis::ToUtf8(FileText(folder->folder() + "bangobo26.txt"));
  }
  EXPECT_EQ(FileText(mirror1.folder() + "bangobo26.txt"), FileText(own.folder() + "bangobo26.txt"));
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_EQ(ChartHeader(client->Chart).PatientName(), "");
}

// No to the number, a refused registration given up, a full number book:
// nothing anywhere changes.
TEST_F(RegistrationWindow, DeclinedOrRefusedRegistrationsStoreNothing) {
  const std::string hed = FileText(own.folder() + "chart.hed");
  const std::string book = FileText(own.folder() + "bangobo26.txt");
  const std::string name = NextName('a');
  Open();
  CreateWith(NewEmployee());
  modals.ExpectBox(Question(name), IDNO);
  Command(CM_REG_NEW);

  Fields oddInsurer = NewEmployee();
  oddInsurer[8].second = "0113019";  // its check digit is right, its length is not
  CreateWith(oddInsurer);
  modals.ExpectBox("保険者番号に間違いがあります。");
  CancelDialog();
  Command(CM_REG_NEW);

  std::string full = "bangobo\r\n";
  for (int i = 0; i < 3998; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%-15d%-6s%-8s%-14s%-9s\r\n", i, "a1", "", "name", "s45 3 12");
    full += line;
  }
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", full));
  CreateWith(NewEmployee());
  modals.ExpectBox(Question(name), IDYES);
  modals.ExpectBox("行数がオーバーしましたので入りません");
  Command(CM_REG_NEW);

  for (TempFolder* folder : Folders()) {
    EXPECT_FALSE(files::FileExists(folder->folder() + Place(name))) << folder->path();
    EXPECT_EQ(FileText(folder->folder() + "chart.hed"), hed) << folder->path();
  }
  EXPECT_EQ(FileText(mirror1.folder() + "bangobo26.txt"), book);
  EXPECT_EQ(FileText(own.folder() + "bangobo26.txt"), full);
}

// A name the input method gives with a character Shift-JIS cannot hold
// (𠮷): 作成, Ctrl+E and Down each refuse it, naming the field and the
// character, and keep it in the field; given up, nothing is stored
// anywhere; changed, it is stored as typed.
TEST_F(RegistrationWindow, NameShiftJisCannotHoldIsRefusedByEveryWayOfStoringIt) {
  const std::string hed = FileText(own.folder() + "chart.hed");
  const std::string name = NextName('a');
  const std::string refusal = "「氏名」の3文字目の文字（U+20BB7）は保存できない文字です。文字を変えて下さい。";
  Open();
  auto typeName = [](DialogDriver& dd) {
    for (const auto& [line, text] : NewEmployee())
      if (line != 2) dd.SetText(registration_dialog::FieldEditId(line), text);
    dd.SetText(registration_dialog::FieldEditId(2), "山田");
    dd.Focus(registration_dialog::FieldEditId(2));
    dd.Compose(u8"\U00020BB7子");
  };
  modals.OnDialog(registration_dialog::kDialogId, [&](TDialog& d) {
    DialogDriver dd(d);
    typeName(dd);
    modals.ExpectBox(refusal);
    dd.Press(registration_dialog::kCreateButton);
    modals.ExpectBox(refusal);
    dd.SendKey('E', MK_CONTROL);
    // Down on the name stands on the field the keys move through.
    dd.SendKey(VK_DOWN);
    modals.ExpectBox(refusal);
    dd.SendKey(VK_DOWN);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(dd.FocusedId(), registration_dialog::FieldEditId(2));
    EXPECT_EQ(modals.Boxes().size(), 3u);
    dd.Press(IDCANCEL);
    return IDCANCEL;
  });
  Command(CM_REG_NEW);
  for (TempFolder* folder : Folders()) {
    EXPECT_FALSE(files::FileExists(folder->folder() + Place(name))) << folder->path();
    EXPECT_EQ(FileText(folder->folder() + "chart.hed"), hed);
  }

  modals.OnDialog(registration_dialog::kDialogId, [&](TDialog& d) {
    DialogDriver dd(d);
    typeName(dd);
    dd.Press(registration_dialog::kCreateButton);
    dd.SetText(registration_dialog::FieldEditId(2), "山田　吉子");
    dd.Press(registration_dialog::kCreateButton);
    return IDCANCEL;
  });
  modals.ExpectBox(refusal);
  modals.ExpectBox(Question(name), IDYES);
  Command(CM_REG_NEW);
  EXPECT_NE(FileText(own.folder() + Place(name)).find("\r\n山田　吉子\r\n"), std::string::npos);
}

// Wrong check digits, a benefit of one to six tenths, a birth date after
// this month: each says what is wrong and takes the clerk to the field, and
// the clerk who gives up stores nothing.
TEST_F(RegistrationWindow, WrongEntriesStoreNothing) {
  const std::string hed = FileText(own.folder() + "chart.hed");
  const std::string name = NextName('a');
  Open();
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {11, "01130013", "保険者番号 に誤りがあります。"},
      {17, "1234567", "公費受給者番号7桁 に誤りがあります。"},
      {14, "6(4)", "給付割合に誤りがあります。"},
      {9, "r9.1.5", "r9.1.5 年月日に誤りがあります。"},
  };
  for (const Case& c : cases) {
    Fields fields = NewEmployee();
    fields.emplace_back(16, "54136015");
    fields.emplace_back(17, "1234566");
    for (auto& field : fields)
      if (field.first == c.field) field.second = c.text;
    modals.OnDialog(registration_dialog::kDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      for (const auto& [line, text] : fields) dd.SetText(registration_dialog::FieldEditId(line), text);
      modals.ExpectBox(c.message);
      dd.Press(registration_dialog::kCreateButton);
      // Refused: the clerk is taken to the field to correct.
      EXPECT_FALSE(d.HasEnded());
      EXPECT_EQ(dd.FocusedId(), registration_dialog::FieldEditId(c.field)) << c.message;
      return IDCANCEL;  // "中止"
    });
    Command(CM_REG_NEW);
  }
  // A registration without its number yet: the box begins with the name.
  for (const BoxSeen& box : modals.Boxes()) EXPECT_NE(box.text.substr(0, 1), " ") << box.text;
  EXPECT_EQ(modals.Box(0).text.substr(0, 11), "山田　花子\n");
  for (TempFolder* folder : Folders()) {
    EXPECT_FALSE(files::FileExists(folder->folder() + Place(name))) << folder->path();
    EXPECT_EQ(FileText(folder->folder() + "chart.hed"), hed);
  }
}

// A registration the checks refuse comes back in the dialog as typed, on
// the field at fault; once corrected it is stored.
TEST_F(RegistrationWindow, RefusedRegistrationComesBackToBeCorrected) {
  Open();
  Fields oddInsurer = NewEmployee();
  oddInsurer[8].second = "0113019";
  CreateWith(oddInsurer);
  modals.ExpectBox("保険者番号に間違いがあります。");
  modals.OnDialog(registration_dialog::kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(11)), "0113019");
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(2)), "山田　花子");
    // It comes back on the field at fault, and the keys go on from there.
    EXPECT_EQ(dd.FocusedId(), registration_dialog::FieldEditId(11));
    dd.SetText(registration_dialog::FieldEditId(11), "01130012");
    dd.Press(registration_dialog::kCreateButton);
    return IDCANCEL;
  });
  const std::string name = NextName('a');
  modals.ExpectBox(Question(name), IDYES);
  Command(CM_REG_NEW);
  EXPECT_EQ(FileText(own.folder() + Place(name)), NewEmployeeChart(Place(name)));
}

// A number another PC's chart holds already in the own folder: that chart
// stays, and the registration comes back to be created again under the next
// number instead of being lost.
TEST_F(RegistrationWindow, TakenNumberBringsTheRegistrationBack) {
  const std::string name = NextName('a'), next = After(name);
  const std::string other = ChartFileText(Place(name), "?00000000");
  ASSERT_TRUE(files::ReplaceFile(own.folder() + Place(name), other));
  Open();
  CreateWith(NewEmployee());
  modals.ExpectBox(Question(name), IDYES);
  modals.ExpectBox(Place(name));
  modals.OnDialog(registration_dialog::kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(2)), "山田　花子");
    dd.Press(registration_dialog::kCreateButton);
    return IDCANCEL;
  });
  modals.ExpectBox(Question(next), IDYES);
  Command(CM_REG_NEW);
  EXPECT_EQ(FileText(own.folder() + Place(name)), other);
  EXPECT_EQ(FileText(own.folder() + Place(next)), NewEmployeeChart(Place(next)));
  EXPECT_EQ(FileText(mirror2.folder() + Place(next)), NewEmployeeChart(Place(next)));
}

TEST_F(RegistrationWindow, ChangeOfAChartThatIsNotThere) {
  Open();
  ScopedOneLineAnswers answers({"k99"});
  modals.ExpectBox("k99 ファイルはありません。");
  SendKeyTo(*frame, 'O');
  EXPECT_EQ(answers.Captions(), (std::vector<std::string>{"登録変更"}));
  EXPECT_TRUE(frame->IsClosed());
}

// The frame's own commands come first: its help is the window's page, not
// the daily record's it inherits; its keys and buttons are its own.
TEST_F(RegistrationWindow, FrameTakesItsOwnCommandsFirst) {
  Open();
  std::vector<std::string> captions;
  for (TWindow* child : frame->GetChildren())
    if (auto* bar = dynamic_cast<TControlBar*>(child))
      for (TGadget* g : bar->Gadgets())
        if (auto* b = dynamic_cast<TModButtonGadget*>(g)) captions.push_back(b->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"新規ｎ", "変更ｏ", "終了^e", "ヘルプ"}));
  Command(CM_REG_HELP);
  EXPECT_EQ(modals.HelpContexts(), (std::vector<unsigned>{103}));
  ScopedOneLineAnswers answers({"<cancel>"});
  SendKeyTo(*frame, 'O');
  EXPECT_FALSE(frame->IsClosed());
  CancelDialog();
  SendKeyTo(*frame, 'N');
  EXPECT_FALSE(frame->IsClosed());
  SendKeyTo(*frame, VK_ESCAPE);
  EXPECT_TRUE(frame->IsClosed());
}

TEST_F(RegistrationWindow, PaintsTheLabelsBesideTheLines) {
  Open();
  (void)WritableChartHeader(client->Chart).Set(HeaderLine::PatientName, "山田　花子");
  TRecordingDC dc;
  client->Paint(dc, true, {0, 0, 800, 600});
  std::vector<DrawnItem> texts = dc.Texts();
  ASSERT_EQ(texts.size(), 50u);
  EXPECT_EQ(texts[2].text, "氏名");
  EXPECT_EQ(texts[2].x, 5);
  EXPECT_EQ(texts[2].y, 40);
  EXPECT_EQ(texts[3].text, "山田　花子");
  EXPECT_EQ(texts[3].x, 300);
  EXPECT_EQ(texts[3].font.face, "ＭＳ ゴシック");
}

// "登録c" of the main frame opens the window.
TEST_F(RegistrationWindow, MainFrameCommandOpensIt) {
  ScopedMainCommands commands;
  ASSERT_TRUE(RegisterAdminCommands());
  ScopedCurrentFolder here(own.path());
  auto* main = new MokWindow(nullptr, "MOK MAIN", new MokClient(nullptr, ""), true);
  std::unique_ptr<MokWindow> owner(main);
  ASSERT_TRUE(main->SettingsRead() && main->Create());
  SendKeyTo(*main, 'C');
  auto* window = dynamic_cast<ChwWindow*>(FindFrameByCaption(*main, "登録"));
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->Client()->GetCaption(), "CHW");
  EXPECT_EQ(window->Client()->ControlsBuilt, 0);
  EXPECT_FALSE(RegisterAdminCommands());  // registered once
}

}  // namespace
