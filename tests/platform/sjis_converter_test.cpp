// The text converter keeps its converters: the screen converts every string
// it shows, and a number book of a few thousand lines is listed in one go.
// This program counts the converters opened by standing in front of the C
// library's iconv_open.
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <iconv.h>
#include <string>
#include <thread>
#include <vector>

namespace {
std::atomic<int> g_opens{0};
}  // namespace

extern "C" iconv_t iconv_open(const char* to, const char* from) {
  using Open = iconv_t (*)(const char*, const char*);
  static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
  ++g_opens;
  return real ? real(to, from) : reinterpret_cast<iconv_t>(-1);
}

namespace {

TEST(SjisConverter, ManyTextsOpenAtMostOneConverterPerDirection) {
  const std::string line = "ｻﾄｳ ﾀﾛｳ        k1            佐藤太郎      s33 4 21 ";
  const std::string utf8 = sjis::ToUtf8(line);
  int before = g_opens;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(sjis::ToUtf8(line), utf8);
    ASSERT_EQ(sjis::FromUtf8(utf8), line);
  }
  // Both directions may have been opened already by the lines above.
  EXPECT_LE(g_opens - before, 1);
}

// Half-width kana take three bytes in UTF-8 for one in Shift-JIS: a long
// text of them outgrows any first guess of its size, and a broken byte at the
// very end still comes out marked.
TEST(SjisConverter, TextsThatGrowManyTimesOverComeOutWhole) {
  std::string kana;
  for (int i = 0; i < 5000; ++i) kana += "ｱｲｳ";
  std::string utf8 = sjis::ToUtf8(kana);
  ASSERT_EQ(utf8.size(), kana.size() * 3);
  EXPECT_EQ(utf8.substr(0, 9), u8"ｱｲｳ");
  EXPECT_EQ(sjis::FromUtf8(utf8), kana);
  EXPECT_EQ(sjis::ToUtf8(kana + "\x82"), utf8 + "?");
}

// A converter is not shared between threads: texts converted on several
// threads at once all come out whole.
TEST(SjisConverter, ThreadsConvertingAtOnceEachGetTheirOwnResult) {
  const std::vector<std::string> texts = {"①Ⅰ～カルテ", "佐藤　太郎", "ｱｲｳ k123", "毎食後"};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < texts.size(); ++t) {
    threads.emplace_back([&texts, &wrong, t] {
      const std::string& text = texts[t];
      const std::string utf8 = sjis::ToUtf8(text);
      for (int i = 0; i < 2000; ++i)
        if (sjis::FromUtf8(sjis::ToUtf8(text)) != text || sjis::ToUtf8(text) != utf8) ++wrong;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
