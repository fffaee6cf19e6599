// The converters turn the bar states of one postal symbol, in reading order, into its text. A
// 4-state string holds per bar 0 full, 1 ascender, 2 descender, 3 tracker; a 2-state string 1 tall
// and 0 short. Each converter takes one kind of string; the pipeline offers a string to the eight in
// a fixed order and the first that answers nonzero has written the label.
#pragma once

#include "core/containers.h"
#include "core/decoded_label.h"
#include "postal/postal_settings.h"

namespace DEC2DZarn {

enum PostalBarState : char { kFullBar = 0, kAscender = 1, kDescender = 2, kTracker = 3 };

class PostalConverter {
 public:
  explicit PostalConverter(const PostalConverterSettings& settings) : settings_(&settings) {}
  PostalConverter(const PostalConverter&) = delete;
  PostalConverter& operator=(const PostalConverter&) = delete;
  virtual ~PostalConverter() = default;

  // A 2-state string, read from its last bar when reverse is set. The base takes none.
  virtual int Start(bool reverse, const StackInterface<char>& states, DecodedLabel* label);
  // A 4-state string and the same bars turned by 180 degrees; usedRotated tells which was read.
  // The base takes none.
  virtual int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
                    DecodedLabel* label);
  virtual bool IsFourState() const = 0;
  // False for a code with neither check character nor error correction: its reads need a second
  // measurement of the same bars.
  virtual bool DetectsErrors() const { return true; }
  // True for a code whose error correction or long check makes a guessed bar safe to try.
  virtual bool ChecksStrongly() const { return false; }
  // Whether the string this converter took last stands only when a second measurement of the bars
  // gives the same string: always for a code without any check, and for a read that used up the
  // code's error correction.
  virtual bool NeedsSecondMeasurement() const { return !DetectsErrors(); }
  // The symbology's read setting, now.
  virtual bool IsEnabled() const { return settings_->read.Bool(); }

  // Upper and lower half of a 4-state bar; any other value leaves both as they were.
  void SplitTopAndBottom(unsigned state, unsigned* top, unsigned* bottom) const;
  // Comma or hyphen at index (appended when the index is at or past the end); the null character
  // inserts nothing. False when the label is full.
  bool InsertDelimiter(int character, unsigned index, DecodedLabel* label) const;

 protected:
  bool DelimitersOn() const { return settings_->delimiterStyle.Enum() == kDelimiterBetweenData; }
  int Delimiter() const { return settings_->delimiterCharacter.Enum(); }
  bool TransmitCheck() const { return settings_->transmitCheckDigit.Bool(); }
  // Before the last character of the text.
  bool DelimitBeforeLast(DecodedLabel* label) const;

  const PostalConverterSettings* settings_;
};

// The same bars as seen after a 180 degree turn: order reversed, ascenders and descenders exchanged.
// Writes count() bars into out (at least as many places); false when out is too small.
bool RotateFourState(const StackInterface<char>& states, StackInterface<char>* out);

// Bar i of a string walked by it, counted in its own direction.
inline char BarAt(const ArrayIterator<const char>& it, unsigned i) { return it.first[it.step * static_cast<int>(i)]; }

}  // namespace DEC2DZarn
