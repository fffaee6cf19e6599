// The string reader: walks found lines pixel by pixel, measures each character it enters and
// recognises it with every still-living candidate font at once; the candidate with the highest
// sum of correlations wins. Also reads the lines of an OCR G2 slot with the slot's dynamic font.
// Its tables are carved once from the OCR work area; a call allocates nothing. Not re-entrant.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoder_settings.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "engine/ocr_interfaces.h"
#include "ocr/cell_subroutines.h"
#include "ocr/character_structure.h"
#include "ocr/document_records.h"
#include "ocr/font_list.h"

namespace DEC2DZarn {

// One read character of a candidate.
struct OCRCharacter {
  std::int32_t position;  // the cell's index on its line: the 0/O decision's scale vector
  char character;         // ' ' inserted space, 0 rejected or unread
  std::int32_t size;      // outline length of the cell
  std::int32_t correlation;
};


class StringReader {
 public:
  using Kind = CharacterFont::Kind;
  // A candidate font and its kinds per position (the last repeating).
  struct FontFormat {
    std::uint32_t font;
    VirtualArray<const std::int32_t> kinds;
  };
  static constexpr unsigned kCandidates = 41;
  static constexpr unsigned kCharacters = 128;
  static constexpr unsigned kCells = 128;
  static constexpr unsigned kOcrG2Stack = 40;  // the result stack an OCR G2 reading uses
  enum Status : int { kGoingOn = 0, kFull = 1, kFailed = 2 };

  StringReader(SharedMemoryDistributor& scratch, const OcrSettings& ocr, const OcrG2SlotSettings& slots,
               FontList& fonts);
  StringReader(const StringReader&) = delete;
  StringReader& operator=(const StringReader&) = delete;

  // False when the work area could not hold the tables: every reading then fails.
  bool Ready() const { return ready_; }
  unsigned CarvedBytes() const { return carved_; }
  // Refreshes the dynamic font from its list setting.
  void Initialize() const;

  // The general reading. scaleVectors (may be null): per position the character's vertical scale.
  bool Start(const GrayImage& image, bool positive, bool negative, const VirtualArray<const StringLine>& lines,
             const VirtualArray<const Vector>* scaleVectors, const VirtualArray<const FontFormat>& candidates,
             bool gaussian, StackInterface<char>* numericText, StackInterface<char>* alphabetText,
             StackInterface<CharacterOptionalData>* details, StackInterface<char>& text, LineSegment& readSegment,
             int& winner, bool allowBlanks) const;
  // Lines with candidates: both polarities, the read segment dropped.
  bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines,
             const VirtualArray<const FontFormat>& candidates, bool gaussian,
             StackInterface<CharacterOptionalData>* details, StackInterface<char>& text, int& winner,
             bool allowBlanks) const;

  // The OCR G2 reading of a slot's lines; lastNegative: the polarity of the last character.
  bool StartForOCRG2(const GrayImage& image, const VirtualArray<const StringLine>& lines, int slot, bool gaussian,
                     bool& lastNegative, StackInterface<CharacterOptionalData>* details,
                     StackInterface<char>& text) const;

  // The step of the cell walk: true when a character was met at this pixel.
  bool Start(const GrayImage& image, int x, int y) const;

  // A candidate's results of the last reading (for tests and the readers).
  const StackInterface<OCRCharacter>& Results(unsigned candidate) const { return results_[candidate]; }
  int LineStatus() const { return status_; }
  // Whether the readings that follow are of lines without check digits (CharacterFont::
  // ReadUncheckedLine); off unless a reader turns it on for its lines.
  void ReadUncheckedLine(bool on) const { uncheckedLine_ = on; }
  // Whether the reader's caller settles by its check digits the cells a font reads with an
  // alternative (CharacterFont::ReadWithAlternatives); off unless a reader turns it on. Only a
  // one-candidate reading keeps them: each is a doubt of the last reading, at most kDoubts of them.
  void ReadWithAlternatives(bool on) const { alternatives_ = on; }
  struct Doubt {
    unsigned position;  // in the text of the last reading
    char alternative;
  };
  static constexpr unsigned kDoubts = 4;
  VirtualArray<const Doubt> Doubts() const { return VirtualArray<const Doubt>{doubts_, doubtCount_}; }
  // The font a candidate's index names (null when the add-on does not carry it).
  const CharacterFont* FontOf(unsigned font) const { return fonts_.Font(font); }
  // A slot's dynamic font as the last StartForOCRG2 of that slot filled it.
  const DynamicFont& SlotFont(int slot) const { return fonts_.ReferOCRG2(slot); }

  static bool IsSupportUnknown(const zarn_configuration::string_t<64>& text);

  // The code search's cell measures, shared by the walk's tracer where they serve the image read.
  void ShareMeasures(MeasureMap* map) { measures_ = map; }
  static bool GetSampleSize(const CharacterFont& font, char character, std::int32_t& size);
  // Decides '0' against 'O' among the readings listed by their sizes; copies the results to text.
  bool Judge0OfO(StackInterface<OCRCharacter>& results, StackInterface<OCRCharacter*>& candidates,
                 const VirtualArray<const Vector>& scaleVectors, StackInterface<char>& text) const;

 private:
  struct KindCursor {
    const std::int32_t* first;
    const std::int32_t* last;
    const std::int32_t* current;
  };

  bool StartPart(const GrayImage& image, const StringLine& line) const;
  bool StartPartForOCRG2(const GrayImage& image, const StringLine& line) const;
  // Clips, sets the pitch and direction and walks the line; answers the cells walked or -1.
  int Walk(const GrayImage& image, const StringLine& line) const;
  bool WalkSegment(const GrayImage& image, Point from, Point to) const;
  bool WalkToNext(const GrayImage& image, Point from, Point to, std::int64_t ex, std::int64_t ey) const;
  bool InsertSpace(unsigned read, unsigned missing) const;
  bool CalcBlankElement(const GrayImage& image, const Region& previous, const Region& guess, Region& out) const;
  bool ReadBlock(const GrayImage& image, const Region& region, bool light) const;
  void ReadCell(const GrayImage& image, bool light) const;
  bool RecordCell(const Region& region, bool copy) const;
  void AppendDetails() const;
  int CurrentKind(unsigned candidate) const;
  void Advance(unsigned candidate) const;
  bool Living(unsigned i) const { return ((living_ >> i) & 1u) != 0; }
  void Kill(unsigned i) const { living_ &= ~(std::uint64_t{1} << i); }
  bool PushResult(unsigned i, char c, int size, int correlation) const;
  ThresholdCalculator::PickType PickType() const;
  // The measures a tracer of this pick type placed on the image shares: the code search's, else the
  // walk's own while a line is walked, else none.
  MeasureMap* Measures(const GrayImage& image, ThresholdCalculator::PickType type) const;

  const OcrSettings& ocr_;
  const OcrG2SlotSettings& slots_;
  FontList& fonts_;
  mutable bool uncheckedLine_ = false;
  mutable bool alternatives_ = false;
  mutable Doubt doubts_[kDoubts] = {};
  mutable unsigned doubtCount_ = 0;
  bool ready_ = false;
  unsigned carved_ = 0;

  // Carved tables.
  const CharacterFont** fontOf_ = nullptr;
  KindCursor* cursors_ = nullptr;
  Point* lastCentre_ = nullptr;
  StackInterface<OCRCharacter>* results_ = nullptr;
  StackInterface<OCRCharacter*>* zeroO_ = nullptr;
  mutable StackInterface<Region> cells_{};
  OCRCharacter* characterStorage_ = nullptr;
  OCRCharacter** pointerStorage_ = nullptr;
  Region* cellStorage_ = nullptr;
  // The stack headers live in the shared work area, which others use between calls: laid anew at
  // every reading.
  void LayTables() const;

  // The current call.
  mutable bool positive_ = true, negative_ = false, lastLight_ = false;
  mutable bool ocrG2_ = false;
  mutable int slot_ = 7;
  mutable unsigned g2Read_ = 0;
  mutable std::uint64_t living_ = 0;
  mutable int status_ = kGoingOn;
  mutable unsigned candidateCount_ = 0;
  mutable const VirtualArray<const Vector>* scaleVectors_ = nullptr;
  mutable StackInterface<char>* numericText_ = nullptr;
  mutable StackInterface<char>* alphabetText_ = nullptr;
  mutable StackInterface<CharacterOptionalData>* details_ = nullptr;
  mutable bool gaussian_ = false, allowBlanks_ = false, blockPending_ = false, lineHasBlocks_ = false;
  mutable const Point* centres_ = nullptr;
  mutable unsigned centreCount_ = 0;
  mutable const bool* blockFlags_ = nullptr;
  mutable unsigned blockFlagCount_ = 0;
  mutable unsigned lineCharacters_ = 0;
  mutable Vector pitch_{};                // 1.5 pitches, 1/256 pixel
  mutable std::int32_t cellSize_ = 1;
  mutable std::int32_t dirX_ = 65536, dirY_ = 0;  // unit direction, 16 fraction bits
  mutable bool steep_ = false;
  mutable Rectangle clip_{};
  mutable bool copies_[kCells] = {};      // a cell recorded for a skipped position
  mutable unsigned lineBase_[kCandidates] = {};  // where the current line's characters start in each stack

  // The walk.
  mutable bool walking_ = false;
  mutable bool lineDone_ = false;
  mutable int walkX_ = 0, walkY_ = 0;
  mutable EdgeTracer tracer_{};
  mutable EdgeTracer copy_{};
  MeasureMap* measures_ = nullptr;
  // The walk's own measures for the pick types the shared ones do not serve: live only while a
  // line is walked, and forgotten at the start of each walk.
  mutable MeasureMap ownMeasures_;
  mutable bool ownLive_ = false;
  mutable CharacterStructure structure_;
  mutable CalcMultiBlockStructureSubroutine blocks_;
};

}  // namespace DEC2DZarn
