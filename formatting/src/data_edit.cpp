/*
 * Runs the data edit memories, each a pattern with an output format, and files the labels that
 * match them. Match records a label in the collector, whose captures are offsets into one shared
 * character pool; when a sub-pattern already holds a label, the positions of the two in the image
 * decide which one keeps the place. Removing a record therefore means closing the gap in the pool
 * and shifting the offsets of the others. DataWitchSettings watches the four settings nodes and
 * loads a memory into the engine only once its pattern and format have both parsed.
 */
#include "formatting/data_edit.h"

#include <cstring>
#include <type_traits>

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace zarn_data_edit {

namespace {

// Widened from the 32-bit corners before any arithmetic, so sums and cross products are formed in
// 64 bits.
struct Point {
  std::int64_t x, y;
};
// A region holds four x values and then the four y values, so corner i is region[i] with region[4
// + i].
Point Corner(std::int32_t const* region, unsigned i) { return Point{region[i], region[4 + i]}; }
Point operator+(Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; }
std::int64_t Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// Where the new label lies against the previous one of the same key: after it, before it, or on it.
enum Order { kAfter, kBefore, kOverlap };

// p is the new label, q the previous one. The signs of c1 and c2 tell on which side of q's two
// long edges p lies; mixed signs mean they overlap that way, and c3 and c4 ask the same along the
// other axis. With q at (0,0) (10,0) (10,10) (0,10) and p the same square moved down by 20, c1 =
// 20 * 60 and c2 = 20 * 20, so p is after. Identical squares give 400 and -400 twice, so kOverlap.
// Regions of all zeros give kAfter.
Order Compare(std::int32_t const* p, std::int32_t const* q) {
  const Point P0 = Corner(p, 0), P1 = Corner(p, 1), P2 = Corner(p, 2), P3 = Corner(p, 3);
  const Point Q0 = Corner(q, 0), Q1 = Corner(q, 1), Q2 = Corner(q, 2), Q3 = Corner(q, 3);
  // Across the reading direction first, then along it.
  const std::int64_t c1 = Cross((Q1 - Q0) + (P2 - P3), (P2 + P3) - (Q0 + Q1));
  const std::int64_t c2 = Cross((Q2 - Q3) + (P1 - P0), (P0 + P1) - (Q2 + Q3));
  if (c1 >= 0 && c2 >= 0) return kAfter;
  if (c1 < 0 && c2 < 0) return kBefore;
  const std::int64_t c3 = Cross((Q0 - Q3) + (P1 - P2), (P1 + P2) - (Q0 + Q3));
  const std::int64_t c4 = Cross((Q1 - Q2) + (P0 - P3), (P0 + P3) - (Q1 + Q2));
  if (c3 >= 0 && c4 >= 0) return kAfter;
  if (c3 < 0 && c4 < 0) return kBefore;
  return kOverlap;
}

// The record's captures of group 0: the output first, then the label's text.
RegexGroup const* GroupZero(CodeRegexData const& r, unsigned which) {
  auto const& captures = r.groups.captures;
  // Recent counts back from the newest, so the walk starts at the highest index to meet the oldest
  // capture first.
  for (unsigned k = captures.Count(); k-- > 0;)
    if (captures.Recent(k).group == 0 && which-- == 0) return &captures.Recent(k);
  return nullptr;
}

void CopyText(char* field, char const* text) {
  // strncpy leaves no terminator when the text fills the field, so the last byte is set by hand.
  std::strncpy(field, text, DataWitch::kTextBytes - 1);
  field[DataWitch::kTextBytes - 1] = 0;
}

}  // namespace

DataWitch::DataWitch() : collector_(pool_) {
  for (unsigned m = 0; m < kMemories; ++m) formats_[m].SetMemory(m + 1);
  pool_.length = 0;
}

void DataWitch::Clear() {
  // The records hold offsets into the pool, so both are emptied together.
  collector_.Clear();
  pool_.length = 0;
}

void DataWitch::Disable(unsigned memory) {
  if (memory >= 1 && memory <= kMemories) enabled_[memory - 1] = false;
}

int DataWitch::SetConfig(unsigned memory, char const* pattern, char const* format) {
  if (memory < 1 || memory > kMemories) return kCapacity;
  const unsigned m = memory - 1;
  // The texts are stored even when parsing fails below; the memory then stays disabled. Parsing
  // uses the full arguments, not these possibly shortened copies.
  CopyText(patternText_[m], pattern);
  CopyText(formatText_[m], format);
  enabled_[m] = false;
  int r = patterns_[m].ConvertFromCString(pattern);
  if (r != kSuccess) return r;
  formats_[m].SetMemory(memory);
  r = formats_[m].ConvertFromCString(format);
  if (r != kSuccess) return r;
  enabled_[m] = true;
  return kSuccess;
}

int DataWitch::Check(char const* pattern, char const* format) {
  // Shared by all calls, so two checks must not overlap. The memories themselves are left alone.
  static DataWitchPattern scratchPattern;
  static DataWitchFormat scratchFormat;
  const int r = scratchPattern.ConvertFromCString(pattern);
  return r != kSuccess ? r : scratchFormat.ConvertFromCString(format);
}

std::string DataWitch::Ed5Reply(unsigned memory) const {
  if (memory < 1 || memory > kMemories) return std::string();
  return std::string(PatternText(memory)) + "\r" + FormatText(memory) + "\r";
}

// Takes out the record that has n newer ones of the same memory and sub-pattern, along with its
// output text. Positions that the caller still holds in follow are shifted like those in the
// records.
bool DataWitch::Delete(unsigned memory, unsigned subPattern, unsigned n, DataWitchString* follow) {
  const int index = collector_.IndexOf(memory, subPattern, n);
  if (index < 0) return false;
  RegexGroup const* output = GroupZero(collector_.At(static_cast<unsigned>(index)), 0);
  if (output == nullptr) return false;
  // Read out before RemoveAt, which copies later records down and so changes what output points
  // to.
  const unsigned cut = output->start, length = static_cast<unsigned>(output->end - output->start);
  collector_.RemoveAt(static_cast<unsigned>(index));
  if (cut + length > pool_.length) return false;
  std::memmove(static_cast<void*>(pool_.chars + cut), pool_.chars + cut + length,
               sizeof(DecodeDataByte) * (pool_.length - cut - length));
  pool_.length -= length;
  // With cut 10 and length 5, position 20 becomes 15, while 12 and 15 become 10; positions up to
  // 10 stay.
  auto lower = [cut, length](auto& position) {
    if (position >= cut + length) position = static_cast<std::remove_reference_t<decltype(position)>>(position - length);
    else if (position > cut) position = static_cast<std::remove_reference_t<decltype(position)>>(cut);
  };
  for (unsigned i = 0; i < collector_.Count(); ++i) {
    CodeRegexData& r = collector_.At(i);
    for (unsigned k = 0; k < r.groups.captures.Count(); ++k) {
      RegexGroup& g = const_cast<RegexGroup&>(r.groups.captures.Recent(k));
      lower(g.start);
      lower(g.end);
    }
    for (unsigned k = 0; k < r.groups.elements.Count(); ++k) {
      auto& e = const_cast<ApplicationIdentifierData&>(r.groups.elements.Recent(k));
      for (auto& f : e.fields) {
        lower(f.start);
        lower(f.end);
      }
    }
  }
  if (follow != nullptr) {
    lower(follow->start);
    lower(follow->read);
    lower(follow->end);
  }
  return true;
}

int DataWitch::Match(unsigned memory, LabelAttributes const& label, DataWitchString& text,
                     zarn_string_library::DataWitchFunctionExecutor& executor) {
  if (!Enabled(memory)) return kNoMatch;
  RegexStateTransitionTable& table = patterns_[memory - 1].Table();
  LabelAttributes attributes = label;
  DataWitchString current = text;
  bool refiling = false;  // filing the previous label again after the new one took its place
  unsigned first = 0;
  // Each further pass starts at a later sub-pattern than the one just matched; the bound ends the
  // loop with kCapacity.
  for (unsigned guard = 0; guard < 2 * RegexStateTransitionTable::kStates; ++guard) {
    // The slot is filled before it counts as filed: a failed match returns without Push.
    CodeRegexData& record = collector_.Next();
    std::memcpy(record.region, attributes.region, sizeof record.region);
    record.value = attributes.value;
    record.code = static_cast<unsigned char>(attributes.code);
    std::memcpy(record.aim, attributes.aim, sizeof record.aim);
    record.memory = memory;
    record.flag = false;
    const unsigned poolEnd = pool_.length;
    const int r = table.Matches(current, record.groups, pool_, record.flag, first, executor, attributes);
    // The new label is already filed by then, so a displaced label that fits no later sub-pattern
    // is dropped and the call still succeeds.
    if (r != kSuccess) return refiling && r == kNoMatch ? kSuccess : r;
    collector_.Push();
    if (!record.flag) return kSuccess;
    const unsigned s = record.groups.subPattern;
    // Number 0 is the record just pushed, so 1 is the label that held this place before.
    CodeRegexData const* previous = collector_.Find(memory, s, 1);
    if (previous == nullptr) return kSuccess;
    switch (Compare(record.region, previous->region)) {
      case kAfter:
        // The new label comes later: file it from the next sub-pattern on.
        pool_.length = poolEnd;
        collector_.PopNewest();
        first = s + 1;
        continue;
      case kBefore: {
        // The new label takes the place; the previous one is filed again from the next sub-pattern.
        RegexGroup const* previousText = GroupZero(*previous, 1);
        if (previousText == nullptr) return kSyntax;
        // Copied out first, since Delete moves the records and previous would no longer point to
        // the same one.
        LabelAttributes moved;
        std::memcpy(moved.region, previous->region, sizeof moved.region);
        moved.value = previous->value;
        moved.code = static_cast<char>(previous->code);
        std::memcpy(moved.aim, previous->aim, sizeof moved.aim);
        DataWitchString movedText{previousText->start, previousText->start, previousText->end};
        if (!Delete(memory, s, 1, &text)) return kSyntax;
        // The moved label's text lies before the cut output, so its positions stay.
        attributes = moved;
        current = movedText;
        first = s + 1;
        refiling = true;
        continue;
      }
      case kOverlap:
        // The same label read again: not filed twice.
        pool_.length = poolEnd;
        collector_.PopNewest();
        return kSuccess;
    }
  }
  return kCapacity;
}

// ---- settings ---------------------------------------------------------------------------------------------

namespace {
using Memory = zarn_configuration::configuration::data_edit_programming::memory4::AbstractHandle;
// m runs from 1 to 4; the four nodes are handled through one common type.
Memory& MemoryNode(unsigned m) {
  auto& d = zarn_configuration::RootAs<zarn_configuration::configuration::Handle>().data_edit_programming;
  Memory* nodes[4] = {&d.memory1, &d.memory2, &d.memory3, &d.memory4};
  return *nodes[m - 1];
}
char patternString[DataWitch::kTextBytes];
char formatString[DataWitch::kTextBytes];
}  // namespace

DataWitchSettings::DataWitchSettings(DataWitch& engine) : engine_(engine) {
  observers_[0].Bind<DataWitchSettings, &DataWitchSettings::Update<1>>(*this);
  observers_[1].Bind<DataWitchSettings, &DataWitchSettings::Update<2>>(*this);
  observers_[2].Bind<DataWitchSettings, &DataWitchSettings::Update<3>>(*this);
  observers_[3].Bind<DataWitchSettings, &DataWitchSettings::Update<4>>(*this);
  // Each observer is attached before the first Apply, which loads the settings as they stand now.
  for (unsigned m = 1; m <= 4; ++m) {
    MemoryNode(m).Push(observers_[m - 1]);
    Apply(m);
  }
}

DataWitchSettings::~DataWitchSettings() {
  // The observers refer to this object, so they leave the nodes before it goes.
  for (unsigned m = 1; m <= 4; ++m) MemoryNode(m).Delete(observers_[m - 1]);
}

bool DataWitchSettings::CopyToCString(unsigned const* characters, unsigned count, unsigned char* out, unsigned size) {
  unsigned n = 0;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned c = characters[i];
    // A code whose upper half is 0x0075 gives two bytes, high one first: 0x00754E2D becomes 4E 2D.
    // Other codes give their low byte only.
    if ((c >> 16) == 0x0075) {
      out[n++] = static_cast<unsigned char>(c >> 8);
      if (n >= size) return false;
    }
    out[n++] = static_cast<unsigned char>(c);
    // Checked after each byte so that one place is left for the terminator: a size of 4 takes
    // three bytes. On false the output is not terminated.
    if (n >= size) return false;
  }
  out[n] = 0;
  return true;
}

bool DataWitchSettings::Apply(unsigned memory) {
  Memory& node = MemoryNode(memory);
  if (!node.enable.Get()) {
    engine_.Disable(memory);
    return true;
  }
  auto const& cut = node.cut_script.Get();
  auto const& paste = node.paste_script.Get();
  // Counts above 512 are cut, so at most 512 codes of either script are read.
  const unsigned cutCount = cut.count < 512 ? cut.count : 512, pasteCount = paste.count < 512 ? paste.count : 512;
  if (!CopyToCString(cut.codes, cutCount, reinterpret_cast<unsigned char*>(patternString), sizeof patternString) ||
      !CopyToCString(paste.codes, pasteCount, reinterpret_cast<unsigned char*>(formatString), sizeof formatString))
    return false;
  // A refused change keeps the memory as the settings that stay describe it.
  if (DataWitch::Check(patternString, formatString) != kSuccess) return false;
  // SetConfig disables the memory before it parses, which is why the texts went through Check
  // first.
  return engine_.SetConfig(memory, patternString, formatString) == kSuccess;
}

}  // namespace zarn_data_edit
