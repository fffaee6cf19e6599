// The UPC/EAN add-on line extension: a main symbol read on a scan line whose end came before the
// add-on could (a candidate region laid around the main symbol alone) is read again on the line
// prolonged past that end, within the frame, so that its add-on is seen.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "linear/line_decode_data.h"
#include "linear/linear_decoder_set.h"

namespace DEC2DZarn {

struct BarCodeScanRegion;

class AddonLineExtension {
 public:
  static constexpr unsigned kLines = 16;

  // What the extension asks of the scan lines it prolongs.
  class ScanBand {
   public:
    // The scan line of visit v: its segment and the band's thickness; false when it leaves the frame.
    virtual bool LineOf(const GrayImage& image, const BarCodeScanRegion& region, unsigned visit, LineSegment& s,
                        int& t) const = 0;
    // A walk and its t - 1 neighbours of the band, averaged (shift: the neighbours' sample offset per
    // two lines); line gets the walk whose pixels the positions name.
    virtual StackInterface<PickLineElement> SampleBand(const BarCodeScanRegion& region, const PtrLineSegment& walk,
                                                       int t, int shift, PtrLineSegment& line) = 0;

   protected:
    ~ScanBand() = default;
  };

  explicit AddonLineExtension(const LineDecoder& lineDecoder) : lineDecoder_(lineDecoder) {}
  // Takes the prolonged line's storage from the scratch area; false when it does not fit.
  bool Carve(SharedMemoryDistributor& scratch) { return longer_.Carve(scratch, true); }

  // A new candidate region: no line has asked to look past its end yet.
  void Begin() { reachWanted_ = 0; }
  // Line k is sampled anew; its own samples end at lastPosition (when it has any).
  void ForgetLine(int k) { prolonged_[k] = false; }
  void NoteLineEnd(int k, std::int32_t lastPosition) { lastPositions_[k] = lastPosition; }
  void MarkProlonged(int k) { prolonged_[k] = true; }
  // Clears what the decoders noted of a main symbol refused for want of its add-on.
  void ForgetMissedAddons() const;

  // A main symbol read on line s (whose own samples ended at lastPosition) whose add-on may lie past
  // the line's end: the line, prolonged within the frame, is read again by the same decoder, and when
  // that read holds the same symbol and more (its add-on) it replaces the line's (true).
  bool ReadOnToAddon(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region, const LineSegment& s,
                     int t, std::int32_t lastPosition, LineDecodeData& line);
  // A line without a read on which a decoder refused a main symbol for want of its add-on past the
  // line's end (before or after it): the line (its own samples), prolonged, is read again by that
  // decoder; a read that holds what the line saw and more becomes the line's (true).
  bool ReadOnToMissedAddon(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region,
                           const LineSegment& s, int t, const StackInterface<PickLineElement>& samples,
                           LineDecodeData& line);
  // The region's lines lo..hi not prolonged yet get their runs past the side a read asked for, so
  // that the votes across the lines see the add-on too.
  void ProlongLines(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region, int lo, int hi,
                    LineDecodeData* lines);

 private:
  // Line s sampled on past its start (back) or its end by up to `wanted` line coordinates, as far as
  // the frame holds it; low and high bound its own middle half.
  bool SampleLonger(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region, const LineSegment& s,
                    int t, std::int32_t lastPosition, bool back, std::int32_t wanted,
                    StackInterface<PickLineElement>& sum, std::int32_t& low, std::int32_t& high) const;
  // Records how far past its lines a read asked to look, and on which side.
  void NoteReach(bool back, std::int32_t wanted);
  // The prolonged read becomes the line's, its starts included.
  void AdoptLonger(LineDecodeData& line) const;

  const LineDecoder& lineDecoder_;
  // How far past the region's lines a read asked to look, on which side; per line, whether its runs
  // go on past it and where its own samples ended.
  std::int32_t reachWanted_ = 0;
  bool reachBack_ = false;
  bool prolonged_[kLines]{};
  std::int32_t lastPositions_[kLines]{};
  LineDecodeData longer_;
};

}  // namespace DEC2DZarn
