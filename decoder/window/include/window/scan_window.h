// The window a linear decoder lays over a scan line: N consecutive scan elements with their level
// statistics and noise weights, the editing that removes noise elements and stretches the window
// to one character, and the quiet-zone tests. Forward forms walk the line in the iterator's
// direction; the "Reverce" forms walk it the other way with the elements still in line order.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/scan_subroutine.h"

namespace DEC2DZarn {

// One element held in a window: the scan element plus its noise weight in that window.
struct PartialScanElement {
  bool bright;
  std::int32_t level;
  std::int32_t begin;
  std::int32_t end;
  std::int32_t length;
  std::int32_t weight;

  std::int32_t Width() const { return end - begin; }
};

// One recognised character.
struct BarSymbol {
  std::uint32_t value;
  std::int32_t begin;
  std::int32_t end;
  std::uint32_t moduleWidth;
  std::uint32_t contrast;
  std::uint8_t flag;
};

class CommonPartialScanData {
 public:
  static constexpr int kMaxElements = 32;
  using LineIterator = ArrayIterator<const ScanElement>;


  bool Set(const LineIterator& line);
  bool ReverceSet(const LineIterator& line);
  // Set(line) in two steps, for a start window that is mostly refused by its quiet zone: SetLevels
  // fills the elements (their weights zero) and level statistics (all the quiet-zone tests and
  // widths read); SetWeights, called after a true SetLevels before the window is moved or edited,
  // adds the noise weights.
  bool SetLevels(const LineIterator& line);
  void SetWeights();
  // The first acceptable window of the given starting colour at or after a line position.
  bool Set(const LineIterator& line, bool isWhite, int position, unsigned expectedContrast, unsigned minWidth,
           unsigned maxWidth, unsigned searchRange);
  bool ForceSet(const LineIterator& line, bool isWhite, int position, unsigned expectedContrast, int targetEnd);
  // Backwards: the first acceptable window that ends before a line position, read from its end.
  bool ReverceSet(const LineIterator& line, bool isWhite, int position, unsigned expectedContrast, unsigned minWidth,
                  unsigned maxWidth);

  bool SetNextRunLengthData(unsigned minWidth, unsigned maxWidth);
  bool ReverceSetNextRunLengthData(unsigned minWidth, unsigned maxWidth);
  bool SetNextRunLengthData(const CommonPartialScanData& other, unsigned minWidth, unsigned maxWidth);
  bool ReverceSetNextRunLengthData(const CommonPartialScanData& other, unsigned minWidth, unsigned maxWidth);
  bool SetOverlappedRunLengthData(unsigned kept, unsigned minWidth, unsigned maxWidth);
  bool SetOverlappedRunLengthDataPart(unsigned kept, unsigned minWidth, unsigned maxWidth, unsigned expectedContrast,
                                      int previousLevel);
  bool ReverceSetOverlappedRunLengthDataPart(unsigned kept, unsigned minWidth, unsigned maxWidth,
                                             unsigned expectedContrast, int previousLevel);
  bool Set(const CommonPartialScanData& other, unsigned kept, unsigned minWidth, unsigned maxWidth);
  bool ReverceSet(const CommonPartialScanData& other, unsigned kept, unsigned minWidth, unsigned maxWidth);
  bool SetNextCharRunLengthData(unsigned minWidth, unsigned maxWidth);
  bool ReverceSetNextCharRunLengthData(unsigned minWidth, unsigned maxWidth);
  bool SetNextCharRunLengthData(const CommonPartialScanData& other, unsigned minWidth, unsigned maxWidth);
  bool ReverceSetNextCharRunLengthData(const CommonPartialScanData& other, unsigned minWidth, unsigned maxWidth);
  bool SetNextCharRunLengthDataFromPrev(bool skipOne, bool otherColour, unsigned position, unsigned minWidth,
                                        unsigned maxWidth);

  // Whether DeleteNoise would be refused whichever element the weights pick: every element it may
  // remove (the second to the last, or the one after the window) stands too far from the other
  // colour. Reads the level statistics only, so it may be asked after SetLevels; a chain of
  // deletions known to end with its first window needs no weights where that window reads nothing.
  bool DeletionRefused() const;

  bool Delete(int index, bool force);
  bool ReverceDelete(int index, bool force);
  bool DeleteNoise();
  bool ReverceDeleteNoise();
  bool ForceDeleteNoise();
  bool ReverceForceDeleteNoise();
  bool AdjustmentWidth(unsigned minWidth, unsigned maxWidth);
  bool ReverceAdjustmentWidth(unsigned minWidth, unsigned maxWidth);
  bool ForceAdjustmentWidth(int targetEnd);
  bool ReverceForceAdjustmentWidth(int targetBegin);

  // Quiet-zone tests for dark-on-light (CheckMargin) and light-on-dark (CheckBlackMargin) symbols.
  bool CheckMargin(unsigned length, bool after, bool innerLevels, unsigned skip) const;
  bool CheckBlackMargin(unsigned length, bool after, bool innerLevels, unsigned skip) const;

  // Blur correction of the element edges.
  void Correct();
  // The elements Correct would leave, written to out (room for count of them; out may be elements);
  // the window's other fields are not copied.
  void CorrectInto(PartialScanElement* out) const;
  unsigned GetMinWidth() const;
  // elements[N-1].end - elements[0].begin.
  std::int32_t Width() const { return count > 0 ? elements[count - 1].end - elements[0].begin : 0; }

  PartialScanElement* elements = nullptr;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t mode = 0;
  std::uint32_t contrast = 0;
  std::int32_t maxWhite = 0;
  std::int32_t minBlack = 0;
  std::int32_t highLevel = 0;
  std::int32_t lowLevel = 0;
  std::int32_t maxBlack = 0;
  std::int32_t minWhite = 0;
  std::int32_t weakestBlackWeight = 0;
  std::int32_t weakestWhiteWeight = 0;
  std::int32_t weakestBlackIndex = 0;
  std::int32_t weakestWhiteIndex = 0;
  std::int32_t deletedBlackWeight = 0;
  std::int32_t deletedWhiteWeight = 0;
  bool preferWhite = false;
  std::int32_t previousLevel = 0;
  LineIterator iterator{};

 protected:
  CommonPartialScanData(PartialScanElement* storage, int n, int windowMode)
      : elements(storage), count(n), capacity(n), mode(windowMode) {}
  // Copies every field but the element pointer, and the elements themselves.
  void CopyFrom(const CommonPartialScanData& other);

 private:
  struct Snapshot;
  struct LevelRange;
  void Save(Snapshot& s) const;
  void Restore(const Snapshot& s);
  bool Magnitude(int previousLevel, bool reverse, bool weights = true);
  bool Settle(LevelRange& range, int previousLevel, bool reverse, bool weights);
  void Weights(bool reverse);
  bool Fill(const LineIterator& line, bool reverse, bool weights = true);
  bool FillFrom(bool reverse, int previousLevel, bool weights = true);
  bool DeleteDirected(int index, bool force, bool reverse);
  template <bool kReverse>
  bool DeleteAs(int index, bool force);
  template <bool kReverse>
  bool ShiftAfterDeletion(int v, bool removedBright, std::int32_t removedLevel, std::int32_t removedWidth);
  bool DeleteNoiseDirected(bool reverse, bool once);
  bool AdjustWidthDirected(unsigned minWidth, unsigned maxWidth, bool reverse);
  bool ForceAdjustWidthDirected(int target, bool reverse);
  bool NextCharDirected(const CommonPartialScanData& judge, bool wantLight, unsigned minWidth, unsigned maxWidth,
                        bool reverse);
  bool ContrastWithin(std::uint32_t expected) const;
  // Steps the iterator back to the element before `first` (the window's first in line order).
  bool BackBefore(const PartialScanElement& first);
  bool Margin(unsigned length, bool after, bool innerLevels, unsigned skip, bool darkZone) const;
  std::int32_t Separation() const;
};

// A window of N elements whose storage travels with it when copied.
template <int N>
class PartialScanData : public CommonPartialScanData {
  static_assert(N > 0 && N <= kMaxElements, "a window holds at most 32 elements");

 public:
  // The elements are left unset: a window is filled before it is read (decoders build one per start
  // candidate, and zeroing them cost as much as a fill).
  explicit PartialScanData(int windowMode = 0) : CommonPartialScanData(storage_, N, windowMode) {}
  PartialScanData(const PartialScanData& other) : CommonPartialScanData(storage_, N, other.mode), storage_{} {
    CopyFrom(other);
  }
  PartialScanData& operator=(const PartialScanData& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

 private:
  PartialScanElement storage_[N];
};

}  // namespace DEC2DZarn
