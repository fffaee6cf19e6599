// The two-dimensional component of a GS1 composite symbol, looked for just above its linear part.
#pragma once

#include "core/decoded_label.h"
#include "core/value_types.h"
#include "engine/decoder_interfaces.h"
#include "linear/settings.h"

namespace DEC2DZarn {

// The PDF417 family's line reader: a symbol crossing the given line, read into the label.
class PdfLineReader {
 public:
  virtual bool Start(const GrayImage& image, const LineSegment& line, bool inverted, DecodedLabel& label) = 0;

 protected:
  ~PdfLineReader() = default;
};

class CompositeCodeDecoder : public AbstractCompositeCodeDecoder {
 public:
  enum Mode { k1D2D = 0, k2DOnly = 1, k1DOnly = 2 };

  CompositeCodeDecoder(const CompositeSettings& group, PdfLineReader* reader) : group_(group), reader_(reader) {}
  virtual ~CompositeCodeDecoder() = default;

  // False refuses the read; true keeps the label as it now stands.
  bool Start(const GrayImage& image, DecodedLabel& label) override;

 private:
  bool Search(const GrayImage& image, const DecodedLabel& label, unsigned modules, bool retailParts);
  const CompositeSettings& group_;
  PdfLineReader* reader_;
  DecodedLabel component_;
};

}  // namespace DEC2DZarn
