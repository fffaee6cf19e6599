/*
 * Reads a four-state bar string as one of four Mailmark types, chosen by its bar count. Attempt
 * runs the steps in a fixed order: bars to six-bit groups, groups to symbol positions, table
 * values with a list of erasures, error correction, one large number, numeric fields, fixed-width
 * text, and the parts of that text that go into the label. The arrays and fields passed between
 * the steps are local to Attempt, and a step that fails ends it. Start tries the rotated string
 * only after the upright one has failed.
 */
#include "postal/mailmark_converter.h"

#include "postal/byte_number.h"

namespace DEC2DZarn {

namespace {

// Group values with an odd number of one-bits (table A, 0-31) and with an even number other than
// 0 and 63 (table B, 0-29), in ascending order; -1 for every other value.
struct GroupTables {
  short a[64];
  short b[64];
  constexpr GroupTables() : a{}, b{} {
    short na = 0, nb = 0;
    for (unsigned v = 0; v < 64; ++v) {
      unsigned ones = 0;
      for (unsigned x = v; x != 0; x >>= 1) ones += x & 1;
      // Counting upwards, 1, 2, 4 and 7 become 0 to 3 in table a, while 3, 5 and 6 become 0 to 2
      // in table b.
      a[v] = (ones % 2 == 1) ? na++ : -1;
      b[v] = (ones % 2 == 0 && v != 0 && v != 63) ? nb++ : -1;
    }
  }
};
constexpr GroupTables kGroupTables;

constexpr char kTableE[] = "0123456789ABCDE";
constexpr char kTableV[] = "1234";
constexpr char kTableI[] = "23";
constexpr char kTableLN[] = "ABCEGHJKLRSTUXYZ";
constexpr char kTableF[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kTableL[] = "ABDEFGHJLNPQRSTUWXYZ";

// The sum of the sizes in kLayouts, plus one for the value 0, which has a text of its own; limit
// and sizes must change together.
constexpr std::uint64_t kDestinationLimit = 207792000001ULL;

// Destination layouts: F a letter of table F, L of table L, N a digit, ' ' a fixed space.
struct DpcLayout {
  const char* classes;
  std::uint64_t size;
};
// Each size is the product of the choices per place, 26 for F, 20 for L and 10 for N: FNNLLNL has
// 26 * 1000 * 8000 = 208000000. The order counts, as ConvertToExternalUserFieldDPC subtracts the
// sizes one after another.
constexpr DpcLayout kLayouts[6] = {
    {"FNFNLLNL ", 5408000000ULL}, {"FFNNLLNL ", 5408000000ULL}, {"FFNNNLLNL", 54080000000ULL},
    {"FFNFNLLNL", 140608000000ULL}, {"FNNLLNL  ", 208000000ULL}, {"FNNNLLNL ", 2080000000ULL},
};

}  // namespace

const Mailmark4StateConverter::TypeInfo Mailmark4StateConverter::kTypes[4] = {
    {78, 60, 80, 26, 19, 11}, {66, 51, 68, 22, 16, 9}, {51, 39, 53, 17, 12, 9}, {36, 24, 38, 12, 7, 5}};

// One row per type and one entry per group in bar order: the symbol position the group goes to.
// The first n entries of a row must hold each of 0 to n - 1 once, or Attempt would work on a
// symbol that was never set. Positions below a are read through table b, the others through table
// a.
const unsigned char Mailmark4StateConverter::kPositions[4][kMaxSymbols] = {
    {11, 12, 0, 13, 14, 1, 15, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23, 8, 9, 10, 24, 25},
    {9, 10, 11, 0, 12, 1, 13, 2, 14, 15, 16, 3, 17, 4, 5, 18, 6, 7, 19, 8, 20, 21},
    {9, 0, 1, 10, 11, 2, 3, 12, 4, 13, 5, 6, 7, 14, 15, 16, 8},
    {5, 6, 7, 8, 0, 9, 10, 1, 2, 3, 11, 4},
};

int Mailmark4StateConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                   bool* usedRotated, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  if (Pass(states, label)) {
    *usedRotated = false;
    return 1;
  }
  if (Pass(rotated, label)) {
    *usedRotated = true;
    return 1;
  }
  return 0;
}

int Mailmark4StateConverter::Pass(const StackInterface<char>& states, DecodedLabel* label) {
  const unsigned m = states.Count();
  const auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  bool tried[4] = {false, false, false, false};
  BAR_CODE_TYPE type = kTypeL;
  int first = 0, last = 0;
  while (ChooseBarcodeType(m, tried, &type, &first, &last)) {
    for (int s = first; s <= last; ++s) {
      if (Attempt(type, s, it, m, label)) {
        // Same number and modifier as the UK 4-state code: only this class's code ID tells them apart.
        label->SetIdentifier(Mailmark4StatePostalIdentifier(SYMBOLOGY_UK_POSTAL));
        return 1;
      }
    }
  }
  return 0;
}

bool Mailmark4StateConverter::Attempt(BAR_CODE_TYPE type, int shift, const ArrayIterator<const char>& it, unsigned bars,
                                      DecodedLabel* label) {
  label->dataStack.Clear();
  std::uint16_t groups[kMaxSymbols];
  bool missing[kMaxSymbols];
  std::uint16_t symbols[kMaxSymbols];
  bool erased[kMaxSymbols];
  int erasures[kMaxSymbols];
  unsigned erasureCount = 0;
  ConvertToExtenderGroups(shift, bars, type, it, groups, missing);
  ConvertToSymbol(type, groups, missing, symbols, &erasureCount, erasures, erased);
  // Taken before ConvertToCodeWord adds its own entries to the same list, because DecodeRS weighs
  // the two kinds differently.
  const unsigned missingCount = erasureCount;
  ConvertToCodeWord(type, symbols, erased, &erasureCount, erasures);
  if (!DecodeRS(type, symbols, erasureCount, erasures, missingCount)) return false;
  Array<unsigned, 12> data;
  InternalUserField internal{};
  ExternalUserField external{};
  return ConvertToConsolidatedData(type, symbols, &data) && ConvertToInternalUserField(type, &data, &internal) &&
         ConvertToExternalUserField(type, internal, &external) && ConvertToApplicationString(type, external, label);
}

bool Mailmark4StateConverter::ChooseBarcodeType(unsigned bars, bool* tried, BAR_CODE_TYPE* type, int* firstShift,
                                                int* lastShift) const {
  for (int t = 0; t < 4; ++t) {
    const TypeInfo& info = kTypes[t];
    // Only the type's own bar count: a string the tracker cut short or lengthened, filled with
    // erasures at a guessed shift, once passed the correction with a text the symbol never held.
    if (tried[t] || bars != info.bars) continue;
    tried[t] = true;
    *type = static_cast<BAR_CODE_TYPE>(t);
    *firstShift = 0, *lastShift = 0;
    return true;
  }
  return false;
}

// Packs three bars into six bits, top halves first in even groups and bottom halves first in odd
// ones. Full, ascender, tracker give upper 110 and lower 100, so 52 in an even group and 38 in an
// odd one.
void Mailmark4StateConverter::ConvertToExtenderGroups(int shift, unsigned bars, BAR_CODE_TYPE type,
                                                      const ArrayIterator<const char>& it, std::uint16_t* groups,
                                                      bool* missing) const {
  for (unsigned g = 0; g < kMaxSymbols; ++g) groups[g] = 0, missing[g] = false;
  const unsigned count = kTypes[type].bars / 3;
  for (unsigned g = 0; g < count; ++g) {
    unsigned upper = 0, lower = 0;
    for (unsigned j = 0; j < 3; ++j) {
      const int p = shift + static_cast<int>(3 * g + j);
      unsigned top = 0, bottom = 0;
      if (p < 0 || p >= static_cast<int>(bars)) {
        missing[g] = true;
      } else {
        SplitTopAndBottom(static_cast<unsigned char>(BarAt(it, static_cast<unsigned>(p))), &top, &bottom);
      }
      upper = upper * 2 + top, lower = lower * 2 + bottom;
    }
    groups[g] = static_cast<std::uint16_t>(g % 2 == 0 ? (upper << 3) | lower : (lower << 3) | upper);
  }
}

void Mailmark4StateConverter::ConvertToSymbol(BAR_CODE_TYPE type, const std::uint16_t* groups, const bool* missing,
                                              std::uint16_t* symbols, unsigned* erasureCount, int* erasures,
                                              bool* erased) const {
  *erasureCount = 0;
  const unsigned count = kTypes[type].n;
  for (unsigned k = 0; k < count; ++k) {
    const unsigned p = kPositions[type][k];
    symbols[p] = groups[k];
    erased[p] = missing[k];
    if (missing[k]) erasures[(*erasureCount)++] = static_cast<int>(p);
  }
}

void Mailmark4StateConverter::ConvertToCodeWord(BAR_CODE_TYPE type, std::uint16_t* symbols, const bool* erased,
                                                unsigned* erasureCount, int* erasures) const {
  const TypeInfo& info = kTypes[type];
  for (unsigned p = 0; p < info.n; ++p) {
    // The parity works as a first error check: one misread bar half changes the number of one-bits
    // by one, so the value is not found in the table that belongs to this position.
    const short v = (p < info.a ? kGroupTables.b : kGroupTables.a)[symbols[p] & 63];
    if (v >= 0) {
      symbols[p] = static_cast<std::uint16_t>(v);
      continue;
    }
    symbols[p] = 0;
    // A position that ConvertToSymbol has listed already is not added again, so no position stands
    // in the list twice.
    if (!erased[p]) erasures[(*erasureCount)++] = static_cast<int>(p);
  }
}

bool Mailmark4StateConverter::DecodeRS(BAR_CODE_TYPE type, std::uint16_t* symbols, unsigned erasureCount, int* erasures,
                                       unsigned missingCount) {
  const TypeInfo& info = kTypes[type];
  const unsigned checks = info.n - info.k;
  // With 26 symbols of which 19 are data there are 7 checks, so at most 6 erasures go on to the
  // correction.
  if (erasureCount >= checks) return false;
  int corrected = 0;
  if (!rs_.CorrectErrors(symbols, static_cast<int>(info.n), static_cast<int>(info.k), static_cast<int>(erasureCount),
                         erasures, 0, corrected)) {
    return false;
  }
  const unsigned c = corrected > 0 ? static_cast<unsigned>(corrected) : 0;
  // A missing group weighs one, an error two; one below the code's capacity keeps a margin. A group
  // whose bars were all read but give an invalid value is a misread bar: its position helps the
  // correction, but it weighs as an error. Counted as one, a badly damaged string of another
  // symbology (a 37-bar Australia Post with four such groups) was corrected into a short Mailmark.
  if (missingCount > erasureCount) missingCount = erasureCount;
  // The corrected count is taken to include the listed erasures, so only the excess counts as
  // further errors. With 7 checks, two invalid groups and one further error weigh 4 + 2 = 6 and
  // pass; three invalid groups and one further error weigh 8 and fail.
  const unsigned weight = missingCount + 2 * (erasureCount - missingCount) + (c > erasureCount ? 2 * (c - erasureCount) : 0);
  return weight < checks;
}

// Builds one number in a mixed base, most significant symbol first: base 30 below position a and
// base 32 from there up to k, matching the sizes of tables b and a. Symbols 2 and 5 start it as 2
// * 30 + 5 = 65. The check symbols from k on are left out.
bool Mailmark4StateConverter::ConvertToConsolidatedData(BAR_CODE_TYPE type, const std::uint16_t* symbols,
                                                        Array<unsigned, 12>* data) const {
  const TypeInfo& info = kTypes[type];
  ByteNumberClear(data);
  (*data)[0] = symbols[0] & 0xFF;
  for (unsigned i = 1; i < info.k; ++i) {
    if (!ByteNumberMulAdd(data, i < info.a ? 30 : 32, symbols[i])) return false;
  }
  return true;
}

// Peels the fields off the low end, each as the remainder of a division, so the order of the
// divisions is the layout of the number. A remainder is within its range by itself; the last field
// is the quotient left over and needs a limit of its own.
bool Mailmark4StateConverter::ConvertToInternalUserField(BAR_CODE_TYPE type, Array<unsigned, 12>* data,
                                                         InternalUserField* field) const {
  *field = InternalUserField{};
  field->versionId = static_cast<std::uint16_t>(ByteNumberDivide(data, 4));
  if (field->versionId != 0) return false;
  if (type == kType3) {
    // Type 3 holds at most 30^5 32^2 values: D fits 64 bits.
    std::uint64_t d = 0;
    if (ByteNumberToU64(*data, &d) && d >= 3513290349ULL) {
      d -= 3513290349ULL;
      ByteNumberClear(data);
      // The number is kept with its least significant byte in element 0.
      for (unsigned i = 0; i < 8; ++i) (*data)[i] = static_cast<unsigned>((d >> (8 * i)) & 0xFF);
    }
  }
  field->format = static_cast<std::uint16_t>(ByteNumberDivide(data, 5));
  field->mailClass = static_cast<std::uint16_t>(ByteNumberDivide(data, 15));
  std::uint64_t rest = 0;
  switch (type) {
    case kTypeL:
    case kTypeC:
      field->supplyChainId = ByteNumberDivide(data, type == kTypeL ? 1000000 : 100);
      field->itemId = ByteNumberDivide(data, 100000000);
      if (!ByteNumberToU64(*data, &rest) || rest >= kDestinationLimit) return false;
      field->destination = rest;
      return true;
    case kType2:
      field->supplyChainId = ByteNumberDivide(data, 1000000);
      if (!ByteNumberToU64(*data, &rest) || rest >= 100000000) return false;
      field->itemId = static_cast<std::uint32_t>(rest);
      return true;
    case kType3:
      field->flag = static_cast<std::uint16_t>(ByteNumberDivide(data, 2));
      if (!ByteNumberToU64(*data, &rest) || rest >= 16777216) return false;
      field->number24 = static_cast<std::uint32_t>(rest);
      return true;
  }
  return false;
}

namespace {

// Fills from the right with leading zeros, so 42 with a count of 6 gives 000042; digits beyond
// count are dropped.
void Digits(std::uint32_t value, unsigned count, char* out) {
  for (unsigned i = count; i-- > 0;) {
    out[i] = kTableE[value % 10];
    value /= 10;
  }
}

}  // namespace

// The text has fixed places, which ConvertToApplicationString relies on: four single characters
// from 0, supply chain from 4, six letters from 10, item from 16 and destination from 24. Places a
// type does not use hold blanks or filler that is not sent for it. The range test comes first
// because these fields index the character tables.
bool Mailmark4StateConverter::ConvertToExternalUserField(BAR_CODE_TYPE type, const InternalUserField& field,
                                                         ExternalUserField* out) const {
  if (type < kTypeL || type > kType3 || field.flag > 1 || field.format > 14 || field.versionId > 3 ||
      field.mailClass > 14) {
    return false;
  }
  char* t = out->text;
  for (unsigned i = 0; i < sizeof out->text; ++i) t[i] = ' ';
  t[0] = kTableI[field.flag];
  t[1] = kTableE[field.format];
  t[2] = kTableV[field.versionId];
  t[3] = kTableE[field.mailClass];
  if (type == kTypeL || type == kType2) {
    Digits(field.supplyChainId, 6, t + 4);
  } else if (type == kTypeC) {
    Digits(field.supplyChainId, 2, t + 4);
  } else {
    t[4] = '\\';
  }
  // Four bits per letter, highest first: a number24 of 1 gives AAAAAB.
  for (unsigned i = 0; i < 6; ++i) t[10 + i] = kTableLN[(field.number24 >> (4 * (5 - i))) & 15];
  Digits(field.itemId, 8, t + 16);
  if (type == kTypeL || type == kTypeC) return ConvertToExternalUserFieldDPC(field.destination, t + 24);
  return true;
}

bool Mailmark4StateConverter::ConvertToExternalUserFieldDPC(std::uint64_t value, char* out) const {
  if (value == 0) {
    const char international[] = "XY11     ";
    for (unsigned i = 0; i < 9; ++i) out[i] = international[i];
    return true;
  }
  if (value >= kDestinationLimit) return false;
  // Value 1 becomes 0 in the first layout and gives A0A0AA0A with a blank; 5408000001 skips that
  // layout and gives AA00AA0A in the second. Places are filled from the right, so the last letter
  // or digit changes fastest, and a blank uses up nothing of the value.
  std::uint64_t v = value - 1;
  for (const DpcLayout& layout : kLayouts) {
    if (v >= layout.size) {
      v -= layout.size;
      continue;
    }
    for (unsigned p = 9; p-- > 0;) {
      switch (layout.classes[p]) {
        case 'F': out[p] = kTableF[v % 26], v /= 26; break;
        case 'L': out[p] = kTableL[v % 20], v /= 20; break;
        case 'N': out[p] = kTableE[v % 10], v /= 10; break;
        default: out[p] = ' '; break;
      }
    }
    return true;
  }
  return false;
}

// Types L, C and 2 send their parts in text order, 26, 22 and 17 characters with the destination's
// blanks included. Type 3 sends 10 and puts the version before the format.
bool Mailmark4StateConverter::ConvertToApplicationString(BAR_CODE_TYPE type, const ExternalUserField& field,
                                                         DecodedLabel* label) const {
  const char* t = field.text;
  switch (type) {
    case kTypeL: return label->Append(t + 1, 3) && label->Append(t + 4, 6) && label->Append(t + 16, 8) && label->Append(t + 24, 9);
    case kTypeC: return label->Append(t + 1, 3) && label->Append(t + 4, 2) && label->Append(t + 16, 8) && label->Append(t + 24, 9);
    case kType2: return label->Append(t + 1, 3) && label->Append(t + 4, 6) && label->Append(t + 16, 8);
    case kType3:
      return label->Append(t[0]) && label->Append(t[2]) && label->Append(t[1]) && label->Append(t[3]) &&
             label->Append(t + 10, 6);
  }
  return false;
}

}  // namespace DEC2DZarn
