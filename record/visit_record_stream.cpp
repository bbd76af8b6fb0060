/*
 * Turns the stored record text into month blocks, visits, parts and items, and turns those back
 * into text. The readers share a cursor that each moves past what it has taken; on failure they
 * return an error with the offset where reading stopped. Each number keeps its digit count beside
 * its value, so leading zeros survive a read and a write. The writers check every field against
 * what the readers accept and collect the bytes in a local string, so a refused write leaves the
 * caller's output as it was.
 */
#include "record/visit_record_stream.h"
#include "core/text_convert.h"

#include <cstdio>

namespace visit_stream {

namespace {

// Numbers after ":" and ";" count as points and may be negative; "*" leads a day count and "_"
// judgment bits, and neither takes a sign.
bool IsNumberSeparator(char c) { return c == ':' || c == ';' || c == '*' || c == '_'; }
// These kinds carry a run of letters and digits where others have an ordinal. A repeated kind
// letter would be swallowed by that run, so such an item has exactly one group.
bool HasCodes(char kind) { return kind == 'f' || kind == 'r' || kind == 'b' || kind == 'B'; }
bool IsYenKind(char kind) { return kind == 'l' || kind == 'L'; }
// A byte that ends an item.
bool EndsItem(char c) { return c == '#' || c == '?' || c == '!' || c == kEndMarker || c == kEofByte; }

// Reads a run of digits at text[pos] (pos < end), with a "-" first when
// allowSign. Fails with NumberTooLong / OrdinalTooLong past maxDigits.
StreamResult ReadNumber(const char* text, size_t& pos, size_t end, bool allowSign, int maxDigits,
                        StreamError tooLong, StreamNumber& number) {
  // The separator is left alone on purpose of the callers' order: ReadNumbers sets it before
  // calling here.
  number.negative = false;
  number.digits = 0;
  number.value = 0;
  if (allowSign && pos < end && text[pos] == '-') {
    number.negative = true;
    ++pos;
  }
  while (pos < end && IsDigit(text[pos])) {
    // Tested before another digit is taken, so the value never outgrows maxDigits; leading zeros
    // count too, and the offset names the first digit too many.
    if (number.digits == maxDigits) return {tooLong, pos};
    number.value = number.value * 10 + (text[pos] - '0');
    ++number.digits;
    ++pos;
  }
  // A lone "-" is an error, but no digits at all is not: the caller sees digits 0 and decides
  // whether the number may be missing.
  if (number.negative && number.digits == 0) return {StreamError::BadItem, pos};
  if (number.negative) number.value = -number.value;
  return {};
}

// A number that must be present and without a sign (the opener's fields).
StreamResult ReadPlainNumber(const char* text, size_t& pos, size_t end, StreamError missing,
                             StreamNumber& number) {
  StreamResult r = ReadNumber(text, pos, end, false, kMaxNumberDigits, StreamError::NumberTooLong, number);
  if (!r.ok()) return r;
  if (number.digits == 0) return {missing, pos};
  return {};
}

// The numbers after separators, up to the next letter or item end.
StreamResult ReadNumbers(const char* text, size_t& pos, size_t end, std::vector<StreamNumber>& numbers) {
  // A separator with no digits behind it is kept as a number of 0 digits, so "#t5:" is written
  // back unchanged. "#t5:120*3" gives two numbers, 120 after ":" and 3 after "*".
  while (pos < end && IsNumberSeparator(text[pos])) {
    StreamNumber n;
    n.separator = text[pos++];
    bool signAllowed = n.separator == ':' || n.separator == ';';
    StreamResult r = ReadNumber(text, pos, end, signAllowed, kMaxNumberDigits, StreamError::NumberTooLong, n);
    if (!r.ok()) return r;
    numbers.push_back(n);
  }
  return {};
}

StreamResult ReadFlags(const char* text, size_t& pos, size_t end, char* flags, StreamError bad) {
  for (int i = 0; i < kFlagCount; ++i) {
    if (pos >= end || !IsDigit(text[pos])) return {bad, pos};
    flags[i] = text[pos++];
  }
  return {};
}

// The sign comes from the negative mark and the width from digits: value 5 with 3 digits is
// written "005", and "-0" keeps its "-". The callers test with NumberWritable first.
void AppendNumber(const StreamNumber& n, std::string& out) {
  if (n.separator) out += n.separator;
  if (n.negative) out += '-';
  if (n.digits == 0) return;
  char digits[24];
  long v = n.value < 0 ? -n.value : n.value;
  std::snprintf(digits, sizeof digits, "%0*ld", n.digits, v);
  out += digits;
}

bool NumberWritable(const StreamNumber& n, int maxDigits) {
  if (n.digits < 0 || n.digits > maxDigits) return false;
  // A number without digits is written as nothing, so a value or a sign in it would be lost
  // silently.
  if (n.digits == 0) return n.value == 0 && !n.negative;
  long v = n.value < 0 ? -n.value : n.value;
  if ((n.value < 0 && !n.negative) || (n.value > 0 && n.negative)) return false;
  // The smallest value that no longer fits the width: with 2 digits the limit is 100, so 99 passes
  // and 100 is refused.
  long limit = 1;
  for (int i = 0; i < n.digits; ++i) limit *= 10;
  return v < limit;
}

bool FlagsWritable(const char* flags) {
  for (int i = 0; i < kFlagCount; ++i)
    if (!IsDigit(flags[i])) return false;
  return true;
}

void AppendFlags(const char* flags, std::string& out) {
  out += '?';
  out.append(flags, kFlagCount);
}

// Expects text[pos] to be the "!". A visit that fails still holds the parts read so far, but its
// length is set only on success.
StreamResult ReadVisit(const char* text, size_t& pos, size_t end, StreamVisit& visit) {
  visit.offset = pos;
  ++pos;  // "!"
  StreamNumber* fields[3] = {&visit.day, &visit.hour, &visit.minute};
  for (StreamNumber* field : fields) {
    StreamResult r = ReadPlainNumber(text, pos, end, StreamError::BadOpener, *field);
    if (!r.ok()) return r;
    // The blank is required after the minute as well, so an opener reads "!5 9 30 " with the items
    // directly behind it.
    if (pos >= end || text[pos] != ' ') return {StreamError::BadOpener, pos};
    ++pos;
  }
  for (;;) {
    VisitPart part;
    while (pos < end && text[pos] == '#') {
      StreamItem item;
      StreamResult r = ReadStreamItem(text, pos, end, item);
      if (!r.ok()) {
        visit.parts.push_back(std::move(part));
        return r;
      }
      pos = item.offset + item.length;
      part.items.push_back(std::move(item));
    }
    // No closing block follows the items. The error tells the cases apart: a 0x04, some other
    // byte, or the next "!" or the end of the text.
    if (pos >= end || text[pos] != '?') {
      visit.parts.push_back(std::move(part));
      if (pos < end && text[pos] == kEndMarker) return {StreamError::StrayEndMarker, pos};
      if (pos < end && text[pos] != '!') return {StreamError::UnexpectedByte, pos};
      return {StreamError::NoClosingBlock, pos};
    }
    part.closingOffset = pos++;
    StreamResult r = ReadFlags(text, pos, end, part.flags, StreamError::BadFlags);
    visit.parts.push_back(std::move(part));
    if (!r.ok()) return r;
    // A public part closed apart: 0x04 and "#G" continue the same visit.
    if (pos + 2 < end && text[pos] == kEndMarker && text[pos + 1] == '#' && text[pos + 2] == 'G') {
      // Only the 0x04 is skipped; the next turn reads "#G" as the first item of a new part.
      ++pos;
      continue;
    }
    // The length covers the last closing block but not a 0x04 after it, which belongs to the
    // record.
    visit.length = pos - visit.offset;
    return {};
  }
}

StreamResult ReadMonthHeader(const char* text, size_t& pos, size_t end, MonthBlock& block) {
  block.offset = pos;
  ++pos;  // "?"
  StreamResult r = ReadFlags(text, pos, end, block.flags, StreamError::BadMonthHeader);
  if (!r.ok()) return r;
  // A digit directly after the flags is what announces a year and month: "?00000000" is a whole
  // header, and "?0000000024 5" adds year 24, month 5.
  if (pos < end && IsDigit(text[pos])) {
    if (pos + 1 >= end || !IsDigit(text[pos + 1])) return {StreamError::BadMonthHeader, pos};
    block.year = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    pos += 2;
    if (pos >= end || text[pos] != ' ') return {StreamError::BadMonthHeader, pos};
    ++pos;
    r = ReadNumber(text, pos, end, false, 2, StreamError::BadMonthHeader, block.month);
    if (!r.ok()) return r;
    if (block.month.digits == 0) return {StreamError::BadMonthHeader, pos};
    block.hasYearMonth = true;
  }
  return {};
}

}  // namespace

// Looks at the first group only: "#tt6;30" answers -1 although its second group has ordinal 6.
int StreamItem::Ordinal() const {
  if (groups.empty() || !groups[0].hasOrdinal) return -1;
  return static_cast<int>(groups[0].ordinal.value);
}

bool StreamItem::Reduced() const { return !groups.empty() && groups[0].reduced; }

// n counts matching numbers from 0 across all groups, and only a matching separator uses one up.
// In "#t5:120t6;30" the ";" number 0 is 30, and ":" number 1 does not exist and gives -1.
long StreamItem::NumberAfter(char sep, int n) const {
  for (const GroupReference& g : groups)
    for (const StreamNumber& number : g.numbers)
      if (number.separator == sep && n-- == 0) return number.value;
  return -1;
}

long StreamItem::Days() const { return NumberAfter('*'); }
long StreamItem::JudgmentBits() const { return NumberAfter('_'); }
long StreamItem::Yen() const { return IsYenKind(kind) ? amount.value : 0; }

// Adds up every group, so "#t5:120t6;30" gives 150, and a negative number lowers the sum. A yen
// item has no groups and gives 0.
long StreamItem::Points() const {
  long sum = 0;
  for (const GroupReference& g : groups)
    for (const StreamNumber& number : g.numbers)
      if (number.separator == ':' || number.separator == ';') sum += number.value;
  return sum;
}

bool StreamVisit::IsPublicExpense() const {
  return !parts.empty() && !parts[0].items.empty() && parts[0].items[0].kind == 'K';
}

const char* StreamErrorText(StreamError error) {
  // A value that matches no case gets the empty text below, so an error added to the enum needs
  // its own case here.
  switch (error) {
    case StreamError::None: return "正常";
    case StreamError::NoEofByte: return "記録の終わり (1A) がありません。";
    case StreamError::BadMonthHeader: return "月の見出しに誤りがあります。";
    case StreamError::BadOpener: return "受診日時に誤りがあります。";
    case StreamError::BadItem: return "項目に誤りがあります。";
    case StreamError::OrdinalTooLong: return "項目の番号が長すぎます。";
    case StreamError::NumberTooLong: return "項目の数値が長すぎます。";
    case StreamError::NoClosingBlock: return "受診の終わり (?) がありません。";
    case StreamError::BadFlags: return "月の算定記号が数字８桁ではありません。";
    case StreamError::StrayEndMarker: return "記録の途中に終端記号 (04) があります。";
    case StreamError::NoEndMarker: return "記録の終端記号 (04) がありません。";
    case StreamError::UnexpectedByte: return "記録に不正な文字があります。";
    case StreamError::TooLong: return "記録が長すぎて入りません。";
    case StreamError::Unwritable: return "記録に書けない項目があります。";
  }
  return "";
}

std::string DescribeStreamResult(const StreamResult& result) {
  char head[48];
  std::snprintf(head, sizeof head, "記録の %zu バイト目: ", result.offset);
  return std::string(head) + StreamErrorText(result.error);
}

// pos is a copy: the caller moves on by the item's offset and length. The item is reset first and
// its length set last, so a failed read leaves only a partial item.
StreamResult ReadStreamItem(const char* text, size_t pos, size_t end, StreamItem& item) {
  item = StreamItem();
  if (pos >= end || text[pos] != '#') return {StreamError::BadItem, pos};
  item.offset = pos++;
  if (pos >= end || !IsLetter(text[pos])) return {StreamError::BadItem, pos};
  item.kind = text[pos++];

  // A yen item is one unsigned amount and nothing more. The digits may be missing, which leaves an
  // amount of 0 with 0 digits.
  if (IsYenKind(item.kind)) {
    StreamResult r = ReadNumber(text, pos, end, false, kMaxNumberDigits, StreamError::NumberTooLong, item.amount);
    if (!r.ok()) return r;
  } else {
    GroupReference group;
    group.kind = item.kind;
    if (HasCodes(item.kind)) {
      while (pos < end && (IsLetter(text[pos]) || IsDigit(text[pos]))) item.codes += text[pos++];
    } else {
      // The "-" here marks the group as reduced and is not the ordinal's sign: "#t-5:120" has
      // ordinal 5. It needs an ordinal behind it, and further groups cannot carry it.
      if (pos < end && text[pos] == '-') {
        group.reduced = true;
        ++pos;
      }
      StreamResult r = ReadNumber(text, pos, end, false, kMaxOrdinalDigits, StreamError::OrdinalTooLong, group.ordinal);
      if (!r.ok()) return r;
      group.hasOrdinal = group.ordinal.digits > 0;
      if (group.reduced && !group.hasOrdinal) return {StreamError::BadItem, pos};
    }
    StreamResult r = ReadNumbers(text, pos, end, group.numbers);
    if (!r.ok()) return r;
    item.groups.push_back(std::move(group));
    // Further groups of the same kind ("#t5:120t6;30", "#tt6;30"); after an
    // examination kind the letter "b" is read the same way.
    while (!HasCodes(item.kind) && pos < end && IsLetter(text[pos]) &&
           (text[pos] == item.kind || (item.kind == 'i' && text[pos] == 'b'))) {
      GroupReference more;
      more.kind = text[pos++];
      r = ReadNumber(text, pos, end, false, kMaxOrdinalDigits, StreamError::OrdinalTooLong, more.ordinal);
      if (!r.ok()) return r;
      more.hasOrdinal = more.ordinal.digits > 0;
      r = ReadNumbers(text, pos, end, more.numbers);
      if (!r.ok()) return r;
      item.groups.push_back(std::move(more));
    }
  }
  // Whatever stopped the reading must be a byte that ends an item, or the end itself; "#t5:120x3"
  // fails at the "x".
  if (pos < end && !EndsItem(text[pos])) return {StreamError::BadItem, pos};
  item.length = pos - item.offset;
  return {};
}

StreamResult ReadVisitRecord(const char* text, size_t size, VisitRecord& out) {
  out = VisitRecord();
  // The first 0x1A bounds everything that follows; bytes after it are never looked at.
  size_t end = 0;
  while (end < size && text[end] != kEofByte) ++end;
  if (end == size) return {StreamError::NoEofByte, size};

  size_t pos = 0;
  for (;;) {
    if (pos >= end || text[pos] != '?') return {StreamError::BadMonthHeader, pos};
    MonthBlock block;
    StreamResult r = ReadMonthHeader(text, pos, end, block);
    if (!r.ok()) return r;
    out.blocks.push_back(block);
    // This reference stays valid because no further block is pushed until the next turn of the
    // loop.
    MonthBlock& current = out.blocks.back();
    while (pos < end && text[pos] == '!') {
      StreamVisit visit;
      r = ReadVisit(text, pos, end, visit);
      if (!r.ok()) {
        // The failed visit is kept, so the caller can see how far the reading got.
        current.visits.push_back(std::move(visit));
        return r;
      }
      current.visits.push_back(std::move(visit));
    }
    if (pos == end) {
      // Only a month that has no visit yet may end without the end marker.
      if (!current.visits.empty()) return {StreamError::NoEndMarker, pos};
      return {};
    }
    if (text[pos] != kEndMarker) return {StreamError::UnexpectedByte, pos};
    if (pos + 1 == end) {
      out.endMarker = true;
      return {};
    }
    // ReadVisit has already taken each 0x04 that continues a visit with "#G", so here only a new
    // month header may follow.
    if (text[pos + 1] != '?') return {StreamError::StrayEndMarker, pos};
    ++pos;  // a further month block
  }
}

// Searches back from end for the nearest "!" and reads forward from there, with no need for the
// rest of the record to be sound.
StreamResult ReadVisitEndingAt(const char* text, size_t end, StreamVisit& visit) {
  visit = StreamVisit();
  size_t opener = end;
  while (opener > 0 && text[opener - 1] != '!') --opener;
  if (opener == 0) return {StreamError::BadOpener, 0};
  size_t pos = opener - 1;
  StreamResult r = ReadVisit(text, pos, end, visit);
  // A visit still being written has no closing block. That is accepted only when its items ran
  // right up to end, and the length, which ReadVisit left unset, then covers them all.
  if (r.error == StreamError::NoClosingBlock && r.offset == end) {
    visit.length = end - visit.offset;
    return {};
  }
  return r;
}

// Accepts only items that ReadStreamItem would read back the same, and adds nothing to out when it
// refuses.
bool AppendStreamItem(const StreamItem& item, std::string& out) {
  if (!IsLetter(item.kind)) return false;
  std::string bytes = "#";
  bytes += item.kind;
  if (IsYenKind(item.kind)) {
    if (!item.groups.empty() || !NumberWritable(item.amount, kMaxNumberDigits) || item.amount.negative)
      return false;
    AppendNumber(StreamNumber{0, false, item.amount.digits, item.amount.value}, bytes);
    out += bytes;
    return true;
  }
  if (item.groups.empty()) return false;
  if (HasCodes(item.kind)) {
    if (item.groups.size() != 1) return false;
    for (char c : item.codes)
      if (!IsLetter(c) && !IsDigit(c)) return false;
    bytes += item.codes;
  }
  for (size_t i = 0; i < item.groups.size(); ++i) {
    const GroupReference& g = item.groups[i];
    if (i > 0) {
      // The same rule as in the reader: a later group repeats the item's kind, except that "b" may
      // follow in an "i" item.
      if (g.kind != item.kind && !(item.kind == 'i' && g.kind == 'b')) return false;
      if (g.reduced) return false;
      bytes += g.kind;
    } else if (g.kind != item.kind) {
      return false;
    }
    if (HasCodes(item.kind) && (g.hasOrdinal || g.reduced)) return false;
    if (g.reduced) {
      if (!g.hasOrdinal) return false;
      bytes += '-';
    }
    if (g.hasOrdinal) {
      if (g.ordinal.digits == 0 || g.ordinal.negative || !NumberWritable(g.ordinal, kMaxOrdinalDigits)) return false;
      AppendNumber(StreamNumber{0, false, g.ordinal.digits, g.ordinal.value}, bytes);
    }
    for (const StreamNumber& n : g.numbers) {
      if (!IsNumberSeparator(n.separator) || !NumberWritable(n, kMaxNumberDigits)) return false;
      if (n.negative && n.separator != ':' && n.separator != ';') return false;
      AppendNumber(n, bytes);
    }
  }
  out += bytes;
  return true;
}

bool WriteVisitRecord(const VisitRecord& record, std::string& out) {
  if (record.blocks.empty()) return false;
  std::string bytes;
  for (size_t b = 0; b < record.blocks.size(); ++b) {
    const MonthBlock& block = record.blocks[b];
    // The 0x04 stands between blocks, not after each one; the one that ends the record is added
    // after the loop, and only when endMarker is set.
    if (b > 0) bytes += kEndMarker;
    if (!FlagsWritable(block.flags)) return false;
    AppendFlags(block.flags, bytes);
    if (block.hasYearMonth) {
      if (block.year < 0 || block.year > 99) return false;
      if (block.month.digits == 0 || block.month.negative || !NumberWritable(block.month, 2)) return false;
      char year[4];
      std::snprintf(year, sizeof year, "%02d", block.year);
      bytes += year;
      bytes += ' ';
      AppendNumber(StreamNumber{0, false, block.month.digits, block.month.value}, bytes);
    }
    for (const StreamVisit& visit : block.visits) {
      if (visit.parts.empty()) return false;
      bytes += '!';
      for (const StreamNumber* field : {&visit.day, &visit.hour, &visit.minute}) {
        if (field->digits == 0 || field->negative || !NumberWritable(*field, kMaxNumberDigits)) return false;
        // Rebuilt with separator 0, so a separator left in the field cannot get into the opener.
        AppendNumber(StreamNumber{0, false, field->digits, field->value}, bytes);
        bytes += ' ';
      }
      for (size_t p = 0; p < visit.parts.size(); ++p) {
        const VisitPart& part = visit.parts[p];
        if (p > 0) {
          // Only "#G" after a 0x04 continues a visit.
          if (part.items.empty() || part.items[0].kind != 'G') return false;
          bytes += kEndMarker;
        }
        for (const StreamItem& item : part.items)
          if (!AppendStreamItem(item, bytes)) return false;
        if (!FlagsWritable(part.flags)) return false;
        AppendFlags(part.flags, bytes);
      }
    }
    bool last = b + 1 == record.blocks.size();
    // ReadVisitRecord refuses a last month that has visits but no end marker, so such a record is
    // not written either.
    if (last && !record.endMarker && !block.visits.empty()) return false;
  }
  if (record.endMarker) bytes += kEndMarker;
  out += bytes;
  return true;
}

StreamResult WriteVisitRecord(const VisitRecord& record, char* buffer, size_t capacity, size_t* length) {
  std::string bytes;
  if (!WriteVisitRecord(record, bytes)) return {StreamError::Unwritable, 0};
  // The extra byte is for the 0x1A, which the string overload does not write. The buffer is
  // untouched on failure, and the length handed back leaves the 0x1A out.
  if (bytes.size() + 1 > capacity) return {StreamError::TooLong, capacity};
  bytes.copy(buffer, bytes.size());
  buffer[bytes.size()] = kEofByte;
  if (length) *length = bytes.size();
  return {};
}

// Finds the last 0x04 that does not lead into "#G" and returns the position after it, or 0 when
// there is a single block. A 0x04 in the last position counts too and gives length itself, so
// length must stop before the record's end marker for the last header to be found.
int LastMonthBlock(const char* text, int length) {
  for (int i = length - 1; i > 0; --i) {
    if (text[i] != kEndMarker) continue;
    if (i + 2 < length && text[i + 1] == '#' && text[i + 2] == 'G') continue;
    return i + 1;
  }
  return 0;
}

}  // namespace visit_stream
