// The open visit's drugs written for the pharmacy side: "rp.csv" for the
// drug-information programs and the program started from its setting.
#include "record/drug_csv.h"
#include "record/prescription_slip.h"

#include "core/rp_printer.h"
#include "platform/clock.h"
#include "platform/frame_window.h"
#include "platform/process.h"
#include "platform/recording_dc.h"
#include "record/dw_window.h"
#include "platform/modal_driver.h"
#include "resources/usage_dialog_ids.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/temp_folder.h"

#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <memory>
#include <string>

namespace {

class DrugFilesTest : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    savedUnits_ = Units;
    Units = UnitTable{};
    Units.count = 2;
    std::strcpy(Units.letters, "tp");
    Units.texts[0] = "錠";
    Units.texts[1] = "枚";
    chart = BlankChart("k\\k12(3)", "佐藤　花子");
    // An oral group of two drugs for 7 days taken after meals, an external
    // group, the consultation item, and an oral group entered after it.
    Group(*chart, 'p', 0, {"ﾑｺｽﾀ錠100mg 3t", "ｶﾛﾅｰﾙ錠200 3t"}, " 12b毎食後");
    Group(*chart, 'c', 3, {"ﾓｰﾗｽﾃｰﾌﾟL40mg 14p"}, " 30");
    Group(*chart, 'p', 5, {"ﾛｷｿﾆﾝ錠 3t"}, " 5");
    Visit("?0000000026 12!3 9 0 #r01:75:52?00000000!5 10 30 #p1*7;12:11#c1*1;30:11#r01:75:52#p2*3;5:11");
  }
  void TearDown() override {
    Units = savedUnits_;
    ItemTablesTest::TearDown();
  }
  void Visit(const std::string& text) {
    PutRecordText(*chart, text);
    length = static_cast<int>(text.size());
  }
  std::string Written(const char* name) {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + name, bytes)) << name;
    return bytes;
  }
  void Extra(const std::string& lines) { std::snprintf(Settings.extra, sizeof Settings.extra, "%s", lines.c_str()); }

  static constexpr char kHead[] =
      "佐藤　花子 様  投薬処方,,,,,,,,\r\n\r\n\r\n"
      ",ファイルNO,日付,種別,番号,薬名,数量,単位,日（回）数,服薬法\r\n\r\n";

  // The visit in a daily-record window (without its controls), as the
  // chart opening leaves it.
  DwWindowCl* Window() {
    if (!client) {
      client = std::make_unique<DwWindowCl>("slip");
      client->Chart = *chart;
      client->StreamLength = length;
    }
    return client.get();
  }
  // The usage dialog shows the group's lines, grown to hold them, over the
  // middle of the slip it asks for, and is answered.
  void AnswerUsage(const char* answer, const char* lines) {
    modals.OnDialog(kUsageDialogId, [answer, lines](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_STREQ(d.GetCaption(), "用法をいれてください。");
      EXPECT_EQ(dd.GetText(kUsageLinesId), lines);
      EXPECT_GE(d.GetControlRect(kUsageLinesId).Height(), d.MapDialogRect({0, 0, 0, 24}).Height());
      TRect box = d.GetWindowRect(), slip = d.GetParent()->GetParent()->GetWindowRect();  // the slip's frame
      // Within a window border, whose width is known only once it is shown.
      EXPECT_NEAR((box.left + box.right) / 2, (slip.left + slip.right) / 2, 4);
      EXPECT_NEAR((box.top + box.bottom) / 2, (slip.top + slip.bottom) / 2, 4);
      dd.SetText(kUsageEditId, answer);
      dd.Press(IDOK);
      return IDOK;
    });
  }
  void Header(int line, const char* text) { PutText(chart->header[line], text); }
  // Lets the program's events run until the slip offers printing, its box
  // seen (and answered as scripted); atQuestion looks at the screen at that
  // moment. Nothing waits for a guessed time: the limit only ends a test
  // whose question never comes.
  void UntilAskedToPrint(const std::function<void()>& atQuestion = nullptr) {
    QEventLoop loop;
    bool asked = false;
    modals.onBox = [&](const BoxSeen& box) {
      if (box.text != "印刷しますか。") return;
      asked = true;
      if (atQuestion) atQuestion();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(60000);
    loop.exec();
    modals.onBox = nullptr;
    EXPECT_TRUE(asked) << "printing was never offered";
  }
  void PatientHeader() {
    Header(4, "女");
    Header(7, "本人");
    Header(9, "s45 3 12");
    Header(11, "138016");
    Header(12, "東京");
    Header(13, "1234_01");
    Header(14, "7");
  }

  ScopedModals modals;
  clock_source::ScopedPin today{2026, 12, 5};
  std::unique_ptr<ChartBuffers> chart;
  std::unique_ptr<DwWindowCl> client;
  int length = 0;
  UnitTable savedUnits_;
};

TEST_F(DrugFilesTest, CsvHoldsTheGroupsUpToTheConsultationItem) {
  ASSERT_TRUE(ExportDrugCsv(nullptr, *chart, length, 1));
  EXPECT_EQ(Written("rp.csv"), std::string(kHead) +
                                   ",k\\k12,'26/12/5,内服薬,1,ﾑｺｽﾀ錠100mg,3,錠,7,毎食後\r\n"
                                   ",,,,,ｶﾛﾅｰﾙ錠200,3,錠,,\r\n"
                                   "\r\n"
                                   ",,,外用薬,1,ﾓｰﾗｽﾃｰﾌﾟL40mg,14,枚,1,\r\n"
                                   "\r\n");
}

TEST_F(DrugFilesTest, CsvNumbersEachKindApartAndKeepsColumnsWhenATextHoldsAComma) {
  Group(*chart, 's', 7, {"*ｺﾒﾝﾄ", "ｶﾛﾅｰﾙ錠200 1t"}, " 3b発熱時,頭痛時");
  Visit("?0000000026 12!5 10 30 #p2*3;5:11#s1*4;3:11#p1*7;12:11");
  std::string csv = BuildDrugCsv(*chart, length);
  EXPECT_EQ(csv, std::string(kHead) +
                     ",k\\k12,'26/12/5,内服薬,1,ﾛｷｿﾆﾝ錠,3,錠,3,\r\n\r\n"
                     ",,,頓服薬,1,ｶﾛﾅｰﾙ錠200,1,錠,4,発熱時，頭痛時\r\n\r\n"
                     ",,,内服薬,2,ﾑｺｽﾀ錠100mg,3,錠,7,毎食後\r\n,,,,,ｶﾛﾅｰﾙ錠200,3,錠,,\r\n\r\n");
}

TEST_F(DrugFilesTest, CsvOfAVisitWithoutDrugsHasItsHeadOnly) {
  Visit("?0000000026 12!5 10 30 #r01:75:52");
  EXPECT_EQ(BuildDrugCsv(*chart, length), kHead);
}

TEST_F(DrugFilesTest, ProgramOfTheButtonIsOfferedAndAMissingOneIsTold) {
  Extra("drugjoho=/no/such/drug-program,rp.csv -p\r\ndrugjoho2=\r\n");
  modals.ExpectBox("薬剤情報プリントしますか？", IDYES).ExpectBox("プログラムは実行できません。 ErrNo=2");
  EXPECT_TRUE(ExportDrugCsv(nullptr, *chart, length, 1));
  EXPECT_EQ(modals.Box(0).caption, "");
  // No program for the second button: the file alone.
  Extra("");
  EXPECT_TRUE(ExportDrugCsv(nullptr, *chart, length, 2));
  EXPECT_EQ(Written("rp.csv").substr(0, 20), std::string(kHead).substr(0, 20));
}

// The slip's text file for the demo visit: header texts, the oral group
// with its stored usage, the external group whose usage is asked and then
// kept on its summary line.
constexpr char kSyoho[] =
    "$k\\k12(3)\r\n"
    "佐藤　花子\r\n"
    "昭和 45 年 3 月 12 日\r\n"
    "  138016\r\n"
    "東京  ・1234(枝番)01\r\n"
    "\r\n"
    "\r\n"
    "被保険者    負担割合 3割\r\n"
    "女\r\n"
    "令和  8  年  12  月  5  日\r\n"
    "内服薬 1\r\n"
    "ムコスタ錠１００ｍｇ    ３錠\r\n"
    "カロナール錠２００      ３錠\r\n"
    "      Ｘ ７ 日分    毎食後\r\n"
    "外用薬 1\r\n"
    "モーラステープＬ４０ｍｇ      １４枚\r\n"
    "      * 1日1回\r\n"
    "&\r\n";

TEST_F(DrugFilesTest, SlipWritesTheDayFileAndPlacesEachTextInItsField) {
  PatientHeader();
  Visit("?0000000026 12!5 10 30 #p1*7;12:11#c1*1;30:11#r01:75:52");
  Settings.displayrate = 1;
  TempFolder prints;
  ScopedPdfFolder pdfs{prints.path()};
  AnswerUsage("1日1回", "外用薬 1\n   ﾓｰﾗｽﾃｰﾌﾟL40mg 14枚\n");
  modals.ExpectBox("印刷しますか。", IDYES);
  RpprWindow* slip = ShowPrescriptionPrint(*Window(), 0);
  ASSERT_NE(slip, nullptr);
  ASSERT_TRUE(slip->BuildPending);
  slip->BuildPrescription();
  slip->BuildPrescription();  // a second run (a late event) builds nothing
  EXPECT_EQ(Written("Syoho1205.txt"), kSyoho);
  UntilAskedToPrint();

  EXPECT_STREQ(client->Chart.recordLines[4], " 30b1日1回");
  EXPECT_EQ(client->CurrentKind, 'c');
  EXPECT_EQ(slip->PaperKind, kPaperA5Portrait);
  std::string pdf = slip->Printer->LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  std::string png = pdf.substr(0, pdf.size() - 4);
  int exitCode = -1;
  ASSERT_EQ(process::Start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, png}, "", process::Wait::Yes,
                           &exitCode), 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(files::FileExists(png + ".png"));
  // For a person to look at the slip.
  if (const char* keep = std::getenv("MOK_KEEP_PRINTS"); keep && *keep) {
    EXPECT_TRUE(files::MakeFolder(keep) || files::FolderExists(keep));
    EXPECT_TRUE(files::CopyFile(png + ".png", std::string(keep) + "/prescription-slip.png"));
    EXPECT_TRUE(files::CopyFile(pdf, std::string(keep) + "/prescription-slip.pdf"));
  }

  // Every text where the template puts its field (0.1 mm), in its size.
  struct Want {
    const char* text;
    int x, y, size;
  };
  const Want wants[] = {
      {"k\\k12(3)", 330, 410, 15},
      {"  138016", 980, 410, 20},
      {"佐藤　花子", 330, 530, 20},
      {"東京  ・1234(枝番)01", 980, 530, 20},
      {"昭和 45 年 3 月 12 日", 330, 650, 16},
      {"被保険者", 980, 650, 16},
      {"負担割合 3割", 1160, 650, 16},
      {"令和  8  年  12  月  5  日", 330, 770, 18},
      {"ひまわり内科クリニック", 330, 870, 20},
      {"内服薬 1", 330, 980, 20},
      {"   ﾑｺｽﾀ錠100mg 3錠", 330, 1070, 20},
      {"   ｶﾛﾅｰﾙ錠200 3錠", 330, 1160, 20},
      {"      Ｘ 7 日分    毎食後", 330, 1250, 20},
      {"", 330, 1340, 20},
      {"外用薬 1", 330, 1430, 20},
      {"   ﾓｰﾗｽﾃｰﾌﾟL40mg 14枚", 330, 1520, 20},
      {"      * 1日1回", 330, 1610, 20},
  };
  TRecordingDC dc;
  slip->DrawPage(dc);
  std::vector<DrawnItem> texts = dc.Texts();
  size_t i = 0;
  for (const Want& want : wants) {
    ASSERT_LT(i, texts.size());
    EXPECT_EQ(sjis::ToUtf8(texts[i].text), sjis::ToUtf8(want.text));
    EXPECT_EQ(texts[i].x, want.x * 300 / 254) << sjis::ToUtf8(want.text);
    EXPECT_EQ(texts[i].y, want.y * 300 / 254) << sjis::ToUtf8(want.text);
    EXPECT_EQ(texts[i].font.height, (want.size / 2) * 300 / 72) << sjis::ToUtf8(want.text);
    ++i;
  }
  // No narcotic in the visit: the licence line of slot 0 stays off the page.
  for (const DrawnItem& t : texts) EXPECT_EQ(sjis::ToUtf8(t.text).find("麻薬"), std::string::npos);

  // A second slip of the day finds the usage stored and appends to the file.
  modals.ExpectBox("印刷しますか。", IDNO);
  RpprWindow* again = ShowPrescriptionPrint(*client, kSlipBlankDate | kSlipFullWidth);
  again->BuildPrescription();
  UntilAskedToPrint();
  std::string second = kSyoho;
  second.replace(second.find("令和  8  年  12  月  5  日"), std::strlen("令和  8  年  12  月  5  日"),
                 "令和     年     月     日");
  EXPECT_EQ(Written("Syoho1205.txt"), kSyoho + second);
  EXPECT_EQ(again->Body.printed[1], "   ムコスタ錠１００ｍｇ    ３錠");
}

TEST_F(DrugFilesTest, SlipIsBuiltOnceAfterItIsShownAndNeverByARepaint) {
  PatientHeader();
  Visit("?0000000026 12!5 10 30 #p1*7;12:11#c1*1;30:11#r01:75:52");
  AnswerUsage("1日1回", "外用薬 1\n   ﾓｰﾗｽﾃｰﾌﾟL40mg 14枚\n");
  modals.ExpectBox("印刷しますか。", IDNO);
  RpprWindow* slip = ShowPrescriptionPrint(*Window(), 0);
  ASSERT_NE(slip, nullptr);
  EXPECT_FALSE(files::FileExists(dir_.folder() + "Syoho1205.txt"));
  slip->Invalidate();
  UntilAskedToPrint();
  EXPECT_EQ(Written("Syoho1205.txt"), kSyoho);
}

// Printing is offered over the slip as the screen shows it: mapped at the
// size of its page (as the screen holds it) and painted with the form, so
// that a wrong drug or number of days is seen before it is on paper.
TEST_F(DrugFilesTest, TheSlipIsOnTheScreenWhenPrintingIsOffered) {
  PatientHeader();
  Visit("?0000000026 12!5 10 30 #p1*7;12:11#r01:75:52");
  Settings.displayrate = 3;
  const TRect screen{0, 0, 1280, 1024};
  SetScreenFreeArea(&screen);
  struct RealScreensAgain {
    ~RealScreensAgain() { SetScreenFreeArea(nullptr); }
  } realScreensAgain;
  modals.ExpectBox("印刷しますか。", IDNO);
  RpprWindow* slip = ShowPrescriptionPrint(*Window(), 0);
  ASSERT_NE(slip, nullptr);
  EXPECT_EQ(slip->PaintCount(), 0);
  bool looked = false;
  UntilAskedToPrint([&] {
    looked = true;
    EXPECT_FALSE(slip->BuildPending);
    // Shown, and mapped by the window system: its window is exposed.
    EXPECT_TRUE(slip->IsWindowVisible());
    const QWindow* shownIn = slip->GetWidget()->window()->windowHandle();
    ASSERT_NE(shownIn, nullptr);
    EXPECT_TRUE(shownIn->isExposed());
    // The window, frame and all, is the page's width at the preview's scale.
    EXPECT_EQ(slip->GetParent()->GetWindowRect().Width(), kPageWidth / 3);
    const TRect frame = slip->GetParent()->GetClientRect();
    EXPECT_GT(frame.Height(), 700);            // as high as the screen holds, not a strip
    EXPECT_GT(slip->PaintCount(), 0);
    // What the window shows holds the form: its lines and texts in black.
    const QImage shown = slip->GetWidget()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 96;
    EXPECT_GT(dark, 1000);
  });
  EXPECT_TRUE(looked);
}

TEST_F(DrugFilesTest, SlipHeaderTextsFollowTheChart) {
  TodayInfo day;
  day.year = 2026;
  day.month = 12;
  day.day = 5;
  struct Case {
    const char* benefit;
    const char* insurer;
    const char* number;
    const char* burden;
    const char* insurerText;
    const char* symbolText;
  } cases[] = {
      {"7", "12345678", "1234", "負担割合 3割", "12345678", "東京   ・ 1234"},
      {"7(1)_4", "1234", "1234_01", "負担割合 1割", "    1234", "東京  ・1234(枝番)01"},
      {"", "", "", "負担割合 10割", "        ", "東京   ・ "},
  };
  for (const Case& c : cases) {
    Header(12, "東京");
    Header(14, c.benefit);
    Header(11, c.insurer);
    Header(13, c.number);
    SlipTexts texts = MakeSlipTexts(*chart, length, 0, false, day);
    EXPECT_EQ(texts.burden, c.burden) << c.benefit;
    EXPECT_EQ(texts.insurer, c.insurerText) << c.insurer;
    EXPECT_EQ(texts.symbol, c.symbolText) << c.number;
  }
}

TEST_F(DrugFilesTest, SlipBodyNamesHomeUseAndNarcoticGroups) {
  Group(*chart, 'c', 7, {"ｲﾝｽﾘﾝ注 1v"}, " 40zb1日3回");
  Group(*chart, 'p', 9, {"ﾓﾙﾋﾈ錠 2t"}, " 9wb朝夕");
  Visit("?0000000026 12!5 10 30 #c2*1;40:11#c1*1;30:11#p3*14;9:11#B:68");
  SlipBody body = BuildSlipBody(*chart, length, false, [](const std::string& lines, int count) {
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lines, "外用薬 1\n   ﾓｰﾗｽﾃｰﾌﾟL40mg 14枚\n");
    return std::string();
  }, nullptr);
  EXPECT_TRUE(body.narcotic);
  ASSERT_EQ(body.file.size(), 9u);
  EXPECT_EQ(body.file[0], "在宅用 1");
  EXPECT_EQ(body.file[3], "外用薬 1");
  EXPECT_EQ(body.file[5], "      * ");
  EXPECT_EQ(body.file[6], "内服薬 1");
  EXPECT_EQ(body.file[8], "      Ｘ １４ 日分    朝夕");
  EXPECT_EQ(body.printed.size(), 11u);
  EXPECT_STREQ(chart->recordLines[4], " 30");  // nothing answered, nothing stored
}

TEST_F(DrugFilesTest, SlipFeeDropsTheDispensingFeesOnceAndTellsASecondTime) {
  // Prices that keep the groups' points as they stand (12, 30 and 5).
  Table('p', {Record("ﾑｺｽﾀ錠100mg", 't', "25.00"), Record("ｶﾛﾅｰﾙ錠200", 't', "15.00"), Record("ﾛｷｿﾆﾝ錠", 't', "16.00")});
  Table('c', {Record("ﾓｰﾗｽﾃｰﾌﾟL40mg", 'p', "21.50")});
  DwWindowCl* w = Window();
  w->OralDispensing = 1;
  modals.ExpectBox("処方箋料算定ならYESを\n処方箋印刷だけならNOを押して下さい", IDYES)
      .ExpectBox("通常処方料はYESを", IDYES)
      .ExpectBox("一般名処方加算1:3点はYESを", IDCANCEL)
      .ExpectBox("本日付で印刷は「はい」日付空欄は「いいえ」中止は「キャンセル」", IDCANCEL);
  IssuePrescriptionSlip(*w);
  // The slip fee (JDR 60) after the drugs, their dispensing fees gone.
  EXPECT_EQ(std::string(w->Chart.recordText, static_cast<size_t>(w->StreamLength)),
            "?0000000026 12!3 9 0 #r01:75:52?00000000!5 10 30 #p1*7;12#c1*1;30#r01:75:52#p2*3;5#B0:60");
  EXPECT_EQ(w->Chart.recordText[w->StreamLength], '\x1A');
  EXPECT_EQ(w->SlipIssued, 1);
  EXPECT_EQ(w->OralDispensing, 0);

  Visit("?0000000026 12!5 10 30 #p1*7;12#B:68");
  client.reset();
  w = Window();
  modals.ExpectBox("処方箋料算定ならYESを\n処方箋印刷だけならNOを押して下さい", IDYES)
      .ExpectBox("すでに処方箋は出されています。");
  IssuePrescriptionSlip(*w);
  EXPECT_EQ(w->SlipIssued, 1);

  Visit("?0000000026 12!5 10 30 #r01:75:52");
  client.reset();
  modals.ExpectBox("処方薬剤がありません\n内容手書きで印刷ならYESを押して下さい", IDNO);
  IssuePrescriptionSlip(*Window());
}

}  // namespace
