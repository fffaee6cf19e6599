// Common printed lines: the free OCR line of the data-edit programming (three readings per
// position), the Japanese driving-licence number, the personal number in three groups of four and
// the bracketed street-address code.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class CommonLineTextReader final : public CommonLineReader {
 public:
  static constexpr unsigned kText = 128;
  static constexpr unsigned kTableBytes = 3 * kText;

  CommonLineTextReader(SharedMemoryDistributor& scratch, StringReader& reader, const CommonLineSettings& settings);
  CommonLineTextReader(const CommonLineTextReader&) = delete;
  CommonLineTextReader& operator=(const CommonLineTextReader&) = delete;

  bool Ready() const { return ready_; }

  bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool gaussian,
             DecodedLabel& label) const override;
  bool StartForJapaneseDrivingLicense(const GrayImage& image, const StringLine& line, bool gaussian,
                                      DecodedLabel& label) const override;
  bool StartForJapanesePrivateNumber(const GrayImage& image, const StringLine& a, const StringLine& b,
                                     const StringLine& c, bool gaussian, DecodedLabel& label) const override;
  bool StartForJapaneseStreetAddressCode(const GrayImage& image, const VirtualArray<const StringLine>& lines,
                                         bool gaussian, DecodedLabel& label) const override;

  // Whether free-line cells (3 bytes a position, blanks and edge markers among them) can be text:
  // at least half the positions read by the unrestricted reading, and not three quarters or more
  // of those (three or more) one and the same character, as bars and rings of a texture read.
  static bool FreeLineLooksLikeText(const StackInterface<char>& cells);
  // Whether the read cells of a street-address group are characters, not bars or texture: every
  // digit at least a quarter as wide as it is tall (a 1 or a bracket an eighth), the digits of one
  // height within a fifth, none overlapping the next along the line. The cells are in text order, one for each character of text.
  static bool DigitCellsAreCharacters(bool vertical, const StackInterface<char>& text,
                                      const StackInterface<CharacterOptionalData>& cells);

 private:
  bool Read(const GrayImage& image, const StringLine& line, std::uint32_t font, std::int32_t kind, bool gaussian,
            StackInterface<char>* numeric, StackInterface<char>* alphabet, StackInterface<char>& text,
            LineSegment& segment, StackInterface<CharacterOptionalData>* cells = nullptr) const;

  StringReader& reader_;
  const CommonLineSettings& settings_;
  bool ready_ = false;
  mutable StackInterface<char> main_{}, numeric_{}, alphabet_{};
  // The cells of a street-address group (brackets and at most six digits).
  static constexpr unsigned kGroupCells = 16;
  mutable CharacterOptionalData groupCells_[kGroupCells] = {};
};

}  // namespace DEC2DZarn
