#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/modal_driver.h"
#include "tests/common/modal_test.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class MokWindowLike : public TFrameWindow {
public:
  MokWindowLike() : TFrameWindow(nullptr, "MOK MAIN") {}
};

TEST(ModalDriver, AnswersAYesNoBoxAndRecordsWhatWasAsked) {
  MokWindowLike owner;
  ScopedModals modals;
  modals.ExpectBox("削除しますか", IDNO);
  EXPECT_EQ(MessageBox(&owner, "番号簿から選択行を削除しますか", "", MB_YESNO), IDNO);
  ASSERT_EQ(modals.Boxes().size(), 1u);
  const BoxSeen& box = modals.Boxes()[0];
  EXPECT_EQ(box.owner, "MokWindowLike");
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.text, "番号簿から選択行を削除しますか");
  EXPECT_EQ(box.flags & MB_TYPEMASK, unsigned(MB_YESNO));
}

TEST(ModalDriver, PlainBoxHasNoOwner) {
  ScopedModals modals;
  modals.ExpectBox("");
  MessageBox(nullptr, "", "k フォルダはありません。");
  EXPECT_EQ(modals.Box(0).owner, "");
  EXPECT_EQ(modals.Box(0).caption, "k フォルダはありません。");
}

// A box shows the Linux paths the program joined the desk system's way
// with "/" throughout, in its text and its caption alike.
TEST(ModalDriver, BoxesShowLinuxPathsWithSlashes) {
  ScopedModals modals;
  modals.ExpectBox("", IDYES);
  MessageBox(nullptr, "/home/clinic\\zsyukei.hen を空にしますか。", "/home/clinic\\*.* フォルダ", MB_YESNO);
  EXPECT_EQ(modals.Box(0).text, "/home/clinic/zsyukei.hen を空にしますか。");
  EXPECT_EQ(modals.Box(0).caption, "/home/clinic/*.* フォルダ");
}

TEST(ModalDriver, UnscriptedOrMismatchedBoxesAndUnusedStepsAreFailures) {
  ModalDriver modals;
  EXPECT_EQ(MessageBox(nullptr, "通信ポートが開けません。", "エラー"), IDCANCEL);
  modals.ExpectBox("jren=0", IDOK);
  MessageBox(nullptr, "MO.EXE と const.cst が合っていません。jren=1 REN=202406", "");
  modals.ExpectBox("never shown");
  ASSERT_EQ(modals.Failures().size(), 2u);
  EXPECT_NE(modals.Failures()[0].find("unscripted message box"), std::string::npos);
  EXPECT_NE(modals.Failures()[1].find("does not contain"), std::string::npos);
  EXPECT_EQ(modals.PendingSteps(), 1u);
}

// The file-open dialog answers with the scripted file or is cancelled; one
// that nobody scripted, or that comes in place of a box, is a failure.
TEST(ModalDriver, AnswersTheFileOpenDialog) {
  OpenFileRequest request{"ONS (*.ons)|*.ons|", "c:\\mok\\", "ons"};
  std::string path = "before";
  {
    ScopedModals modals;
    modals.ExpectOpenFile("a.ons").ExpectOpenFile("");
    EXPECT_TRUE(AskOpenFileName(nullptr, request, path));
    EXPECT_EQ(path, "a.ons");
    EXPECT_FALSE(AskOpenFileName(nullptr, request, path));
    EXPECT_EQ(path, "a.ons");
  }
  ModalDriver strict;
  strict.ExpectBox("x");
  EXPECT_FALSE(AskOpenFileName(nullptr, request, path));
  EXPECT_EQ(strict.Failures().size(), 1u);
  strict.ClearSteps();
}

// A thread that refuses modals shows none and counts each; a thread that
// does not, at the same time, shows its boxes as ever.
TEST(ModalDriver, AThreadThatRefusesModalsShowsNoneAndCountsThem) {
  ScopedModals modals;
  modals.ExpectBox("main", IDOK);
  const int before = ModalsRun();
  int box = 0, refused = 0;
  bool file = true, folder = true;
  std::thread worker([&] {
    const ModalsRefusedHere refusal;
    box = MessageBox(nullptr, "worker", "", MB_YESNO);
    std::string path;
    file = AskOpenFileName(nullptr, OpenFileRequest{}, path);
    folder = AskFolder(nullptr, path);
    refused = refusal.Refused();
  });
  worker.join();
  EXPECT_EQ(box, IDCANCEL);
  EXPECT_FALSE(file);
  EXPECT_FALSE(folder);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(ModalsRun(), before);
  EXPECT_EQ(MessageBox(nullptr, "main", ""), IDOK);
  EXPECT_EQ(ModalsRun(), before + 1);
  {
    // A dialog is refused before it is made: not even a missing template
    // is looked for.
    const ModalsRefusedHere refusal;
    TDialog dialog(nullptr, 987654);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(refusal.Refused(), 1);
  }
  EXPECT_EQ(modals.Boxes().size(), 1u);
}

TEST(ModalDriver, RestoresTheRunnerBeforeIt) {
  ModalRunner* before = &CurrentModalRunner();
  {
    ModalDriver outer;
    {
      ModalDriver inner;
      EXPECT_EQ(&CurrentModalRunner(), &inner);
    }
    EXPECT_EQ(&CurrentModalRunner(), &outer);
  }
  EXPECT_EQ(&CurrentModalRunner(), before);
}

}  // namespace
