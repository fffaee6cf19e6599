// GS1 application identifiers: the identifier table as a digit trie, the readers of an identifier
// pattern in a data-edit sentence and of an element in decoded data, the element's formatted
// output, and the recognition of data-edit function names.
#pragma once

#include <cstdint>

#include "formatting/decode_data_byte.h"

class AiTable {
 public:
  // Field formats; bit 3 marks a fixed length.
  enum Format : std::uint8_t {
    kNone = 0,
    kDigits = 1,
    kCharacters = 2,
    kDecimal = 3,
    kOddLength = 4,
    kPointDigit = 7,
    kFixedDigits = 9,
    kFixedCharacters = 10,
    kFixedDecimal = 11,
    kDate = 12,
  };

  // Empty (all zero), a link to the table of the next digit (first word all ones), or a leaf: the
  // formats of up to four fields, then their lengths.
  class AiTableElement {
   public:
    AiTableElement() : bytes_{} {}
    static AiTableElement Link(std::uint32_t table);
    static AiTableElement Leaf(std::uint8_t f0, std::uint8_t l0, std::uint8_t f1 = 0, std::uint8_t l1 = 0,
                               std::uint8_t f2 = 0, std::uint8_t l2 = 0, std::uint8_t f3 = 0, std::uint8_t l3 = 0);
    std::uint32_t GetType() const;
    AiTableElement const* GetNextTable() const;
    std::uint32_t LinkIndex() const;
    std::uint8_t GetFormat(unsigned i) const { return i < 4 ? bytes_[i] : 8; }
    std::uint8_t GetLength(unsigned i) const { return i < 4 ? bytes_[4 + i] : 0; }

   private:
    std::uint8_t bytes_[8];
  };
  static constexpr std::uint32_t kLink = 0xFFFFFFFFu;
  static constexpr unsigned kTables = 128;

  // The first-digit table; built on first use, constant after.
  static AiTableElement const* table();
  // The leaf of the identifier whose digits start at p (non-digits end it); null for none.
  static AiTableElement const* Lookup(char const* digits);
};

bool IsGS1Character(std::uint32_t c);

// An identifier pattern of a sentence: up to four characters; "D" or "L" matches any character.
struct ApplicationIdentifier {
  char id[4] = {};
  bool Read(DecodeDataByte const* p, DecodeDataByte const** next);
  bool Empty() const { return id[0] == 0; }
};

// An identifier as read from data: its characters, its leaf and the number of decimals.
struct ApplicationFormat {
  char id[4] = {};
  AiTable::AiTableElement const* element = nullptr;
  std::uint32_t decimals = 0;
  bool Read(DecodeDataByte const* p, DecodeDataByte const** next);
};

// Text read element by element: terminated characters and a read position.
struct AiText {
  DecodeDataByte const* chars;
  unsigned length;
  unsigned position;
};

// Receives formatted output; false when full.
class AiWriter {
 public:
  virtual bool Put(DecodeDataByte c) = 0;

 protected:
  ~AiWriter() = default;
};

struct ApplicationIdentifierData {
  struct Field {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
  };
  ApplicationFormat format;
  Field fields[4];

  bool Read(AiText& text, ApplicationIdentifier const& pattern);
  bool Exist(unsigned field) const;
  // 0 done, 2 the writer is full or the field does not exist.
  int OutputFormattedAiData(AiWriter& writer, unsigned field, DecodeDataByte const* pool, unsigned char format) const;

 private:
  int OutputField(AiWriter& writer, unsigned index, DecodeDataByte const* pool, unsigned char format) const;
  int FieldIndex(unsigned field) const;
};
