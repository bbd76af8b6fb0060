#include "core/text_convert.h"

#include "platform/sjis.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The double-byte forms of 0x20 to 0x7E. Backslash, tilde and the quotes
// take the forms the clinic's forms have always printed (￥ ￣ ’ ” ‘).
const uint16_t kAsciiFull[0x7F - 0x20] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

// The double-byte forms of the half-width katakana 0xA1 to 0xDF.
const uint16_t kKanaFull[0xE0 - 0xA1] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367,
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F,
    0x8393, 0x814A, 0x814B,
};

constexpr uint16_t kVoicedMark = 0x814A;      // ゛
constexpr uint16_t kSemiVoicedMark = 0x814B;  // ゜

// The kana a voiced-sound mark can join: katakana and hiragana whose voiced
// form is the next code (and, for the h-row, the semi-voiced form the one
// after). Any other character keeps the mark as a character of its own, so
// that ｳﾞ never turns into ェ or 1ﾞ into ２.
bool TakesVoicedMark(uint16_t c) {
  static const uint16_t kBases[] = {
      0x834A, 0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
      0x8363, 0x8365, 0x8367, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A,  // カ..ト, ハ..ホ
      0x82A9, 0x82AB, 0x82AD, 0x82AF, 0x82B1, 0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB, 0x82BD, 0x82BF,
      0x82C2, 0x82C4, 0x82C6, 0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9,  // か..と, は..ほ
  };
  for (uint16_t b : kBases)
    if (b == c) return true;
  return false;
}

bool TakesSemiVoicedMark(uint16_t c) {
  static const uint16_t kBases[] = {0x836E, 0x8371, 0x8374, 0x8377, 0x837A,
                                    0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9};
  for (uint16_t b : kBases)
    if (b == c) return true;
  return false;
}

// Katakana 0x8340 to 0x8396 in half width: a byte, or 1 for a voiced letter
// (base one entry before, then ﾞ), or 2 for a semi-voiced one (base two
// entries before, then ﾟ). Small ャュョッ take the large forms, as the
// claim forms expect; ヮ takes ﾜ.
const unsigned char kKanaHalf[0x8397 - 0x8340] = {
    0xA7, 0xB1, 0xA8, 0xB2, 0xA9, 0xB3, 0xAA, 0xB4, 0xAB, 0xB5,  // ァ ア ィ イ ゥ ウ ェ エ ォ オ
    0xB6, 1,    0xB7, 1,    0xB8, 1,    0xB9, 1,    0xBA, 1,     // カ ガ キ ギ ク グ ケ ゲ コ ゴ
    0xBB, 1,    0xBC, 1,    0xBD, 1,    0xBE, 1,    0xBF, 1,     // サ .. ゾ
    0xC0, 1,    0xC1, 1,    0xC2, 0xC2, 1,    0xC3, 1,    0xC4, 1,  // タ ダ チ ヂ ッ ツ ヅ テ デ ト ド
    0xC5, 0xC6, 0xC7, 0xC8, 0xC9,                                // ナ .. ノ
    0xCA, 1,    2,    0xCB, 1,    2,    0xCC, 1,    2,           // ハ バ パ ヒ ビ ピ フ ブ プ
    0xCD, 1,    2,    0xCE, 1,    2,                             // ヘ ベ ペ ホ ボ ポ
    0xCF, 0xD0, 0x20, 0xD1, 0xD2, 0xD3,                          // マ ミ (unassigned) ム メ モ
    0xD4, 0xD4, 0xD5, 0xD5, 0xD6, 0xD6,                          // ャ ヤ ュ ユ ョ ヨ
    0xD7, 0xD8, 0xD9, 0xDA, 0xDB,                                // ラ .. ロ
    0xDC, 0xDC, 0xB2, 0xB4, 0xA6, 0xDD, 0xB3, 0xB6, 0xB9,        // ヮ ワ ヰ ヱ ヲ ン ヴ ヵ ヶ
};

}  // namespace

int ToFullWidth(char* text, size_t capacity) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const std::string_view view(text);
  std::vector<uint16_t> codes;
  for (size_t i = 0; p[i] != 0;) {
    unsigned c = p[i];
    uint16_t code = 0;
    if (sjis::IsLeadByte(static_cast<unsigned char>(c))) {
      // Half a character: nothing to convert it to.
      if (sjis::CharLength(view, i) == 1) return -1;
      code = static_cast<uint16_t>((c << 8) | p[i + 1]);
      i += 2;
    } else if (c >= 0x20 && c <= 0x7E) {
      code = kAsciiFull[c - 0x20];
      ++i;
    } else if (c >= 0xA1 && c <= 0xDF) {
      code = kKanaFull[c - 0xA1];
      ++i;
    } else {
      return -1;
    }
    if (code == kVoicedMark && !codes.empty() && TakesVoicedMark(codes.back())) {
      codes.back() = static_cast<uint16_t>(codes.back() + 1);
    } else if (code == kVoicedMark && !codes.empty() && codes.back() == 0x8345) {
      codes.back() = 0x8394;  // ウ゛ is ヴ, which is not the next code
    } else if (code == kSemiVoicedMark && !codes.empty() && TakesSemiVoicedMark(codes.back())) {
      codes.back() = static_cast<uint16_t>(codes.back() + 2);
    } else {
      codes.push_back(code);
    }
  }
  if (codes.size() * 2 + 1 > capacity) return -1;
  char* out = text;
  for (uint16_t code : codes) {
    *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
  }
  *out = '\0';
  return 0;
}

void ToHalfWidth(const char* source, char* destination, size_t capacity, bool lowerCase) {
  if (capacity == 0) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
  const std::string_view view(source);
  size_t n = 0;
  auto room = [&](size_t k) { return n + k < capacity; };
  for (size_t i = 0; p[i] != 0;) {
    unsigned c = p[i];
    if (sjis::CharLength(view, i) == 1) {
      if (!room(1)) break;
      destination[n++] = static_cast<char>(c);
      ++i;
      continue;
    }
    unsigned code = (c << 8) | p[i + 1];
    i += 2;
    char out[2];
    size_t len = 1;
    if (code == 0x8140) {
      out[0] = ' ';
      out[1] = ' ';
      len = 2;
    } else if (code == 0x8144) {
      out[0] = '.';
    } else if (code == 0x8145) {
      out[0] = static_cast<char>(0xA5);
    } else if (code == 0x815B || code == 0x817C) {
      out[0] = '-';
    } else if (code == 0x8193) {
      out[0] = '%';
    } else if (code >= 0x824F && code <= 0x8258) {
      out[0] = static_cast<char>('0' + (code - 0x824F));
    } else if (code >= 0x8260 && code <= 0x8279) {
      out[0] = static_cast<char>((lowerCase ? 'a' : 'A') + (code - 0x8260));
    } else if (code >= 0x8281 && code <= 0x829A) {
      out[0] = static_cast<char>('a' + (code - 0x8281));
    } else if (code >= 0x8340 && code <= 0x8396) {
      unsigned idx = code - 0x8340;
      unsigned char e = kKanaHalf[idx];
      if (e == 1) {
        out[0] = static_cast<char>(kKanaHalf[idx - 1]);
        out[1] = static_cast<char>(0xDE);
        len = 2;
      } else if (e == 2) {
        out[0] = static_cast<char>(kKanaHalf[idx - 2]);
        out[1] = static_cast<char>(0xDF);
        len = 2;
      } else {
        out[0] = static_cast<char>(e);
      }
    } else {
      out[0] = static_cast<char>(c);
      out[1] = static_cast<char>(code & 0xFF);
      len = 2;
    }
    if (!room(len)) break;  // never half a character
    for (size_t k = 0; k < len; ++k) destination[n++] = out[k];
  }
  destination[n] = '\0';
}

int FillSpaces(char* buffer, int n) {
  if (n > 0) std::memset(buffer, ' ', static_cast<size_t>(n));
  return n;
}

void BlankLines(char* lines, int count, int width) {
  if (width <= 0 || count <= 0) return;
  // The first line is built and then copied in runs that double, which
  // spares a store for the NUL of every line: charts blank 45 KB per read.
  std::memset(lines, ' ', static_cast<size_t>(width) - 1);
  lines[width - 1] = '\0';
  const size_t total = static_cast<size_t>(count) * static_cast<size_t>(width);
  for (size_t done = static_cast<size_t>(width); done < total;) {
    size_t n = done < total - done ? done : total - done;
    std::memcpy(lines + done, lines, n);
    done += n;
  }
}

void ZeroInts(int* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = 0;
}

int AppendNumber(long value, char* buffer, size_t capacity, int& position) {
  char digits[24];
  int len = std::snprintf(digits, sizeof digits, "%ld", value);
  if (position < 0 || len <= 0 || static_cast<size_t>(position) + static_cast<size_t>(len) > capacity) return -1;
  std::memcpy(buffer + position, digits, static_cast<size_t>(len));
  position += len;
  return len;
}

long ReadNumberAt(const char* text, int& position) {
  const char* start = text + position;
  size_t len = 0;
  while ((start[len] >= '0' && start[len] <= '9') || start[len] == '-') ++len;
  position += static_cast<int>(len);
  // atol reads an optional sign and the digits after it; the run can hold
  // more "-" than that, which atol stops at.
  size_t i = 0;
  bool negative = false;
  if (i < len && start[i] == '-') {
    negative = true;
    ++i;
  }
  long value = 0;
  for (; i < len && start[i] >= '0' && start[i] <= '9'; ++i) {
    int d = start[i] - '0';
    if (value > (LONG_MAX - d) / 10) {
      value = LONG_MAX;  // saturate as strtol does rather than wrap
      break;
    }
    value = value * 10 + d;
  }
  return negative ? -value : value;
}

long ReadDigits(std::string_view text, size_t& position, long cap) {
  long value = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    long digit = text[position] - '0';
    value = value > (cap - digit) / 10 ? cap : value * 10 + digit;
  }
  return value;
}

int CompareBytes(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    if (*x == 0) return 0;
  }
}

int FindAnyCode(const char* text, const char* codes) {
  const std::string_view view(text);
  for (const char* code = codes; code[0] != '\0' && code[1] != '\0'; code += 2) {
    for (size_t i = 0; text[i] != '\0';) {
      if (text[i] == code[0] && text[i + 1] == code[1]) return static_cast<int>(i);
      i = sjis::NextChar(view, i);
    }
  }
  return -1;
}

std::string ToFullWidthText(std::string_view text) {
  std::string wide(text);
  wide.resize(text.size() * 2 + 8, '\0');
  if (ToFullWidth(wide.data(), wide.size()) != 0) return std::string(text);
  wide.resize(std::strlen(wide.c_str()));
  return wide;
}
