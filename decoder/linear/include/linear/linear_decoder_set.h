// The linear decoder instances in the fixed order in which a start candidate is offered to them,
// and the per-line driver that cuts a sampled line into elements and runs them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/scan_subroutine.h"
#include "linear/codabar.h"
#include "linear/code11.h"
#include "linear/code128.h"
#include "linear/code39.h"
#include "linear/code93.h"
#include "linear/databar.h"
#include "linear/databar_limited.h"
#include "linear/korean_postal.h"
#include "linear/line_decode_data.h"
#include "linear/pdf417_row.h"
#include "linear/plessey.h"
#include "linear/settings.h"
#include "linear/telepen.h"
#include "linear/two_of_five.h"
#include "linear/wpc.h"

namespace DEC2DZarn {

// The registry of the linear decoders: each registered once, in the order in which a start candidate
// is offered to them.
class LinearDecoderSet {
 public:
  // Where on a sampled line a decoder meets start candidates: the first half (the line's start is
  // searched there), the first two thirds (the UPC/EAN pair, which alone reads in the back part of a
  // line) or the middle half (DataBar Limited, offered each candidate after the others).
  enum class Reach : std::uint8_t { kFirstHalf, kFirstTwoThirds, kMiddleHalf };
  // A registered decoder, and the run of decoders it belongs to: the members of a run share work on
  // one candidate, so each member meets a candidate before the next candidate (a run of one: alone).
  struct Entry {
    const BarSymbolDecoder* decoder;
    Reach reach;
    std::uint8_t first;    // the run's first decoder
    std::uint8_t members;  // the run's length
  };
  // One bit a decoder in a 32-bit mask.
  static constexpr unsigned kCapacity = 32;

  LinearDecoderSet(const DecoderSettings& property, const RateForTuningCalculator& tuning);
  LinearDecoderSet(const LinearDecoderSet&) = delete;
  LinearDecoderSet& operator=(const LinearDecoderSet&) = delete;

  // The registered decoders, numbered in registry order.
  unsigned Count() const { return count_; }
  const Entry& At(unsigned d) const { return entries_[d]; }
  const BarSymbolDecoder& Decoder(unsigned d) const { return *entries_[d].decoder; }
  const DecoderDetailSettings& Detail() const { return property_.detail; }
  const RateForTuningCalculator& Tuning() const { return tuning_; }
  const RSSDecoder& Rss() const { return rss_; }
  const RSSLimitedDecoder& Limited() const { return rssLimited_; }
  // One bit a decoder (numbered as Decoder) that keeps a read state.
  std::uint32_t KeepReadState() const { return keepReadState_; }
  // A candidate's run of decoders: decoders may share work between their calls on it while open.
  void OpenCandidate() const { session_ = session_ == UINT32_MAX ? 1 : session_ + 1; }
  void CloseCandidate() const { session_ = 0; }

 private:
  // Registers a run of decoders that share a candidate's work (one decoder: a run of one).
  void Register(std::initializer_list<const BarSymbolDecoder*> run, Reach reach = Reach::kFirstHalf);

  const DecoderSettings& property_;
  const RateForTuningCalculator& tuning_;
  WPCDecoder wpc_, wpcReverce_;
  PDF417RowDecoder pdf417Row_;
  Code11Decoder code11_;
  UKPlesseyDecoder ukPlessey_;
  MSIPlesseyDecoder msi_, msiNegative_;
  TelepenDecoder telepen_;
  KoreanPostalDecoder koreanPostal_;
  Code39Decoder code39_;
  Code128Decoder code128_[4];
  Code93Decoder code93_, code93Negative_;
  CodabarDecoder codabarNear_, codabarFar_;
  TwoOfFiveDecoder twoOfFive_;
  RSSDecoder rss_;
  RSSLimitedDecoder rssLimited_;
  Entry entries_[kCapacity];
  unsigned count_ = 0;
  mutable std::uint32_t session_ = 0;  // the open candidate's number, 0 when none is open
  std::uint32_t keepReadState_ = 0;
};

class LineDecoder {
 public:
  LineDecoder(const DecoderDetailSettings& detail, RateForTuningCalculator& tuning, const LinearDecoderSet& set)
      : detail_(detail), tuning_(tuning), set_(set) {}

  // One sampled line: elements, start candidates, decoders. True on a read that passed its check.
  // dataBarOnly: the DataBar characters at every start candidate are gathered, and no decoder runs.
  bool Start(const GrayImage& image, const Region& region, StackInterface<PickLineElement> samples,
             bool allDecoders, LineDecodeData& line, bool& averagingHint, bool middleHalf, unsigned divisor,
             bool dataBarOnly = false) const;
  const LinearDecoderSet& Decoders() const { return set_; }
  // A line prolonged past one already read, read by that line's decoder alone from every start
  // candidate (nothing else is tried or gathered), its runs cut with the statistics of the sample
  // positions the first line's middle half covers. True on a read that passed its check.
  bool Reread(const GrayImage& image, StackInterface<PickLineElement> samples, const BarSymbolDecoder& decoder,
              LineDecodeData& line, std::int32_t centralLow, std::int32_t centralHigh) const;
  // The runs of such a line alone.
  bool CutRuns(const GrayImage& image, StackInterface<PickLineElement> samples, std::int32_t centralLow,
               std::int32_t centralHigh, StackInterface<ScanElement>& elements) const;
  // One decoder from one start candidate (the iterator's current element); tuning is the tuning
  // setting, read once per line rather than once per try.
  bool Start(const ScanLineIterator& candidate, LineDecodeData& line, const BarSymbolDecoder& decoder,
             bool tuning) const;

  // Test switch: offer each candidate to every decoder before the next candidate (the plain order,
  // which the blocked walk's results must match).
  bool candidateOrder = false;
  // The elements of every line Start has cut so far (wraps): what the decoders' work grows with.
  mutable std::uint32_t elements = 0;

 private:
  // A run of candidates meets one decoder after another, so that each decoder's code stays in the
  // instruction cache; at most 32 (one bit each in a mask).
  static constexpr unsigned kBlock = 32;
  // Room for every registered decoder.
  static constexpr unsigned kTries = LinearDecoderSet::kCapacity;
  // Where a line's candidates may meet the decoders (element begins).
  struct Bounds {
    std::int32_t half, t23, q1, q3;
  };
  // A start record of a try, entered once the block's read is known, in candidate order.
  struct Entry {
    unsigned key;  // candidate * kTries + decoder
    StartBarSymbol record;
  };
  bool Try(const ScanLineIterator& candidate, LineDecodeData& line, const BarSymbolDecoder& decoder, bool tuning) const;
  bool ByCandidate(const GrayImage& image, const Region& region, LineDecodeData& line, unsigned threshold,
                   const Bounds& bounds, bool tuning) const;
  bool Block(const GrayImage& image, const Region& region, LineDecodeData& line, const ScanElement* const* candidates,
             unsigned n, const Bounds& bounds, bool tuning) const;
  // A read's check digit and tuning result, apart from the per-try path most tries end on.
  bool Accept(LineDecodeData& line, const BarSymbolDecoder& decoder, bool tuning) const;
  const DecoderDetailSettings& detail_;
  RateForTuningCalculator& tuning_;
  const LinearDecoderSet& set_;
  ScanSubroutine scan_;
  mutable Entry entered_[kBlock * kTries];
  // A decoder's read state before each of its tries in the block, for decoders that keep one.
  mutable std::uint32_t before_[kBlock][kTries];
};

}  // namespace DEC2DZarn
