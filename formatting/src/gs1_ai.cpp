/*
 * Finds GS1 identifiers in decoded text, checks the data behind them and writes that data out. The
 * identifier table becomes a digit trie on first use, and lookups walk it one digit per table
 * until a leaf gives up to four field formats and lengths. ApplicationIdentifierData::Read takes
 * one element from the text, compares it with a pattern and records field offsets. On success it
 * moves the text position past the element, so repeated calls go through a whole text. The output
 * methods need the character pool those offsets refer to.
 */
#include "formatting/gs1_ai.h"

#include <cstring>
#include <string>

#include "core/gs1_ai_table.h"

namespace {

using E = AiTable::AiTableElement;
using F = AiTable::Format;
using G = DEC2DZarn::Gs1AiField;
constexpr bool Same(F f, G::Format g) { return static_cast<int>(f) == static_cast<int>(g); }
// Build copies the table's format bytes into the leaves unconverted, so both enums must use the
// same values.
static_assert(Same(F::kDigits, G::kDigits) && Same(F::kCharacters, G::kCharacters) && Same(F::kDecimal, G::kDecimal) &&
                  Same(F::kOddLength, G::kOddLength) && Same(F::kPointDigit, G::kPointDigit) &&
                  Same(F::kFixedDigits, G::kFixedDigits) && Same(F::kFixedCharacters, G::kFixedCharacters) &&
                  Same(F::kFixedDecimal, G::kFixedDecimal) && Same(F::kDate, G::kDate),
              "the trie's leaves keep the table's field formats");

// All tables of the trie: table 0 is the first digit's.
struct Trie {
  E tables[AiTable::kTables][10];
  // The next free table; it starts at 1 because table 0 is the root.
  unsigned used = 1;

  // Stores leaf under the digits of ai, linking new tables on the way. On an empty trie, 310 links
  // entry 3 of table 0 to table 1, entry 1 there to table 2, and makes entry 0 of table 2 the
  // leaf.
  void Add(char const* ai, E leaf) {
    unsigned t = 0;
    for (char const* d = ai; *d != 0; ++d) {
      E& e = tables[t][*d - '0'];
      if (d[1] == 0) {
        e = leaf;
        return;
      }
      // A leaf found here is replaced by a link, so no identifier in the table may be the
      // beginning of another.
      if (e.GetType() != AiTable::kLink) {
        if (used == AiTable::kTables) return;  // the table's test finds every identifier
        e = E::Link(used++);
      }
      t = e.LinkIndex();
    }
  }
  // Both bounds are included: prefix 39 with 0 to 3 adds 390, 391, 392 and 393.
  void AddRange(char const* prefix, int from, int to, E leaf) {
    for (int k = from; k <= to; ++k) Add((std::string(prefix) + std::to_string(k)).c_str(), leaf);
  }
};

Trie& TheTrie();

// The trie holds the one identifier table the decoders check element strings against.
void Build(Trie& t) {
  unsigned count = 0;
  const DEC2DZarn::Gs1Ai* rows = DEC2DZarn::Gs1AiTable(count);
  for (unsigned k = 0; k < count; ++k) {
    const DEC2DZarn::Gs1Ai& row = rows[k];
    const DEC2DZarn::Gs1AiField* f = row.fields;
    const E leaf = E::Leaf(f[0].format, f[0].length, f[1].format, f[1].length, f[2].format, f[2].length, f[3].format,
                           f[3].length);
    if (row.first == 0) {
      t.Add(row.prefix, leaf);
    } else {
      t.AddRange(row.prefix, row.first - '0', row.last - '0', leaf);
    }
  }
}

// Built once, at the first call. Build must fill the reference it gets and not use GetNextTable or
// Lookup, which would re-enter this function while its static is still being initialized.
Trie& TheTrie() {
  static Trie* trie = [] {
    static Trie t;
    Build(t);
    return &t;
  }();
  return *trie;
}

bool IsDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }
bool IsSpecial(DecodeDataByte c) { return (c.value >> 8) == 0xE100; }
bool IsSeparator(DecodeDataByte c) { return c.value == 0x1C || c.value == 0x1D || IsSpecial(c); }

bool FieldCharacter(std::uint8_t format, std::uint32_t c) {
  switch (format) {
    case F::kCharacters:
    case F::kFixedCharacters: return IsGS1Character(c);
    case F::kOddLength: return true;
    default: return IsDigit(c);
  }
}

bool IsDataFormat(std::uint8_t f) { return (f >= 1 && f <= 4) || (f >= 9 && f <= 12); }

}  // namespace

// Links and leaves share eight bytes: a link has kLink in the first four and the table number in
// the last four, a leaf has four formats and then four lengths. GetType reads the first four as
// one word, so 0 means an empty entry.
E E::Link(std::uint32_t table) {
  E e;
  const std::uint32_t all = AiTable::kLink;
  std::memcpy(e.bytes_, &all, 4);
  std::memcpy(e.bytes_ + 4, &table, 4);
  return e;
}

E E::Leaf(std::uint8_t f0, std::uint8_t l0, std::uint8_t f1, std::uint8_t l1, std::uint8_t f2, std::uint8_t l2,
          std::uint8_t f3, std::uint8_t l3) {
  E e;
  const std::uint8_t b[8] = {f0, f1, f2, f3, l0, l1, l2, l3};
  std::memcpy(e.bytes_, b, 8);
  return e;
}

std::uint32_t E::GetType() const {
  std::uint32_t w;
  std::memcpy(&w, bytes_, 4);
  return w;
}

std::uint32_t E::LinkIndex() const {
  std::uint32_t index;
  std::memcpy(&index, bytes_ + 4, 4);
  // An index out of range falls back to the root table, so callers can use the result as a
  // subscript.
  return index < AiTable::kTables ? index : 0;
}

E const* E::GetNextTable() const { return TheTrie().tables[LinkIndex()]; }

E const* AiTable::table() { return TheTrie().tables[0]; }

// Stops at the first leaf, so the digits may run on into the data. The result is null if they end
// on a link or reach an empty entry.
E const* AiTable::Lookup(char const* digits) {
  E const* t = table();
  for (char const* d = digits; IsDigit(static_cast<unsigned char>(*d)); ++d) {
    E const& e = t[*d - '0'];
    if (e.GetType() == 0) return nullptr;
    if (e.GetType() != kLink) return &e;
    t = e.GetNextTable();
  }
  return nullptr;
}

bool IsGS1Character(std::uint32_t c) {
  return c == '!' || c == '"' || (c >= 0x25 && c <= 0x3F) || (c >= 'A' && c <= 'Z') || c == '_' ||
         (c >= 'a' && c <= 'z');
}

namespace {

// Follows the trie over the digits at p, storing them in id (up to four); the leaf or null.
E const* ReadDigits(DecodeDataByte const*& p, char* id, unsigned& stored) {
  while (IsSpecial(*p) || p->value == 0x1C || p->value == 0x1D) ++p;
  E const* t = AiTable::table();
  // The count in stored goes on past four, so callers can tell whether id has room. No length
  // stops the loops: the text needs a value behind it that is neither digit nor separator, such as
  // 0.
  while (IsDigit(p->value)) {
    E const& e = t[p->value - '0'];
    if (stored < 4) id[stored] = static_cast<char>(p->value);
    ++stored;
    ++p;
    if (e.GetType() == 0) return nullptr;
    if (e.GetType() != AiTable::kLink) return &e;
    t = e.GetNextTable();
  }
  return nullptr;
}

}  // namespace

// Reads a pattern, not data: one nonzero character stands in for the point digit, and id gets the
// mark L or D in its place. If the leaf of 310 starts with a point digit and a decimal field, 310
// and one more character give 310D.
bool ApplicationIdentifier::Read(DecodeDataByte const* p, DecodeDataByte const** next) {
  std::memset(id, 0, sizeof id);
  unsigned stored = 0;
  E const* leaf = ReadDigits(p, id, stored);
  if (leaf == nullptr) return false;
  if (leaf->GetFormat(0) == AiTable::kPointDigit) {
    if (p->value == 0) return false;
    char mark = 'D';
    for (unsigned i = 1; i < 4; ++i) {
      const std::uint8_t f = leaf->GetFormat(i);
      if (f == AiTable::kDecimal || f == AiTable::kFixedDecimal) break;
      if (f == AiTable::kOddLength) {
        mark = 'L';
        break;
      }
    }
    if (stored < 4) id[stored] = mark;
    ++p;
  }
  if (next != nullptr) *next = p;
  return true;
}

// Here the point digits are real ones: if the leaf of 310 starts with one point digit, 3102 gives
// id 3102 and decimals 2.
bool ApplicationFormat::Read(DecodeDataByte const* p, DecodeDataByte const** next) {
  std::memset(id, 0, sizeof id);
  decimals = 0;
  unsigned stored = 0;
  element = ReadDigits(p, id, stored);
  if (element == nullptr) return false;
  for (unsigned i = 0; i < 4 && element->GetFormat(i) == AiTable::kPointDigit; ++i) {
    for (unsigned k = 0; k < element->GetLength(i); ++k, ++p) {
      if (!IsDigit(p->value)) return false;
      if (stored < 4) id[stored] = static_cast<char>(p->value);
      ++stored;
      decimals = decimals * 10 + (p->value - '0');
    }
  }
  if (next != nullptr) *next = p;
  return true;
}

bool ApplicationIdentifierData::Read(AiText& text, ApplicationIdentifier const& pattern) {
  *this = ApplicationIdentifierData();
  if (text.position >= text.length) return false;
  DecodeDataByte const* start = text.chars + text.position;
  DecodeDataByte const* next = nullptr;
  if (!format.Read(start, &next)) return false;
  unsigned pos = static_cast<unsigned>(next - text.chars);
  // ReadDigits does not know the length and may have run past the end of the text.
  if (pos > text.length) return false;
  if (!pattern.Empty()) {
    // D or L on either side matches whatever the other has there. Unused places are 0, so pattern
    // 01 does not match an identifier with a third digit.
    for (unsigned i = 0; i < 4; ++i) {
      const char a = pattern.id[i], b = format.id[i];
      if (a == 'D' || a == 'L' || b == 'D' || b == 'L') continue;
      if (a != b) return false;
    }
  }
  if (pos >= text.length) return false;
  E const& e = *format.element;
  for (unsigned f = 0; f < 4 && e.GetLength(f) != 0; ++f) {
    const std::uint8_t fmt = e.GetFormat(f);
    if (fmt == AiTable::kPointDigit) continue;
    // Bit 8 marks a fixed length, so the next identifier can follow without a separator.
    if (fmt & 8) {
      fields[f].start = static_cast<std::uint16_t>(pos);
      for (unsigned k = 0; k < e.GetLength(f); ++k, ++pos)
        if (pos >= text.length || !FieldCharacter(fmt, text.chars[pos].value)) return false;
      fields[f].end = static_cast<std::uint16_t>(pos);
      continue;
    }
    // A variable field runs to the next separator; fixed fields after it come from its end.
    unsigned end = pos;
    while (end < text.length && !IsSeparator(text.chars[end])) ++end;
    // Later fields are cut off from the end backwards. With ten characters before the separator
    // and one fixed field of 6 behind this one, the variable field keeps 4.
    unsigned tail = end;
    for (unsigned g = 3; g > f; --g) {
      if (e.GetLength(g) == 0) continue;
      if (tail - pos < e.GetLength(g)) return false;
      tail -= e.GetLength(g);
      fields[g].start = static_cast<std::uint16_t>(tail);
      fields[g].end = static_cast<std::uint16_t>(tail + e.GetLength(g));
      for (unsigned k = fields[g].start; k < fields[g].end; ++k)
        if (!FieldCharacter(e.GetFormat(g), text.chars[k].value)) return false;
    }
    const unsigned n = tail - pos;
    if (n > e.GetLength(f)) return false;
    // With decimals 2 the field must have 5 characters.
    if (fmt == AiTable::kOddLength && n != 2 * format.decimals + 1) return false;
    for (unsigned k = pos; k < tail; ++k)
      if (!FieldCharacter(fmt, text.chars[k].value)) return false;
    fields[f].start = static_cast<std::uint16_t>(pos);
    fields[f].end = static_cast<std::uint16_t>(tail);
    // The separator stays unread here; ReadDigits skips it at the next call.
    text.position = end;
    return true;
  }
  text.position = pos;
  return true;
}

// Fields count from 1 and slots from 0, but a point digit takes slot 0 and makes the two equal.
// Field 0 without a point digit wraps to a huge unsigned value and gives -1.
int ApplicationIdentifierData::FieldIndex(unsigned field) const {
  if (format.element == nullptr) return -1;
  const unsigned index = format.element->GetFormat(0) == AiTable::kPointDigit ? field : field - 1;
  return index > 3 ? -1 : static_cast<int>(index);
}

bool ApplicationIdentifierData::Exist(unsigned field) const {
  if (format.element == nullptr) return false;
  if (field == 0) {
    for (unsigned i = 0; i < 4; ++i)
      if (IsDataFormat(format.element->GetFormat(i))) return true;
    return false;
  }
  const int index = FieldIndex(field);
  return index >= 0 && IsDataFormat(format.element->GetFormat(static_cast<unsigned>(index)));
}

// Returns 0 when the field is written or the slot holds no data, and 2 when the writer refuses a
// character. In fmtByte, 2 asks for the decimal point and 1 drops a day of 00, so 250600 becomes
// 2506.
int ApplicationIdentifierData::OutputField(AiWriter& w, unsigned index, DecodeDataByte const* pool,
                                           unsigned char fmtByte) const {
  const std::uint8_t f = format.element->GetFormat(index);
  if (!IsDataFormat(f)) return 0;
  const Field& field = fields[index];
  const unsigned n = field.end - field.start;
  auto put = [&w](std::uint32_t c) { return w.Put(DecodeDataByte::Of(c)); };
  auto copy = [&](unsigned from, unsigned to) {
    for (unsigned k = from; k < to; ++k)
      if (!w.Put(pool[k])) return false;
    return true;
  };
  bool ok = true;
  if ((f == AiTable::kDecimal || f == AiTable::kFixedDecimal) && (fmtByte & 2) && format.decimals != 0) {
    const unsigned k = format.decimals;
    // 001234 with 2 decimals becomes 0012.34; 12 with 3 decimals takes the other branch and
    // becomes 0.012.
    if (k < n) {
      ok = copy(field.start, field.end - k) && put('.') && copy(field.end - k, field.end);
    } else {
      ok = put('0') && put('.');
      for (unsigned z = n; ok && z < k; ++z) ok = put('0');
      ok = ok && copy(field.start, field.end);
    }
  } else if (f == AiTable::kDate && (fmtByte & 1) && n == 6 && pool[field.start + 4].value == '0' &&
             pool[field.start + 5].value == '0') {
    ok = copy(field.start, field.start + 4);
  } else {
    ok = copy(field.start, field.end);
  }
  return ok ? 0 : 2;
}

int ApplicationIdentifierData::OutputFormattedAiData(AiWriter& w, unsigned field, DecodeDataByte const* pool,
                                                     unsigned char fmtByte) const {
  if (format.element == nullptr) return 2;
  if (field == 0) {
    const bool point = format.element->GetFormat(0) == AiTable::kPointDigit;
    // These are slots 1 to 3 with a point digit and slots 0 to 2 without one, which leaves slot 3
    // for the last call. FieldIndex cannot give -1 here.
    for (unsigned k = 1; k <= 3; ++k) {
      const int r = OutputField(w, static_cast<unsigned>(FieldIndex(k)), pool, fmtByte);
      if (r != 0) return r;
    }
    return point ? 0 : OutputField(w, 3, pool, fmtByte);
  }
  const int index = FieldIndex(field);
  if (index < 0) return 2;
  return OutputField(w, static_cast<unsigned>(index), pool, fmtByte);
}
