// The decoded label every decoder fills, and the symbology identifiers that turn a symbology
// number (core/symbologies.h) and its modifier bits into the AIM identifier ("]" letter digit) and
// the one-character code ID.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/memory.h"
#include "core/symbologies.h"
#include "core/value_types.h"

// The application receives a pointer to this member of the label.
struct tagStructuredAppend {
  std::int32_t present;
  std::int32_t id;
  std::int32_t total;
  std::int32_t position;
};

namespace DEC2DZarn {

// Reading quality of a label; ratio in 16.16 fixed point, angle in 1/512 turn (low byte).
struct RateForTuningResult {
  bool valid;
  std::int32_t rate;
  std::int32_t ratio;
  signed char angle;
  std::uint32_t overlapCount;
};

class SymbologyIdentifier {
 public:
  tagSymbology symbology;
  unsigned modifier;  // bits 0-15

  explicit SymbologyIdentifier(tagSymbology symbology = SYMBOLOGY_NONE, unsigned modifier = 0)
      : symbology(symbology), modifier(modifier) {}
  SymbologyIdentifier(const SymbologyIdentifier&) = default;
  SymbologyIdentifier& operator=(const SymbologyIdentifier&) = default;
  virtual ~SymbologyIdentifier() = default;

  // 1 when the whole identifier and its terminating zero were written. The default writes "]X0"
  // through StringCopy, so a short buffer receives an unterminated prefix.
  virtual int GetAIMIdentifier(char* buffer, unsigned length) const {
    return Memory::StringCopy(buffer, length, "]X0") ? 1 : 0;
  }
  // The one-character code ID; 0 means none.
  virtual char GetZarnIdentifier() const { return 0; }

 protected:
  bool Bit(unsigned n) const { return Memory::GetBit(modifier, n) != 0; }
  // The frame of every concrete override: nothing below four bytes, else "]", letter, digit, 0.
  static int Aim(char* buffer, unsigned length, char letter, char digit) {
    if (length < 4) return 0;
    buffer[0] = ']';
    buffer[1] = letter;
    buffer[2] = digit;
    buffer[3] = '\0';
    return 1;
  }
};

// The stored form: keeps the texts worked out by the concrete class it was made from.
class CommonSymbologyIdentifier : public SymbologyIdentifier {
 public:
  char aim[7];
  char codeId;

  CommonSymbologyIdentifier() : CommonSymbologyIdentifier(SYMBOLOGY_NONE) {}
  explicit CommonSymbologyIdentifier(tagSymbology symbology) : SymbologyIdentifier(symbology, 0), aim{']', 'X', '0'}, codeId(0) {}
  CommonSymbologyIdentifier(const SymbologyIdentifier& source)  // NOLINT: the one place a class's rules run
      : SymbologyIdentifier(source.symbology, source.modifier), aim{}, codeId(source.GetZarnIdentifier()) {
    source.GetAIMIdentifier(aim, sizeof aim);
  }
  CommonSymbologyIdentifier(const CommonSymbologyIdentifier& other) = default;
  CommonSymbologyIdentifier& operator=(const CommonSymbologyIdentifier& other) = default;

  // Copies the stored text up to its zero, at most length bytes (at most the seven stored).
  int GetAIMIdentifier(char* buffer, unsigned length) const override {
    const unsigned limit = length < 8 ? length : 7;
    for (unsigned i = 0; i < limit; ++i) {
      buffer[i] = aim[i];
      if (aim[i] == '\0') return 1;
    }
    return 0;
  }
  char GetZarnIdentifier() const override { return codeId; }
};

// Classes that keep the default AIM identifier and differ only in their code ID; Number keeps
// the classes of symbologies that share a code ID apart.
template <char Id, int Number = 0>
class CodeIdOnly : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  char GetZarnIdentifier() const override { return Id; }
};

// Classes with one fixed AIM identifier and code ID.
template <char Letter, char Digit, char Id>
class FixedIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
  int GetAIMIdentifier(char* buffer, unsigned length) const override { return Aim(buffer, length, Letter, Digit); }
  char GetZarnIdentifier() const override { return Id; }
};

class MenuCodeIdentifier : public SymbologyIdentifier {
 public:
  using SymbologyIdentifier::SymbologyIdentifier;
};

// One class per AIM identifier rule, written from the symbology table.
#include "core/symbology_identifiers.h"  // NOLINT: inside the namespace on purpose

// Same AIM text as the default, written by its own slot through StringCopy.
class TriOpticIdentifier : public CodeIdOnly<'V'> {
 public:
  using CodeIdOnly<'V'>::CodeIdOnly;
};

// The stored identifier of a label of this number and modifier, made by the class the symbology table
// names for the number; a number without a class gets the empty identifier ("]X0", no code ID).
CommonSymbologyIdentifier IdentifierOf(tagSymbology symbology, unsigned modifier);

// The result record. dataStack always points into this label's own data, also after a copy.
class DecodedLabel {
 public:
  static constexpr unsigned kDataCapacity = 8192;

  CommonSymbologyIdentifier identifier;
  char data[kDataCapacity];
  StackInterface<char> dataStack;
  Region region;
  tagStructuredAppend structuredAppend;
  RateForTuningResult tuningResult;
  std::int32_t moduleCount;
  std::int32_t reserved;
  bool negative;

  DecodedLabel() : identifier(), data{}, dataStack(StackInterface<char>::Over(data, kDataCapacity)) { Reset(); }
  DecodedLabel(const DecodedLabel& other) : DecodedLabel() { *this = other; }
  DecodedLabel& operator=(const DecodedLabel& other);

  // Empties the label: symbology 0, "]X0", no data, zero corners and words, quality not valid.
  void Reset();
  // Stores the texts that the concrete class works out.
  void SetIdentifier(const SymbologyIdentifier& source) { identifier = CommonSymbologyIdentifier(source); }
  // The same through the table's class for the number.
  void SetIdentifier(tagSymbology symbology, unsigned modifier = 0) { identifier = IdentifierOf(symbology, modifier); }

  unsigned DataLength() const { return dataStack.Count(); }
  // Bounded appends: bytes beyond the capacity are refused whole, the data left as it was; a
  // refused append must fail the decoder's conversion, so no truncated label is reported.
  bool Append(const char* bytes, unsigned length);
  bool Append(char byte) { return dataStack.Push(byte); }
};

}  // namespace DEC2DZarn
