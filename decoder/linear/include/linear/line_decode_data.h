// The record of one scan line and what was read on it, the per-line list of symbol starts, and the
// re-read check that holds a single-line read until enough lines agree.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"
#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// The first symbol of a read on a line, kept for multi-line voting.
struct StartBarSymbol {
  BarSymbol first;
  const BarSymbolDecoder* decoder;
  bool reversed;
  std::uint32_t count;
  bool inverted;
};

class StartBarSymbolList {
 public:
  static constexpr unsigned kCapacity = 64;
  void Over(StartBarSymbol* storage) { list = StackInterface<StartBarSymbol>::Over(storage, kCapacity); }
  // An equal record with fewer symbols is overwritten; one with as many or more keeps its place.
  void Enter(const StartBarSymbol& record);

  StackInterface<StartBarSymbol> list{};
};

struct LineDecodeData {
  static constexpr unsigned kElements = 4928;
  static constexpr unsigned kBars = 616;

  // Takes its storage from the scratch area; false when it does not fit.
  bool Carve(SharedMemoryDistributor& scratch, bool withStarts);
  // Copies decoder, elements, symbols and the two flags (not the walk, starts or tuning).
  void Copy(const LineDecodeData& other);
  bool EqualTo(const LineDecodeData& other) const;
  bool CalcDecodedLineSegment(const GrayImage& image, LineSegment& out) const;

  PtrLineSegment line{};
  StackInterface<ScanElement> elements{};
  StackInterface<BarSymbol> bars{};
  StartBarSymbolList starts{};
  bool reversed = false;
  bool inverted = false;
  LineTuning tuning{};
  const BarSymbolDecoder* decoder = nullptr;
};

class LineDecodeDataChecker {
 public:
  explicit LineDecodeDataChecker(const DecoderDetailSettings& detail);
  LineDecodeDataChecker(const LineDecodeDataChecker&) = delete;
  LineDecodeDataChecker& operator=(const LineDecodeDataChecker&) = delete;

  void Initialize() { count_ = 0; }
  void OnChengeImage() {
    starts_.Clear();
    ends_.Clear();
  }
  // Offers one line read and the segment it covers; true when the held read is now accepted.
  bool Check(const LineDecodeData& read, const LineSegment& segment);
  bool CalcDecodedRegion(const GrayImage& image, bool reversed, const Region& candidate, Region& out) const;

  bool Holds() const { return count_ != 0; }
  const LineDecodeData& Held() const { return held_; }
  const LineTuning& Tuning() const { return tuning_; }

 private:
  void Replace(const LineDecodeData& read, const LineSegment& segment);
  static void PushDistinct(StackInterface<Point>& points, const Point& p);

  const DecoderDetailSettings& detail_;
  // The held read outlives the call that made it (the multi-image modes keep it for the next
  // frame), and other decoders write the shared scratch in between: it has storage of its own.
  ScanElement heldElements_[LineDecodeData::kElements];
  BarSymbol heldBars_[LineDecodeData::kBars];
  LineDecodeData held_;
  unsigned count_ = 0;
  LineTuning tuning_{};
  Point startStorage_[16];
  Point endStorage_[16];
  StackInterface<Point> starts_;
  StackInterface<Point> ends_;
};

}  // namespace DEC2DZarn
