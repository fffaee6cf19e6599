// The postal decoder stands in front of the stacked and the linear decoder: the code search sees one
// decoder of each kind, and each offers the candidate to the postal decoder first.
#pragma once

#include "engine/decoder_interfaces.h"

namespace DEC2DZarn {

class StackAndPostalCodeDecoder : public AbstractStackCodeDecoder {
 public:
  explicit StackAndPostalCodeDecoder(AbstractStackCodeDecoder& wrapped) : postal(nullptr), wrapped(&wrapped) {}
  int Start(const GrayImage& image, const Region& region, DecodedLabel& label) override;

  PostalDecoder* postal;
  AbstractStackCodeDecoder* wrapped;
};

class BarAndPostalCodeDecoder : public AbstractBarCodeDecoder {
 public:
  explicit BarAndPostalCodeDecoder(AbstractBarCodeDecoder& wrapped) : wrapped(&wrapped), postal(nullptr) {}
  int Start(const GrayImage& image, const Region& region, unsigned n, DecodedLabel& label) override;
  std::uint32_t Elements() const override { return wrapped->Elements(); }
  bool ShowsSymbol(const GrayImage& image, const Region& region, bool finders) override {
    return wrapped->ShowsSymbol(image, region, finders);
  }

  AbstractBarCodeDecoder* wrapped;
  PostalDecoder* postal;
};

}  // namespace DEC2DZarn
