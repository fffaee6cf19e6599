// The interfaces through which the code search offers candidates to the symbology decoders. Each
// decoder library implements one of them; the decoder handle wires the objects to the code searcher.
// Header-only, so decoder libraries can implement them without linking the engine.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class DecodedLabel;
struct Dot;

// Linear symbols inside a region. status after a call without label: 1 = a symbol was seen but not
// decoded.
class AbstractBarCodeDecoder {
 public:
  virtual int Start(const GrayImage& image, const Region& region, unsigned n, DecodedLabel& label) = 0;
  int status = 0;
  // Whether a field whose lines come out weak may be read again with averaged lines, the dearest
  // part of a decode; set before each call.
  bool averagedLines = true;
  // Whether the lines go to the GS1 DataBar decoder alone (its characters gathered over the lines),
  // every other decoder having had the rows on their own; set before each call.
  bool dataBarOnly = false;
  // Whether characters that no single line read whole are voted across the lines; set before each call.
  bool lineVote = true;
  // Whether the field goes to the postal decoder alone (one no linear symbol can be); set before each call.
  bool postalOnly = false;
  // Set by each call: whether it read averaged lines.
  bool averagedPass = false;
  // The line elements the decoder's lines have handed to the symbol decoders so far (a running count
  // that wraps): a decode's work, the difference across its call.
  virtual std::uint32_t Elements() const { return 0; }
  // The cheap check before a decode the frame's budgets would refuse or cut short: whether one of a few
  // lines through the field's middle reads whole, start to stop with its check (with finders, also
  // whether they show a DataBar finder with a character beside it).
  virtual bool ShowsSymbol(const GrayImage&, const Region&, bool /*finders*/) { return false; }
  // Set by each call: whether a plain line of the field read (the decode then went on in full whatever
  // the switches above asked).
  bool shown = false;

 protected:
  ~AbstractBarCodeDecoder() = default;
};

// Stacked symbols inside a region; input is handed to the decoder before each call.
class AbstractStackCodeDecoder {
 public:
  virtual int Start(const GrayImage& image, const Region& region, DecodedLabel& label) = 0;
  int status = 0;
  int input = 0;

 protected:
  ~AbstractStackCodeDecoder() = default;
};

// The legacy matrix engine, read along a horizontal scan line.
class AbstractMatrixCodeDecoder {
 public:
  virtual void OnNewImage(const GrayImage& image) = 0;
  virtual bool Start(const GrayImage& image, const LineSegment& scanLine, DecodedLabel& label) = 0;
  // True once the image's budget of fruitless tries is spent: no line of this image can read.
  virtual bool Spent() const { return false; }
  int status = 0;

 protected:
  ~AbstractMatrixCodeDecoder() = default;
};

// Symbols found by an L-shaped finder: the second side comes first.
class AbstractLPatternDecoder {
 public:
  virtual bool Start(const GrayImage& image, const LineSegment& second, const LineSegment& first, bool flag,
                     DecodedLabel& label) = 0;
  virtual bool CanPreCheckCentralReading() const = 0;

 protected:
  ~AbstractLPatternDecoder() = default;
};

// Symbols inside a squarish region.
class AbstractRegionDecoder {
 public:
  virtual bool Start(const GrayImage& image, const Region& region, DecodedLabel& label) = 0;
  virtual bool CanPreCheckCentralReading() const = 0;

 protected:
  ~AbstractRegionDecoder() = default;
};

// Completes a label whose symbol carries a composite component. False: the component could not be
// read and the label must be withheld.
class AbstractCompositeCodeDecoder {
 public:
  virtual bool Start(const GrayImage& image, DecodedLabel& label) = 0;

 protected:
  ~AbstractCompositeCodeDecoder() = default;
};

// Dot symbols seeded by one dot candidate.
class AbstractDotDecoder {
 public:
  virtual bool Start(const GrayImage& image, const Dot& dot, DecodedLabel& label) = 0;
  // False for a slot that reads no dot at all: the search then spares the dot test.
  virtual bool Reads() const { return true; }

 protected:
  ~AbstractDotDecoder() = default;
};

// Height-modulated postal symbols, offered before the stacked and the linear decoder.
class PostalDecoder {
 public:
  virtual int EntryAsStackCode(const GrayImage& image, const Region& region, DecodedLabel& label) = 0;
  virtual int EntryAsBarCode(const GrayImage& image, const Region& region, DecodedLabel& label) = 0;
  // A new image: its count of fruitless work starts afresh.
  virtual void NewImage() {}

 protected:
  ~PostalDecoder() = default;
};

// What the linear decoders call back into: further bar-code regions beside a region they read.
class AbstractCodeSearcher {
 public:
  virtual bool Start(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const = 0;
  // The same search, leaving the regions it finds unmarked as searched: for searches a decoder makes
  // on its own account, whose regions the code search must still reach from its own seeds when the
  // decoder ends with no label.
  virtual bool StartUnmarked(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const = 0;

 protected:
  ~AbstractCodeSearcher() = default;
};

}  // namespace DEC2DZarn
