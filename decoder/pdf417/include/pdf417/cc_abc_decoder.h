// The data of a GS1 composite component (CC-A, CC-B, CC-C): a bit stream of encodation-method
// flags and the general-purpose field, written out as element strings (AIs as digits, FNC1 as GS).
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/gs1_elements.h"

namespace DEC2DZarn {

class BitStream {
 public:
  BitStream(const char* bytes, unsigned const& bitCount) : position(0), length(bitCount), bytes(bytes) {}
  bool FlushABit(unsigned& bit);
  bool FlushBitStream(unsigned n, unsigned& value);
  bool AtEnd() const { return position >= length; }

  unsigned position;
  unsigned length;
  const char* bytes;
};

class CC_ABC_Decoder {
 public:
  enum COMPACTION_MODE : unsigned { ALPHANUMERIC = 0, NUMERIC = 1, ALPHA = 2, ISO646 = 3, END = 4 };

  // Empties text and decodes bitCount bits of bytes (clipped to byteCount bytes). Nonzero on success:
  // GS1 element strings, or nothing.
  int DecodeCC_ABC(const char* bytes, unsigned byteCount, unsigned bitCount, StackInterface<char>& text);

  static const char convertTableForAlphaNumeric[6];
  static const char convertTableForISO[22];
  static const char convertTableForAI90[17];

 private:
  Gs1Elements Decode(const char* bytes, unsigned byteCount, unsigned bitCount, StackInterface<char>& text);
  bool DecodeGeneralCompaction(BitStream& bits, COMPACTION_MODE start, StackInterface<char>& text);
  bool DecodeNumericCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text);
  bool DecodeAlphaNumericCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text);
  bool DecodeAlphaCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text);
  bool DecodeISOCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text);
  bool DecodeAI10Compaction(BitStream& bits, StackInterface<char>& text);
  bool DecodeAI90Compaction(BitStream& bits, StackInterface<char>& text);
  static bool ConvertValueToString(unsigned value, StackInterface<char>& text);

  bool skipLatch_ = false;   // read a latch to numeric right after an FNC1 as nothing
  bool latchSeen_ = false;   // such a latch was met
};

}  // namespace DEC2DZarn
