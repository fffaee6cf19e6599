// Royal Mail Mailmark 4-state: no start, stop or check character; groups of three bars carry 5-bit
// symbols, placed into codeword order by a table per barcode type and protected by a Reed-Solomon
// code over GF(32). A string a few bars too long or too short is tried at each plausible shift.
#pragma once

#include <cstdint>

#include "core/reed_solomon.h"
#include "postal/postal_converter.h"

namespace DEC2DZarn {

class Mailmark4StateConverter : public PostalConverter {
 public:
  // 0 barcode L (78 bars), 1 barcode C (66), 2 (51), 3 (36).
  enum BAR_CODE_TYPE : int { kTypeL = 0, kTypeC = 1, kType2 = 2, kType3 = 3 };
  static constexpr unsigned kMaxSymbols = 26;

  struct TypeInfo {
    unsigned bars, minBars, maxBars, n, k, a;
  };
  static const TypeInfo kTypes[4];

  struct InternalUserField {
    std::uint16_t flag;
    std::uint16_t format;
    std::uint16_t versionId;
    std::uint16_t mailClass;
    std::uint32_t supplyChainId;
    std::uint32_t number24;
    std::uint32_t itemId;
    std::uint64_t destination;
  };
  struct ExternalUserField {
    char text[33];
  };

  explicit Mailmark4StateConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }
  bool ChecksStrongly() const override { return true; }

  // The steps of one attempt, each false on failure.
  bool ChooseBarcodeType(unsigned bars, bool* tried, BAR_CODE_TYPE* type, int* firstShift, int* lastShift) const;
  void ConvertToExtenderGroups(int shift, unsigned bars, BAR_CODE_TYPE type, const ArrayIterator<const char>& it,
                               std::uint16_t* groups, bool* missing) const;
  void ConvertToSymbol(BAR_CODE_TYPE type, const std::uint16_t* groups, const bool* missing, std::uint16_t* symbols,
                       unsigned* erasureCount, int* erasures, bool* erased) const;
  void ConvertToCodeWord(BAR_CODE_TYPE type, std::uint16_t* symbols, const bool* erased, unsigned* erasureCount,
                         int* erasures) const;
  // missingCount: the first erasures, those of groups with bars missing from the string.
  bool DecodeRS(BAR_CODE_TYPE type, std::uint16_t* symbols, unsigned erasureCount, int* erasures, unsigned missingCount);
  bool ConvertToConsolidatedData(BAR_CODE_TYPE type, const std::uint16_t* symbols, Array<unsigned, 12>* data) const;
  bool ConvertToInternalUserField(BAR_CODE_TYPE type, Array<unsigned, 12>* data, InternalUserField* field) const;
  bool ConvertToExternalUserField(BAR_CODE_TYPE type, const InternalUserField& field, ExternalUserField* out) const;
  // Destination postcode and delivery point suffix of a destination value, nine characters.
  bool ConvertToExternalUserFieldDPC(std::uint64_t value, char* out) const;
  bool ConvertToApplicationString(BAR_CODE_TYPE type, const ExternalUserField& field, DecodedLabel* label) const;

  // Symbol position of each extender group, per type.
  static const unsigned char kPositions[4][kMaxSymbols];

 private:
  bool Attempt(BAR_CODE_TYPE type, int shift, const ArrayIterator<const char>& it, unsigned bars, DecodedLabel* label);
  int Pass(const StackInterface<char>& states, DecodedLabel* label);

  RSdecodingOfMailmark4State rs_;
};

}  // namespace DEC2DZarn
