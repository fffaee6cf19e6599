// The checks an OCR G2 edge-tracer reading must pass and the label made from it: accepted length
// and templates, the bar-code test that turns away rows of bars read as 1, I and l, the label with
// the slot's symbology (59 + slot), and the delivery-slip number with its modulus-7 check digit.
#pragma once

#include "core/containers.h"
#include "core/decoded_label.h"
#include "ocr/character_reading.h"
#include "ocr/document_records.h"
#include "ocr/string_search_records.h"

namespace DEC2DZarn {

class ResultChecks : public StringSearcherRecords {
 public:
  using Reading = StackInterface<CharacterAndRegionAndRange>;

  // Nonzero when the reading is acceptable: length, then the first matching template when the
  // format list is on.
  static int CheckResult(const CharacterReading::LengthChecker& length, bool enableFormatList,
                         const CharacterReading::CharacterLists& formats, const Reading& reading);
  static bool CheckCharacterWidth(const Reading& reading);
  static bool CheckIsBarCode(bool vertical, bool fromOtherPolarity, const Reading& reading);
  // The shapes alone: narrow marks as tall as the line, close together and covering much of their
  // run. Needs no characters, so it also judges a line's regions before they are read.
  static bool LooksLikeBars(bool vertical, bool fromOtherPolarity, const Reading& reading);
  // Whether a reading can be printed text: letters and digits at least as many as the other
  // characters (space excluded), and at least one of them. Marks and symbols alone are what
  // textures and bar edges read as.
  static bool LooksLikeText(char space, const Reading& reading);
  // Whether every '*' and '+' is smaller than the line's letters and digits, as a printed one is:
  // one as tall as they are (5/6 of their mean height or more) is a misread letter or digit.
  static bool MarksFitTheirSize(const Reading& reading);
  // Whether the characters are as wide and as far apart as their shapes: a '(' or ')' under 3/4 of
  // the mean width of the letters and digits, a '-' no wider than they are tall, a '1' or 'I' under
  // 2/3 of its own height and not against a neighbour (a gap under a third of the line's median
  // gap), a digit, E, F, J or L at most 9/10 of its height wide and any other letter but M and W
  // at most 6/5, and none but 1, I and J under 7/20 of it; brackets in pairs, each '(' before its
  // ')'. An E or K read as '(' at a few pixels, an E's stem read apart from its arms, a label's
  // edge read as I, two letters read as one or a bar read as U are not.
  static bool CharactersFitTheirWidth(const Reading& reading);
  // The same three checks on the fast reader's records, their extents taken along and across the
  // line the records' own sides run along (any angle).
  static bool LooksLikeText(char space, const StackInterface<CharacterOptionalData>& records);
  static bool MarksFitTheirSize(const StackInterface<CharacterOptionalData>& records);
  static bool CharactersFitTheirWidth(const StackInterface<CharacterOptionalData>& records);
  // Whether the characters read better turned half round: every cell but the inserted spaces read
  // again turned with the slot's font and its position's allowed characters, the correlations
  // summed against those they were read with. Text upside down still matches glyphs of a rich
  // font a little at every cell. negative: light characters on a dark ground.
  static bool ReadsBetterTurned(const GrayImage& image, bool negative, const DynamicFont& font,
                                const CharacterReading::CharacterLists& allowed, char space, const Reading& reading);
  // The same for the fast reader's records (pixel corners; no spaces among them).
  static bool ReadsBetterTurned(const GrayImage& image, bool negative, const DynamicFont& font,
                                const CharacterReading::CharacterLists& allowed,
                                const StackInterface<CharacterOptionalData>& records);
  // The label of a checked reading: identifier 59 + slot, the characters as data, corners and
  // quality cleared. checked: CheckResult's value; 0 writes nothing.
  static int MakeDecodedLabel(int slot, int checked, const Reading& reading, DecodedLabel& label);
  static bool ExtractDeliverySlipsFormat(StackInterface<char>& data);
  // Whether the line may run on past the frame: where the character before its first (after its
  // last) would stand, one step of the line further, lies partly beyond the search's margin and
  // holds ink as dark as the line's own (as light for negative text). characters: pixel cells in
  // reading order; margin: the pixels of every border the search does not see whole.
  static bool MayRunPastFrame(const GrayImage& image, bool vertical, bool negative, int margin,
                              const StackInterface<CharacterOptionalData>& characters);
  // MayRunPastFrame, and with insideFrame also where that place lies inside the frame and holds at
  // least a character's worth of ink: a line search that stopped short of a neighbour the reader
  // did not see read only part of the line.
  static bool MayRunOn(const GrayImage& image, bool vertical, bool negative, int margin, bool insideFrame,
                       const StackInterface<CharacterOptionalData>& characters);
  // Whether a character's worth of ink stands one step of the line past its first or last
  // character inside the frame, whatever lies above and below it. Text of a few characters stands on
  // paper; two or three bars of a barcode row read as characters have the row's other bars there.
  static bool StandsAmongInk(const GrayImage& image, bool vertical, bool negative, int margin,
                             const StackInterface<CharacterOptionalData>& characters);
  // Whether a character's ink runs on past the line's top or bottom edge: the strip a quarter to a
  // half of its height beyond the cell is half ink or more. A bar of a barcode that the line search
  // cut to the line's height does; a text line has paper there, the next line lying further off.
  static bool StrokesRunOnAcross(bool negative, const GrayImage& image,
                                 const StackInterface<CharacterOptionalData>& characters);

 private:
  static bool InkPastEnds(const GrayImage& image, bool vertical, bool negative, int margin, bool insideFrame,
                          bool groundEnds, const StackInterface<CharacterOptionalData>& characters);
};

}  // namespace DEC2DZarn
