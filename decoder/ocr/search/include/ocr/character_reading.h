// Reading the character regions of one polarity with an OCR G2 slot's dynamic font: adjacent
// regions composed into cells, unread regions halved, optional smart reading that picks the best
// run of characters under the per-position sets, lengths, templates and a size check, and spaces
// at wide gaps. The result is a stack of read cells in reading order.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoder_settings.h"
#include "core/value_types.h"
#include "ocr/cell_subroutines.h"
#include "ocr/character_regions.h"
#include "ocr/dynamic_font.h"
#include "ocr/string_search_records.h"
#include "settings/values.h"

namespace DEC2DZarn {

class CharacterReading : public StringSearcherRecords {
 public:
  using Tables = StringSearchTables<CharacterAndCorrelation>;
  using CharacterList = zarn_configuration::string_t<64>;
  using CharacterLists = zarn_configuration::Array<zarn_configuration::string_t<64>, 64>;
  using Result = StackInterface<CharacterAndRegionAndRange>;
  using Points = StackInterface<PointAndEdgePatternAndCoord>;
  using Regions = StackInterface<RegionAndRange>;

  // The accepted lengths of a slot's /fixed_length record.
  struct LengthChecker {
    std::uint32_t count;
    std::uint16_t fix[16];
    std::uint16_t min;
    std::uint16_t max;
    bool Accepts(unsigned n) const;
  };

  // Everything of a slot the reading uses besides the image, the line and the regions.
  struct SlotReading {
    bool small;
    int minChar;
    bool insertSpace;
    int spaceDistance;  // 1/256 pixel
    char spaceCharacter;
    char unknownCharacter;
    bool smart;
    LengthChecker length;
    bool enableFormatList;
    const CharacterLists* formatList;
    const CharacterLists* characterList;
    int maxWidth;
  };

  explicit CharacterReading(Tables& tables) : t_(tables) {}

  bool ReadCharacters(const GrayImage& image, int seedPos, bool reverse, bool vertical, bool negative,
                      const Line& line, int h, const SlotReading& slot, const Points& points, Regions& regions,
                      const DynamicFont& font, const Point& seedCell, Result& result) const;
  bool SmartRead(const GrayImage& image, bool negative, int h, const SlotReading& slot, const DynamicFont& font,
                 int seedPos, Result& result) const;

  // A space, then every distinct character of the lists in order of first appearance; at most 64.
  static bool CalcCompositeCharacterList(const CharacterLists& lists, CharacterList& out);
  static bool IsSupportUnknown(const CharacterList& set);
  static bool CheckFormatPart(const CharacterList& format, const Result& characters);
  static int CheckFormat(const CharacterLists& formats, const Result& characters);
  static bool CheckSize(Result& characters);
  // The allowed set of a text position: entry j, the last entry beyond the list.
  static const CharacterList& EntryAt(const CharacterLists& lists, unsigned j);

 private:
  Tables& t_;
};

}  // namespace DEC2DZarn
