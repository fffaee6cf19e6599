// The classic OCR readings: a line, or a block of two to four lines, read with every enabled font
// of OCR-B, OCR-A, MS Gothic, MS Mincho, E-13B and the dynamic font at once; the best font wins.
// Then the accuracy threshold, the winner's fixed lengths, the filter correction of the character
// corners, the optional suffix and the winner's identifier.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class MultiFontLineReader final : public MultiFontReader {
 public:
  static constexpr std::int32_t defaultCharacterKind = 3;         // ALPHABET_NUMERIC
  static constexpr std::int32_t defaultCharacterKindForE_13b = 5;  // NUMERIC_SIGN
  static constexpr unsigned kLineText = 64;
  static constexpr unsigned kCombined = 64;

  MultiFontLineReader(SharedMemoryDistributor& scratch, const StringReader& reader, const OcrSettings& ocr);
  MultiFontLineReader(const MultiFontLineReader&) = delete;
  MultiFontLineReader& operator=(const MultiFontLineReader&) = delete;

  bool Ready() const { return ready_; }
  unsigned CarvedBytes() const { return carved_; }

  bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool gaussian,
             DecodedLabel& label) const override;
  bool Start(const GrayImage& image, const Array<StringLine, 4>& lines, unsigned lineCount, bool gaussian,
             DecodedLabel& label) const override;

  // Parts, exposed for tests.
  bool CalcFontsStack(bool firstLine, StackInterface<StringReader::FontFormat>& candidates) const;
  bool CalcAnotherFontsStack(unsigned line, StackInterface<StringReader::FontFormat>& candidates) const;
  // The threshold as a correlation (0: none).
  unsigned AccuracyThreshold() const;
  void AddFiltersOffsetRegion(StackInterface<CharacterOptionalData>& characters) const;
  void AddSuffix(const StackInterface<CharacterOptionalData>& characters, DecodedLabel& label) const;
  static void SetSymbologyIdentifier(unsigned font, DecodedLabel& label);
  static bool CombineData(const StackInterface<char>& text, const StackInterface<CharacterOptionalData>& records,
                          StackInterface<char>& data, StackInterface<CharacterOptionalData>& combined);
  // Whether a line's text is one character over and over (six or more, blanks and unread positions aside; four zeros may be printed): a row of a
  // tiled pattern cut into cells reads so, whichever font wins; a printed line hardly does.
  static bool OneCharacterRepeated(const StackInterface<char>& text);

 private:
  // Replaces low-accuracy characters by 0 where the kind admits UNKNOWN; false elsewhere. The text
  // index steps over one blank before the byte it tests.
  bool ApplyThreshold(unsigned threshold, const StringReader::FontFormat& winner,
                      const StackInterface<CharacterOptionalData>& records, StackInterface<char>& text) const;

  const StringReader& reader_;
  const OcrSettings& ocr_;
  bool ready_ = false;
  unsigned carved_ = 0;
  mutable StackInterface<StringReader::FontFormat> candidates_{};
  mutable StackInterface<CharacterOptionalData> characters_{};
  mutable StackInterface<char> lineText_{};
  mutable StackInterface<CharacterOptionalData> combined_{};
};

}  // namespace DEC2DZarn
