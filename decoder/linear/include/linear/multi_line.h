// Multi-line block voting: each character position is followed from scan line to scan line as a
// block, lines that disagree are voted out, and the voted characters are read as one symbol.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/value_types.h"
#include "linear/bar_symbol_decoder.h"
#include "linear/line_decode_data.h"

namespace DEC2DZarn {

// Up to 16 {value, count} pairs; a full list ignores new values.
class VoteList {
 public:
  static constexpr unsigned kCapacity = 16;
  void Clear() { size_ = 0; }
  void Add(std::uint32_t value, unsigned n);
  // Largest count first; equal counts in the order a heap sort leaves them.
  void SortByCount();
  unsigned Size() const { return size_; }
  std::uint32_t Value(unsigned i) const { return entries_[i].value; }
  unsigned Count(unsigned i) const { return entries_[i].count; }

 private:
  struct Entry {
    std::uint32_t value;
    unsigned count;
  };
  Entry entries_[kCapacity];
  unsigned size_ = 0;
};

// Votes each block's records and pushes every winner (its pattern only) up to the first block
// after `minimum` held symbols whose winner `isEnd` accepts; false when no such block comes.
bool VoteBlocks(const StackInterface<MultiLineBlockData>& blocks, bool (*isEnd)(std::uint32_t, std::uint32_t),
                std::uint32_t first, unsigned minimum, StackInterface<BarSymbol>& bars, unsigned& smallestVote);

struct BlockRecord {
  BarSymbol symbol;
  std::int32_t line;
};

class MultiLineBlockData {
 public:
  static constexpr unsigned kRecords = 16;

  MultiLineBlockData() : records(StackInterface<BlockRecord>::Over(storage_, kRecords)) {}
  MultiLineBlockData(const MultiLineBlockData&) = delete;
  MultiLineBlockData& operator=(const MultiLineBlockData&) = delete;

  void Clear();
  void Copy(const MultiLineBlockData& other);
  std::int32_t GetBeginLineCoord(std::int32_t line) const;
  std::int32_t GetEndLineCoord(std::int32_t line) const;
  std::uint32_t GetContrast(std::int32_t line) const;
  bool GetPattern(std::int32_t line, unsigned& pattern) const;
  unsigned CalcMinElementWidth(unsigned pattern);
  bool CheckPrevBlock(const MultiLineBlockData& previous) const;
  void CalcContrastLine();
  bool Adjust(const MultiLineBlockData* previous) { return AdjustPart(previous, false); }
  bool AdjustForSinglePattern(const MultiLineBlockData* previous) { return AdjustPart(previous, true); }

  StackInterface<BlockRecord> records;
  unsigned elementWidth = 0;
  Line beginLine{};
  Line endLine{};
  Line contrastLine{};
  std::int32_t contrastOffset = 0;
  std::int32_t beginOffset = 0;
  std::int32_t endOffset = 0;

 private:
  bool AdjustPart(const MultiLineBlockData* previous, bool single);
  static std::int32_t Estimate(const Line& line, std::int32_t index);
  BlockRecord storage_[kRecords];
};

// Reads block after block along the lines: readLine(line index, previous block, symbol) gives one
// line's character; the steps go on while Adjust aligns each new block with the one before, and
// the block that failed is popped.
template <typename ReadLine>
void StepBlocks(StackInterface<MultiLineBlockData>& blocks, unsigned lineCount, ReadLine readLine) {
  for (;;) {
    const MultiLineBlockData& previous = blocks.Top();
    MultiLineBlockData* block = blocks.PushSlot();
    if (block == nullptr) return;
    block->Clear();
    for (unsigned i = 0; i < lineCount; ++i) {
      BarSymbol symbol{};
      if (readLine(static_cast<std::int32_t>(i), previous, symbol)) {
        block->records.Push(BlockRecord{symbol, static_cast<std::int32_t>(i)});
      }
    }
    if (!block->Adjust(&previous)) break;
  }
  blocks.Pop();
}

struct MultiLineStartBlockData {
  MultiLineBlockData block;
  const BarSymbolDecoder* decoder = nullptr;
  bool inverted = false;
  bool reversed = false;
};

struct MultiLineDecodeData {
  static constexpr unsigned kLines = 16;
  static constexpr unsigned kBlocks = 256;

  MultiLineDecodeData()
      : lines(StackInterface<ScanLineIterator>::Over(lineStorage, kLines)),
        blocks(StackInterface<MultiLineBlockData>::Over(blockStorage, kBlocks)),
        bars(StackInterface<BarSymbol>::Over(barStorage, kBlocks)) {}
  MultiLineDecodeData(const MultiLineDecodeData&) = delete;
  MultiLineDecodeData& operator=(const MultiLineDecodeData&) = delete;

  StackInterface<ScanLineIterator> lines;
  StackInterface<MultiLineBlockData> blocks;
  StackInterface<BarSymbol> bars;
  bool reversed = false;
  bool inverted = false;
  const BarSymbolDecoder* decoder = nullptr;
  unsigned votes = 0;

  ScanLineIterator lineStorage[kLines];
  MultiLineBlockData blockStorage[kBlocks];
  BarSymbol barStorage[kBlocks];
};

class MultiLineDecoder {
 public:
  MultiLineDecoder()
      : starts_(StackInterface<MultiLineStartBlockData>::Over(startBlockStorage_, 16)) {
    distinct_.Over(distinctStorage_);
  }
  MultiLineDecoder(const MultiLineDecoder&) = delete;
  MultiLineDecoder& operator=(const MultiLineDecoder&) = delete;

  // Votes over the line reads of the range (first .. last); nonzero when the label holds a read.
  int Start(const GrayImage& image, const ArrayIterator<const LineDecodeData>& lines, const Region& region,
            MultiLineDecodeData& data, DecodedLabel& label);
  bool MakeStartCodeBlock(const ArrayIterator<const LineDecodeData>& lines);
  bool CalcDecodedRegion(const GrayImage& image, bool reversed, const ArrayIterator<const LineDecodeData>& lines,
                         const MultiLineDecodeData& data, const Region& region, Region& out);

 private:
  StartBarSymbolList distinct_;
  StartBarSymbol distinctStorage_[StartBarSymbolList::kCapacity];
  StackInterface<MultiLineStartBlockData> starts_;
  MultiLineStartBlockData startBlockStorage_[16];
};

}  // namespace DEC2DZarn
