// The romaji search edits in dialogs of their own, typed into as a person
// types (the key hook first, then the edit), over the demo clinic's tables.
// The owners here do what the item-set and drug list dialogs do with a hit:
// keep it, or write the drug's name as a row.
#include "core/mo_dialog.h"
#include "core/reference_tables.h"
#include "entry/mo_edit.h"
#include "entry/yak_edit.h"
#include "platform/dialog_template.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the two search edits inside real modal dialogs and checks what they hand to their owner.
// Each test registers a handler for a dialog id, then calls Execute. The handler types keys
// through a DialogDriver, the edit narrows the drugs by reading, and on a hit it calls back the
// owner through AcceptItem or AddDrug. The owners collect names in vectors that are compared once
// Execute has returned. The reference tables must be loaded before a dialog is set up, because
// SetupWindow hands their addresses to the edit.
const int kItemSetDialog = 9101;
const int kDrugListDialog = 9102;
const int kSearchId = 102;
const int kNamesId = 142;
const int kQuantitiesId = 110;
const int kChangeQuantityId = 106;

const DialogTemplateRegistrar kItemSetTemplate{{kItemSetDialog, 220, 60, "ＭＳ ゴシック", 9, "",
    {
        {kSearchId, ControlKind::Edit, "", 10, 10, 140, 12, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 170, 10, 40, 14, 0},
        {1, ControlKind::Button, "OK", 170, 30, 40, 14, 0},
    }}};

const DialogTemplateRegistrar kDrugListTemplate{{kDrugListDialog, 300, 160, "ＭＳ ゴシック", 9, "",
    {
        {kNamesId, ControlKind::Edit, "", 10, 10, 180, 140, ES_MULTILINE | WS_TABSTOP},
        {kQuantitiesId, ControlKind::Edit, "", 195, 10, 40, 140, ES_MULTILINE},
        {kChangeQuantityId, ControlKind::Button, "量変更^c", 245, 10, 45, 14, 0},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 245, 30, 45, 14, 0},
        {1, ControlKind::Button, "OK", 245, 50, 45, 14, 0},
    }}};

std::string DrugName(int record) { return TableOfKind('p').Record(record); }

// The owner is both the parent dialog and the callback target, which is why it passes itself twice
// to MoEdit. It writes nothing into the edit, so what a test sees there is the edit's own doing.
class ItemSetOwner : public SyohDialog, public MoEditOwner {
public:
  ItemSetOwner() : SyohDialog(nullptr, kItemSetDialog) { search = new MoEdit(this, this, kSearchId); }
  void SetupWindow() override {
    // The base set-up comes first, as the edit needs its window before it can take the focus.
    SyohDialog::SetupWindow();
    search->SetTables(&TableOfKind('p'), &TableOfKind('r'));
    search->SetFocus();
  }
  void AcceptItem(int record) override { accepted.push_back(DrugName(record)); }
  void SetLastHit(int record) override { lastHit = record; }

  MoEdit* search;
  std::vector<std::string> accepted;
  int lastHit = 0;
};

// Rows as the drug list dialog keeps them: a name a line in the search edit
// (whose last line shows the reading), the quantity on the same line of the
// quantity edit.
class DrugListOwner : public SyohDialog, public YakEditOwner {
  DECLARE_RESPONSE_TABLE(DrugListOwner);

public:
  DrugListOwner() : SyohDialog(nullptr, kDrugListDialog) {
    names = new YakEdit(this, this, kNamesId);
    quantities = new TEdit(this, kQuantitiesId);
  }
  void SetupWindow() override {
    SyohDialog::SetupWindow();
    // Only this owner installs the key hook itself. The Ctrl key test depends on it.
    InstallHook();
    names->SetTables(&TableOfKind('p'), &TableOfKind('r'));
    names->SetFocus();
  }
  void AddDrug(int record) override {
    added.push_back(DrugName(record));
    // The last line holds the reading typed so far, so it goes before the name is written. The
    // line break after the name then leaves a new empty last line for the next reading:
    // "ﾜｰﾌｧﾘﾝ錠1mg\r\n" has two lines, the second one empty.
    names->DeleteLine(names->GetNumLines() - 1);
    names->Insert((DrugName(record) + "\r\n").c_str());
  }
  TEdit& QuantityEdit() override { return *quantities; }
  bool InQuantityChange() const override { return changing; }

  // The quantity on the line of the caret starts again empty.
  void CmChangeQuantity() {
    // Position -1 asks for the line of the caret. It is read from the names but deleted from the
    // quantities, which works only while both edits keep one row per line.
    quantities->DeleteLine(names->GetLineFromPos(-1));
    // DeleteLine takes the line break along, so an empty line is put back to keep the later
    // quantities beside their drugs: "2\r\n1\r\n" becomes "1\r\n" and then "\r\n1\r\n".
    quantities->Insert("\r\n");
    // Nothing in this class clears the flag again, so InQuantityChange answers true until the
    // dialog object is gone.
    changing = true;
    names->ClearRomaji();
    names->SetFocus();
  }

  YakEdit* names;
  TEdit* quantities;
  std::vector<std::string> added;
  bool changing = false;
};

// Routes the button's command to CmChangeQuantity, so pressing the button in a test runs the same
// path as a click.
DEFINE_RESPONSE_TABLE(DrugListOwner, SyohDialog,
  EV_COMMAND(kChangeQuantityId, CmChangeQuantity));

class SearchEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT here makes gtest skip the test body, so no test runs against tables that did
    // not load. TearDown is still called.
    ASSERT_TRUE(settings_.SetWorkFolder(0, std::string(MOK_DEMO) + "/"));
    ASSERT_EQ(LoadReferenceTables(nullptr, TableList::Read), kTablesLoaded);
  }
  void TearDown() override { FreeReferenceTables(); }

  ScopedModals modals;

private:
  ScopedSettings settings_;
  ScopedReferenceTables tables_;  // what the load derives from the tables
};

// ---- the item-set dialogs' edit

TEST_F(SearchEditTest, ADemoDrugIsFoundByItsReadingInRomaji) {
  ItemSetOwner d;
  // The handler only runs inside Execute below, so it has to be registered first. Its return value
  // is the result that closes the dialog.
  modals.OnDialog(kItemSetDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("tora");
    EXPECT_TRUE(d.accepted.empty()) << "two drugs begin with ﾄﾗ";
    dd.Type("nn");
    EXPECT_EQ(dd.GetText(kSearchId), "") << "the edit shows none of the keys";
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.accepted, std::vector<std::string>{"ﾄﾗﾝｻﾐﾝ錠250mg"});
  EXPECT_EQ(DrugName(d.lastHit), "ﾄﾗﾝｻﾐﾝ錠250mg");
  EXPECT_STREQ(d.search->Reading(), "") << "the next entry starts empty";
}

// Each case types all its keys in one go and looks only at the end state. For "aqito" the reading
// is ｱ, the syllable "qi" fits no drug and is dropped, and "to" makes it ｱﾄ, which leaves one
// drug.
TEST_F(SearchEditTest, ItemSetEditReadings) {
  struct Case {
    const char* keys;
    std::vector<std::string> accepted;
    const char* reading;
    const char* why;
  } cases[] = {
      {"toraze", {"ﾄﾗｾﾞﾝﾀ錠5mg"}, "", "the syllable that tells two drugs apart adds one"},
      {"karona-ru", {}, "ｶﾛﾅｰﾙ", "two drugs differ only past the reading: it waits"},
      {"karona-ru\r", {"ｶﾛﾅｰﾙ錠200200mg"}, "", "Enter takes the first"},
      {"karona-ru ", {"ｶﾛﾅｰﾙ錠300300mg"}, "", "a blank takes the one after it"},
      {"\r", {"pl配合顆粒"}, "", "Enter on an empty reading takes the first item"},
      {"aqito", {"ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣"}, "", "a syllable no drug goes on with is taken back"},
      {"kyo", {}, "", "no drug begins with ｷｮ"},
      {"3to\rwa", {}, "", "a number first: the edit ignores every key"},
  };
  for (const Case& c : cases) {
    ItemSetOwner d;
    // Declared after the owner and so destroyed before it: the handler refers to this pass's d and
    // c, and each pass needs its own.
    ScopedModals scoped;
    scoped.OnDialog(kItemSetDialog, [&](TDialog& dialog) {
      DialogDriver(dialog).Type(c.keys);
      return IDCANCEL;
    });
    d.Execute();
    EXPECT_EQ(d.accepted, c.accepted) << c.why;
    EXPECT_STREQ(d.search->Reading(), c.reading) << c.why;
  }
}

TEST_F(SearchEditTest, TheOwnersSetUpEndsANumberEntry) {
  ItemSetOwner d;
  modals.OnDialog(kItemSetDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("1wa");
    EXPECT_TRUE(d.accepted.empty());
    // Calling SetTables a second time resets the edit. The leading "1" had made it ignore "wa",
    // and the same keys now find the drug.
    d.search->SetTables(&TableOfKind('p'), &TableOfKind('r'));
    dd.Type("wa");
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.accepted, std::vector<std::string>{"ﾜｰﾌｧﾘﾝ錠1mg"});
}

// ---- the drug list dialog's edit

TEST_F(SearchEditTest, DrugsAndTheirQuantitiesLineByLine) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    // "wa" already leaves a single drug, so its row is written without Enter and the keys that
    // follow go to the quantity.
    dd.Type("wa");
    EXPECT_EQ(dd.GetText(kNamesId), "ﾜｰﾌｧﾘﾝ錠1mg\r\n");
    dd.Type("3.5");
    EXPECT_EQ(dd.GetText(kQuantitiesId), "3.5") << "the quantity shows as it is typed";
    dd.SendKey(VK_RETURN);
    EXPECT_EQ(dd.GetText(kQuantitiesId), "3.5\r\n");
    dd.Type("tora");
    EXPECT_EQ(dd.GetText(kNamesId), "ﾜｰﾌｧﾘﾝ錠1mg\r\nﾄﾗ") << "the last line shows the reading";
    dd.Type("qi");
    EXPECT_EQ(dd.GetText(kNamesId), "ﾜｰﾌｧﾘﾝ錠1mg\r\nﾄﾗ") << "a syllable no drug goes on with is taken back";
    // Goes on from the ﾄﾗ that survived the refused syllable, and the reading ﾄﾗｾﾞ leaves one
    // drug.
    dd.Type("ze");
    dd.Type("25");
    // Backspace edits the quantity: "25" becomes "2", and the "0" after it makes 20.
    dd.SendKey(VK_BACK);
    dd.Type("0");
    dd.SendKey(VK_RETURN);
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.added, (std::vector<std::string>{"ﾜｰﾌｧﾘﾝ錠1mg", "ﾄﾗｾﾞﾝﾀ錠5mg"}));
  DialogDriver dd(d);
  EXPECT_EQ(dd.GetText(kNamesId), "ﾜｰﾌｧﾘﾝ錠1mg\r\nﾄﾗｾﾞﾝﾀ錠5mg\r\n");
  EXPECT_EQ(dd.GetText(kQuantitiesId), "3.5\r\n20\r\n");
}

TEST_F(SearchEditTest, AfterADrugOnlyAQuantityIsTaken) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("wa");
    EXPECT_TRUE(d.names->HasHit());
    dd.Type("ra");
    // With no quantity typed yet, Enter neither ends the row nor drops the hit.
    dd.SendKey(VK_RETURN);
    EXPECT_EQ(d.added.size(), 1u) << "keys other than a quantity are not looked up";
    // A double-byte character typed meanwhile leaves nothing half-read behind.
    dd.Type("錠");
    // Enter after a quantity ends the row and clears the hit, so the same "ra" that was ignored
    // above is looked up now.
    dd.Type("2\r");
    EXPECT_FALSE(d.names->HasHit());
    dd.Type("ra");
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.added, (std::vector<std::string>{"ﾜｰﾌｧﾘﾝ錠1mg", "ﾗﾝｿﾌﾟﾗｿﾞｰﾙod錠15mg｢dk｣"}));
  EXPECT_EQ(DialogDriver(d).GetText(kQuantitiesId), "2\r\n");
}

TEST_F(SearchEditTest, EnterNeverTakesTheFirstDrugOfTheTable) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    // Differs from the item-set edit, where Enter on an empty reading accepts the first item.
    dd.SendKey(VK_RETURN);
    EXPECT_TRUE(d.added.empty());
    dd.Type("karona-ru ");
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.added, std::vector<std::string>{"ｶﾛﾅｰﾙ錠300300mg"}) << "a blank still takes the one after";
}

TEST_F(SearchEditTest, ChangedQuantityReplacesTheLineOfTheCaret) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("wa2\rde1\r");
    EXPECT_EQ(dd.GetText(kQuantitiesId), "2\r\n1\r\n");
    d.names->SetSelection(0, 0);  // the first row clicked
    dd.Press(kChangeQuantityId);
    EXPECT_EQ(dd.GetText(kQuantitiesId), "\r\n1\r\n");
    dd.Type("7");
    dd.SendKey(VK_RETURN);  // does not end a changed quantity
    // The Enter before it added no line break, so this digit joins the 7 and the first row reads
    // 75.
    dd.Type("5");
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(DialogDriver(d).GetText(kQuantitiesId), "75\r\n1\r\n");
}

TEST_F(SearchEditTest, AQuantityLongerThanTheReadingHoldsIsRefusedAKeyAtATime) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("wa");
    dd.Type(std::string(80, '9'));
    dd.SendKey(VK_RETURN);
    return IDCANCEL;
  });
  d.Execute();
  // Of the 80 digits the first 73 stay and the last seven are dropped one by one. The Enter still
  // ends the row, so a full quantity does not block the entry.
  EXPECT_EQ(DialogDriver(d).GetText(kQuantitiesId), std::string(73, '9') + "\r\n");
}

TEST_F(SearchEditTest, RomajiLettersReachTheEditWhileTheHookTakesCtrlKeys) {
  DrugListOwner d;
  modals.OnDialog(kDrugListDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.SendKey('X', MK_CONTROL);  // no command of this dialog
    dd.Type("de");                // the e is a letter, not OK
    EXPECT_FALSE(d.HasEnded());
    // Ctrl+E ends the dialog as OK, and that result stands: Execute returns IDOK although the
    // handler goes on to return IDCANCEL.
    dd.SendKey('E', MK_CONTROL);
    return IDCANCEL;
  });
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.added, std::vector<std::string>{"ﾃﾞｷｽﾄﾛﾒﾄﾙﾌｧﾝ臭化水素酸塩錠15"});
}

}  // namespace
