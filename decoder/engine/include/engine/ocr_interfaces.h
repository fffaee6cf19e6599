// What the code search uses of the OCR line search and the OCR readers. The OCR add-on implements
// these and attaches them to the code searcher; until then the OCR paths do nothing.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class DecodedLabel;
struct EdgeGroup2;

// A found text line or segment of one, in whole pixels. The pointers reach into the tables of the
// searcher that made it and stay valid until its next search.
struct StringLine {
  Point start;                // centre of the first cell, in reading order
  Point end;                  // centre of the last cell
  unsigned characterCount;    // a whole line counts the spaces between its segments here too
  unsigned blockCount;        // positions made by solid block elements
  bool startTouchesLarge;     // the search past the start met an enclosing or oversized outline
  bool endTouchesLarge;
  const Point* centres;
  unsigned centreCount;
  const bool* blockFlags;     // one per centre; a reversed line keeps the forward pointer
  unsigned blockFlagCount;

  // Printed positions of the line: what readers divide the line's length by.
  unsigned Length() const { return characterCount + blockCount; }
};

// Moves the start of every line of the stack and of line back by one character pitch and the end
// forward by one; false, with nothing changed, when the stack is empty. A line of fewer than two
// characters has no pitch and keeps its ends.
bool ExtendStringLines(StackInterface<StringLine>& lines, StringLine& line);

class StringLineSearcher {
 public:
  virtual void Initialize() = 0;
  virtual bool Start(const GrayImage& image, const EdgeGroup2& group, bool verticalRead, bool micr, bool stepIsTwo,
                     unsigned step, unsigned freeLineLength, StackInterface<StringLine>& segments, StringLine& line,
                     StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const = 0;

 protected:
  ~StringLineSearcher() = default;
};

class StringLineSearcherForOCRG2 {
 public:
  virtual void Initialize() = 0;
  virtual bool Start(const GrayImage& image, const EdgeGroup2& group, int slot, bool verticalRead, bool stepIsTwo,
                     unsigned step, StackInterface<StringLine>& lines, StringLine& line,
                     StackInterface<StringLine>& reversedLines, StringLine& reversedLine) const = 0;

 protected:
  ~StringLineSearcherForOCRG2() = default;
};

// The character points and flags of one line of a multi-line block.
struct StringLineForMultiLine {
  Point points[64];
  std::uint8_t flags[64];
  unsigned count;
  StringLine line;
};

// A two- to four-line layout found among the records of one reading direction.
struct MultiLinePattern {
  Array<StringLine, 4> lines;
  unsigned lineCount;
  bool gaussian;
};

class MultiLineLayouts {
 public:
  virtual bool SetRecord(StringLineForMultiLine& record, const StackInterface<StringLine>& segments) const = 0;
  virtual bool SetPattern(const GrayImage& image, const StackInterface<StringLineForMultiLine>& set,
                          unsigned lineCount, bool reversed, bool& zoneFlag, bool& countFlag,
                          MultiLinePattern& pattern) const = 0;

 protected:
  ~MultiLineLayouts() = default;
};

// The OCR G2 string searcher: reads a line seeded at a tracer position.
class StringSearcher {
 public:
  virtual void Initialize() = 0;
  virtual bool Start(int filterNumber, const GrayImage& image, const EdgeTracer& tracer, bool verticalRead,
                     bool filtered, unsigned step, DecodedLabel& label) const = 0;

 protected:
  ~StringSearcher() = default;
};

class PassPortReader {
 public:
  virtual bool Start(const GrayImage& image, const StringLine& line1, const StringLine& line2, unsigned lineLength,
                     bool gaussian, DecodedLabel& label) const = 0;
  virtual bool Start(const GrayImage& image, const StringLine& line1, const StringLine& line2,
                     const StringLine& line3, unsigned lineLength, bool gaussian, DecodedLabel& label) const = 0;

 protected:
  ~PassPortReader() = default;
};

// The payment-slip reader (ShunoDaikoReader) as the code search sees it: a band of two lines whose
// character counts differ.
class TwoLineBandReader {
 public:
  virtual bool Start(const GrayImage& image, const StringLine& line1, const StringLine& line2, bool gaussian,
                     DecodedLabel& label) const = 0;

 protected:
  ~TwoLineBandReader() = default;
};

class MultiFontReader {
 public:
  virtual bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool longLine,
                     DecodedLabel& label) const = 0;
  virtual bool Start(const GrayImage& image, const Array<StringLine, 4>& lines, unsigned lineCount, bool gaussian,
                     DecodedLabel& label) const = 0;

 protected:
  ~MultiFontReader() = default;
};

class ISBNReader {
 public:
  virtual bool Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool longLine,
                     DecodedLabel& label) const = 0;
  virtual bool StartForJPN(const GrayImage& image, const StackInterface<StringLine>& segments, bool longLine,
                           DecodedLabel& label) const = 0;

 protected:
  ~ISBNReader() = default;
};

class ProductKeyReader {
 public:
  virtual bool Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool showHyphen,
                     bool longLine, DecodedLabel& label) const = 0;

 protected:
  ~ProductKeyReader() = default;
};

class CommonLineReader {
 public:
  virtual bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool longLine,
                     DecodedLabel& label) const = 0;
  virtual bool StartForJapaneseDrivingLicense(const GrayImage& image, const StringLine& line, bool longLine,
                                              DecodedLabel& label) const = 0;
  virtual bool StartForJapanesePrivateNumber(const GrayImage& image, const StringLine& a, const StringLine& b,
                                             const StringLine& c, bool longLine, DecodedLabel& label) const = 0;
  virtual bool StartForJapaneseStreetAddressCode(const GrayImage& image, const VirtualArray<const StringLine>& lines,
                                                 bool longLine, DecodedLabel& label) const = 0;

 protected:
  ~CommonLineReader() = default;
};

class FastOCRG2Reader {
 public:
  virtual bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool verticalRead, int slot,
                     bool longLine, DecodedLabel& label) const = 0;

 protected:
  ~FastOCRG2Reader() = default;
};

}  // namespace DEC2DZarn
