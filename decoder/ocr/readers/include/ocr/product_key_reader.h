// The 25-character product key beside a Code 128 label: five groups of five in the product-key
// font, read in the engine's product-key pass; delivered with '-' between the groups or without.
#pragma once

#include "core/containers.h"
#include "core/decoded_label.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class ProductKeyLineReader final : public ProductKeyReader {
 public:
  static constexpr std::int32_t defaultCharacterKind = 3;  // ALPHABET_NUMERIC
  static constexpr unsigned kRecords = 29;
  static constexpr unsigned kTableBytes = kRecords * sizeof(CharacterOptionalData);

  // json: the JSON switch as it stood when the add-on was built; later changes do not reach it.
  ProductKeyLineReader(SharedMemoryDistributor& scratch, const StringReader& reader, bool json);
  ProductKeyLineReader(const ProductKeyLineReader&) = delete;
  ProductKeyLineReader& operator=(const ProductKeyLineReader&) = delete;

  bool Ready() const { return ready_; }

  bool Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool hyphen, bool gaussian,
             DecodedLabel& label) const override;

 private:
  const StringReader& reader_;
  const bool json_;
  bool ready_ = false;
  mutable StackInterface<CharacterOptionalData> records_{};
};

}  // namespace DEC2DZarn
