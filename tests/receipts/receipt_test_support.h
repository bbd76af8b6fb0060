// The demo clinic laid out for the receipt tests: its tables loaded, the
// prefecture and insurer code of its settings, the claim month December
// 2026 read in January 2027, and an engine without a window.
#pragma once

#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/windows/modal_receipt_host.h"
#include "tests/common/modal_test.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// One text placed on the page: where, how large, what (Shift-JIS, as the
// test's own literals are).
struct Placed {
  int x, y, size;
  std::string text;
  bool operator==(const Placed& o) const { return x == o.x && y == o.y && size == o.size && text == o.text; }
};
inline std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "{" << p.x << ", " << p.y << ", " << p.size << ", \"" << sjis::ToUtf8(p.text) << "\"}";
}

class DemoReceipts : public TablesTest {
protected:
  DemoReceipts() : today_(2027, 1, 6) {}

  void SetUp() override {
    UseDemo();
    Settings.ken = 13;
    Settings.kokuho = 1;
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
    engine.SetClaimMonth(2026, 12);
  }

  // Reads the chart and builds its receipt; the build's result, its text in
  // out.
  int Build(const char* name) {
    out.clear();
    if (!engine.ReadChart(name, true)) {
      ADD_FAILURE() << name << " did not read";
      return -2;
    }
    return engine.BuildReceipt(out, 0, 0);
  }

  // The texts placed on the page, in the order placed; blank ones left out.
  std::vector<Placed> Items() const {
    std::vector<Placed> items;
    const PageSheet& page = engine.Page();
    for (int i = 0; i < page.ItemCount; ++i) {
      const PageItem& item = page.Items[i];
      if (!item.text) continue;
      const std::string text = item.text.get();
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      items.push_back({item.x, item.y, item.size, text});
    }
    return items;
  }

  // The texts placed in the rows from top to bottom (inclusive).
  std::vector<Placed> ItemsBetween(int top, int bottom) const {
    std::vector<Placed> in;
    for (const Placed& p : Items())
      if (p.y >= top && p.y <= bottom) in.push_back(p);
    return in;
  }

  std::string Utf8Out() const { return sjis::ToUtf8(out); }

  // A form of the given fixed texts and fields (one a line, CR LF ended)
  // written as the work folder's recept.tmp and loaded.
  void Form(const std::string& fields, const std::string& fixedTexts = "") {
    Write("recept.tmp", "\"テスト\"\r\n!\r\n#\r\n$\r\n%\r\n" + fixedTexts + "&\r\n" + fields);
    const std::string path = dir_.folder() + "recept.tmp";
    ASSERT_LT(path.size(), sizeof engine.TemplatePath);
    std::memcpy(engine.TemplatePath, path.c_str(), path.size() + 1);
    ASSERT_EQ(engine.LoadTemplate(), TemplateLoad::kLoaded);
  }

  // Places field i's texts afresh: the page emptied, the field as the form
  // gives it, made current.
  void UseField(int i) {
    PageSheet& page = engine.Page();
    page.ItemCount = 0;
    page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
    page.CurrentField = i;
  }

  ModalReceiptHost host;
  ReceiptEngine engine{host};
  const ReceiptState& s = engine.State();
  std::string out;

private:
  clock_source::ScopedPin today_;
};
