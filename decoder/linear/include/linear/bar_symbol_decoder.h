// The interface every linear symbology decoder implements, as the scan-line walk drives it.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/symbologies.h"
#include "linear/module_width.h"
#include "window/scan_window.h"
#include "linear/settings.h"

namespace DEC2DZarn {

class DecodedLabel;
class MultiLineBlockData;

using ScanLineIterator = ArrayIterator<const ScanElement>;

// What a decoder writes for a label: data bytes, identifier number and modifier bits.
struct LabelText {
  StackInterface<char>& data;
  std::uint32_t symbology;
  unsigned modifier;
};

class BarSymbolDecoder {
 public:
  BarSymbolDecoder(std::uint32_t symbology, const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning)
      : symbology_(symbology), detail_(&detail), tuning_(&tuning) {}
  virtual ~BarSymbolDecoder() = default;

  // Reads one symbol from the start candidate under line.current.
  virtual bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                   bool& reversed) const = 0;
  virtual bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const = 0;
  // Formats the read: data bytes, symbology number and modifier; false when the options refuse it.
  virtual bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const = 0;
  // Whether the decoder reads blocks across lines (slots 3 and 4 its own).
  virtual bool ReadsBlocks() const { return false; }
  virtual bool ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                        StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                        bool& reversed) const {
    (void)lines, (void)blocks, (void)inverted, (void)reversed;
    return false;
  }
  virtual bool MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                  StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
    (void)blocks, (void)reversed, (void)bars, (void)smallestVote;
    return false;
  }
  virtual bool CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const {
    (void)bars, (void)modules;
    return false;
  }
  virtual bool IsEnableStartBarSymbolList() const { return true; }
  // What a read leaves in the decoder for its label to use (none for most decoders). The line driver
  // may try a decoder past the candidate a line is finally read at, and puts this back afterwards.
  virtual bool KeepsReadState() const { return false; }
  virtual std::uint32_t ReadState() const { return 0; }
  virtual void RestoreReadState(std::uint32_t state) const { (void)state; }
  virtual bool CheckPreviousLineDecodeData() const { return true; }
  // A read the line may have cut short of a part its symbol can carry beyond its ends (an add-on
  // beside a main symbol read alone): how much longer, in line coordinates, the line would have to
  // be before lineBegin or after lineEnd (one of the two, the other 0) to show that part. False
  // when the read needs no more.
  virtual bool CalcReachPastLine(const StackInterface<BarSymbol>& bars, bool reversed, std::int32_t lineBegin,
                                 std::int32_t lineEnd, std::int32_t& before, std::int32_t& after) const {
    (void)bars, (void)reversed, (void)lineBegin, (void)lineEnd, (void)before, (void)after;
    return false;
  }
  // The same for a symbol the decoder refused on the line's last tries because that part was
  // missing (an add-on the settings ask for): the reach noted since the last call, which forgets it.
  virtual bool TakeMissedReach(std::int32_t& before, std::int32_t& after) const {
    (void)before, (void)after;
    return false;
  }
  // The image segment a read covers: first symbol's begin to last symbol's end on the line.
  virtual bool CalcDecodedLineSegment(const GrayImage& image, const PtrLineSegment& line, bool reversed,
                                      const StackInterface<BarSymbol>& bars, LineSegment& out) const {
    (void)reversed;
    if (bars.IsEmpty()) return false;
    line.CalcLineCoordPoint(image, bars.first->begin, out.start);
    line.CalcLineCoordPoint(image, bars.top->end, out.end);
    return true;
  }

  std::uint32_t Symbology() const { return symbology_; }

 protected:
  const DecoderDetailSettings& Detail() const { return *detail_; }
  const RateForTuningCalculator& Tuning() const { return *tuning_; }
  // Margin asked before a start and after a stop: quiet_zone x module width x 10 / 7.
  unsigned QuietZone() const { return detail_->quietZone.U8(); }

 private:
  std::uint32_t symbology_;
  const DecoderDetailSettings* detail_;
  const RateForTuningCalculator* tuning_;
};

// Bar symbols in reading order, whichever way the line ran.
inline const BarSymbol& InReadingOrder(const StackInterface<BarSymbol>& bars, bool reversed, unsigned k) {
  const unsigned n = bars.Count();
  return bars.first[reversed ? n - 1 - k : k];
}

// Guarded append of label bytes; false when the data area is full.
inline bool AppendBytes(StackInterface<char>& data, const char* bytes, unsigned n) {
  if (data.Count() + n > data.Capacity()) return false;
  for (unsigned i = 0; i < n; ++i) data.PushUnguarded(bytes[i]);
  return true;
}

}  // namespace DEC2DZarn
