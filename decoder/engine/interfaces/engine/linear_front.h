// What the decoder handle needs of the linear front end beyond the code searcher's bar interface.
#pragma once

#include "engine/decoder_interfaces.h"

namespace DEC2DZarn {

class AbstractLinearFrontEnd : public AbstractBarCodeDecoder {
 public:
  // The single-line read of one band, outside the code search.
  virtual int StartSingleLine(const GrayImage& image, const Region& band, unsigned n, DecodedLabel& label) = 0;
  // Forgets the history of agreeing reads (trigger pressed).
  virtual void OnTriggerDown() = 0;
  // The searcher that linear decoders ask for further regions beside one they read.
  virtual void SetCodeSearcher(const AbstractCodeSearcher* searcher) = 0;

 protected:
  ~AbstractLinearFrontEnd() = default;
};

// Per-image state of a decoder that the driver empties before each full search.
class PerImageState {
 public:
  virtual void ResetPerImage() = 0;
  // True once the image's budget of fruitless tries is spent: no candidate of this image can read.
  virtual bool Spent() const { return false; }

 protected:
  ~PerImageState() = default;
};

}  // namespace DEC2DZarn
