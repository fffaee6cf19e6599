// Code searcher construction, per-image set-up, enable tests and the central-reading filter.
#include <cstring>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

CodeSearcher::CodeSearcher(const tagDecodeOption& option, const DecoderSettings& values, const Formatter& formatter,
                           DecodedLabel& label, const SearcherDecoders& decoders)
    : option(&option),
      settings(&values),
      formatter(&formatter),
      label(&label),
      decoders(decoders),
      cooldown(0),
      cooldownReload(0),
      dropThreshold(63),
      lastLuminance(0),
      gradientSampling{31, nullptr, 1},
      codeDirectionAnalysis(gradientSampling),
      barCodeSearcher(gradientSampling, searchedRegions.ring, labelRegions.ring),
      stackCodeSearcher(stackRegions.ring, labelRegions.ring) {
  searchBars = true;
  noBarCodeEnabled = false;
  searchStacked = true;
  searchKinds = KindBit(CandidateKind::kStacked) | KindBit(CandidateKind::kMatrix);
  searchOcr = true;
  searchMicr = searchOcrG2 = searchFastOcrG2 = false;
  searchDotOcrG2Filter1 = searchDotOcrG2Filter2 = searchDotOcrG2Filter3 = false;
  freeLineLength = 4;
  freeLineFixedLength = true;
  movingMode = ocrUpsideDown = ocrDoubleSided = ocrVerticalRead = false;
  productKeyRepaint = false;
  searchArea = Rectangle{0, 0, 0, 0};
  paintedArea = Rectangle{0, 0, 0, 0};
  for (std::int32_t& m : searchMargin) m = 0;
  analysisPending = false;
  searchedRegions.Reset();
  stackRegions.Reset();
  labelRegions.Reset();
  handedRegions.Reset();
  stackSegments.Reset();
  stackAxes.Reset();
  failedCentres.Reset();
  labelRefused = false;
  resultState = 0;
  searchStep = 1;
  borderMargin = 1;
  ConstructSearch();
}

namespace {

template <unsigned N>
bool AnyOn(const SettingRef (&refs)[N]) {
  for (const SettingRef& r : refs) {
    if (r.Bool()) return true;
  }
  return false;
}

}  // namespace

bool CodeSearcher::IsNoBarCodeEnabled() const { return !AnyOn(settings->readSwitches.any); }

bool CodeSearcher::IsStackOrPostalEnabled() const {
  return ReadSwitchOn(*settings, CandidateKind::kStacked) || ReadSwitchOn(*settings, CandidateKind::kPostal);
}

bool CodeSearcher::IsOcrEnabled() const {
  const DecoderSettings& p = *settings;
  const OcrSearchSettings& o = p.ocrSearch;
  if (readers.passPort != nullptr && AnyOn(o.travelDocument)) return true;
  if (readers.isbn != nullptr && AnyOn(o.isbn)) return true;
  if (readers.commonLine != nullptr && (o.freeLine.Bool() || AnyOn(o.commonLine))) return true;
  if (readers.multiFont != nullptr && (AnyOn(p.ocr.read) || productKeyRepaint)) return true;
  return readers.shunoDaiko != nullptr && o.paymentHandling.Bool();
}

bool CodeSearcher::IsOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  for (int s = 0; s < 7; ++s) {
    if (settings->ocrG2Slots.read[s].Bool() && !settings->ocrG2Slots.fastMode[s].Bool()) return true;
  }
  return false;
}

bool CodeSearcher::IsFastOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  for (int s = 0; s < 7; ++s) {
    if (settings->ocrG2Slots.read[s].Bool() && settings->ocrG2Slots.fastMode[s].Bool()) return true;
  }
  return false;
}

bool CodeSearcher::IsDotOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  const DecoderSettings& p = *settings;
  if (!(p.ocrG2Slots.filterLeft.Get<std::int32_t>() < p.ocrG2Slots.filterRight.Get<std::int32_t>())) return false;
  if (!(p.ocrG2Slots.filterTop.Get<std::int32_t>() < p.ocrG2Slots.filterBottom.Get<std::int32_t>())) return false;
  for (int s = 0; s < 6; ++s) {
    if (p.ocrG2Slots.read[s].Bool() && p.ocrG2Slots.isDot[s].Bool()) return true;
  }
  return false;
}

void CodeSearcher::Initialize(const GrayImage& image, unsigned step) const {
  const DecoderSettings& p = *settings;
  searchStep = step;
  borderMargin = 1;
  const bool noBar = IsNoBarCodeEnabled();
  searchBars = noBar ? (p.code39.menuLabels.Bool() || p.code128.programming.Bool()) : true;
  noBarCodeEnabled = noBar;
  if (option->linearOnly && !noBarCodeEnabled) {
    searchStacked = searchOcr = searchMicr = false;
    searchKinds = 0;
    searchOcrG2 = searchDotOcrG2Filter1 = searchDotOcrG2Filter2 = searchDotOcrG2Filter3 = false;
  } else if (productKeyRepaint) {
    searchStacked = searchMicr = false;
    searchKinds = 0;
    searchOcr = true;
  } else {
    searchKinds = 0;
    for (unsigned k = 0; k <= static_cast<unsigned>(CandidateKind::kText); ++k) {
      if (ReadSwitchOn(p, static_cast<CandidateKind>(k))) searchKinds |= 1u << k;
    }
    searchStacked = IsStackOrPostalEnabled();
    searchOcr = IsOcrEnabled();
    searchMicr = p.ocr.read[4].Bool();  // the fonts run OCR-B, OCR-A, MS Gothic, MS Mincho, E-13B, dynamic
    searchOcrG2 = IsOcrG2Enabled();
    searchFastOcrG2 = IsFastOcrG2Enabled();
    const bool dot = IsDotOcrG2Enabled();
    searchDotOcrG2Filter1 = dot && p.ocrSearch.g2Filter[0].Bool();
    searchDotOcrG2Filter2 = dot && p.ocrSearch.g2Filter[1].Bool();
    searchDotOcrG2Filter3 = dot && p.ocrSearch.g2Filter[2].Bool();
  }

  // Free-line length hint.
  freeLineLength = 0xFFFF;
  freeLineFixedLength = false;
  if (p.ocrSearch.freeLine.Bool()) {
    const FixedLengthValue v = LengthOf(p.ocrSearch.freeLineFixedLength);
    const bool has0 = v.count >= 1, has1 = v.count >= 2;
    const bool used0 = has0 && v.fix[0] != 0xFFFF, used1 = has1 && v.fix[1] != 0xFFFF;
    if (used0 != used1) {
      freeLineFixedLength = true;
      freeLineLength = used0 ? v.fix[0] : v.fix[1];
    } else {
      std::uint16_t m = v.min;
      if (has0 && v.fix[0] < m) m = v.fix[0];
      if (has1 && v.fix[1] < m) m = v.fix[1];
      freeLineLength = m;
    }
  }

  movingMode = option->searchMode == kSearchMoving;
  ocrUpsideDown = p.ocrSearch.upsideDown.Bool();
  ocrDoubleSided = p.ocrSearch.doubleSided.Bool();
  ocrVerticalRead = p.ocrSearch.verticalRead.Bool();

  analysisPending = false;
  codeDirectionAnalysis.histogram.Clear();
  // The painted search reads a product key's text beside the label painted over: its probe series
  // end on the flat paint, or they reach the text lines and hand them to the bar decoder.
  codeDirectionAnalysis.overFlat = !productKeyRepaint;
  setAsideCount = 0;
  unreadFieldCount = 0;
  leadSeedCount = 0;
  mixedLeadSet = false;
  beyondSeedCount = 0;
  cutFieldCount = 0;
  seenStackedCount = 0;
  barrenStackedCount = 0;
  aroundMisses = fieldsFound = sharpMisses = sharpHits = averagedMisses = 0;
  barVainElements = 0;
  barMisses = barHits = walkMisses = afterPlanWalkMisses = barCodeSearcher.heightAnalysis.sections = 0;
  searchedRegions.Reset();
  stackRegions.Reset();
  labelRegions.Reset();
  handedRegions.Reset();
  labelRefused = false;
  resultState = 0;
  stackSegments.Reset();
  stackAxes.Reset();
  failedCentres.Reset();
  ResetPerImageSearch();

  if (option->useImageRectangle) {
    searchArea = option->imageRectangle;
    for (std::int32_t& m : searchMargin) m = 0;
  } else if (productKeyRepaint) {
    searchArea = paintedArea;
    for (std::int32_t& m : searchMargin) m = 0;
  } else {
    searchArea = Rectangle{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
    searchMargin[0] = static_cast<std::int32_t>(p.search.margin[0].Get<std::uint16_t>());
    searchMargin[1] = static_cast<std::int32_t>(p.search.margin[1].Get<std::uint16_t>());
    searchMargin[2] = static_cast<std::int32_t>(p.search.margin[2].Get<std::uint16_t>());
    searchMargin[3] = static_cast<std::int32_t>(p.search.margin[3].Get<std::uint16_t>());
  }
  // The traced maps and ring maps cover 752 x 480 pixels: search no farther.
  const std::int32_t maxRight = static_cast<std::int32_t>(kMaxSearchWidth) - 1;
  const std::int32_t maxBottom = static_cast<std::int32_t>(kMaxSearchHeight) - 1;
  if (searchArea.right > maxRight) searchArea.right = maxRight;
  if (searchArea.bottom > maxBottom) searchArea.bottom = maxBottom;
}

bool CodeSearcher::SearchInnerRegion(const Region& region) const {
  return failedCentres.AnyOldestFirst([&](const Point& p) { return Geometry::IsIncluding(region, p); });
}

bool CodeSearcher::CentralReadingApplies() const {
  return option->forceCentralReading || settings->search.centralReading.Bool();
}

bool CodeSearcher::CheckCentralReading(const Region& region, bool force) const {
  if (!force && !CentralReadingApplies()) return true;
  if (!option->windowValid) return false;
  const Rectangle& w = option->window;
  Point cw, cr;
  Geometry::CalcCenterPoint(Point{w.left, w.top}, Point{w.right, w.bottom}, cw);
  Geometry::CalcCenterPoint(region, cr);
  const RegionBorder border = RegionBorder::FromRegion(region);
  LineSegment crossing;
  const bool crossH = Geometry::CalcLineSegment(Line{0, -1, cw.y}, border, crossing);
  const bool crossV = Geometry::CalcLineSegment(Line{-1, 0, cw.x}, border, crossing);
  const bool hx = w.left <= cr.x && cr.x <= w.right;
  const bool hy = w.top <= cr.y && cr.y <= w.bottom;
  return (crossH || hy) && (hx || crossV);
}

bool CodeSearcher::CheckCentralReading(const DecodedLabel& l) const {
  static const char kHeader[] = "@MENU_ZARN@ZZ@";
  static const char kTrailer[] = "@ZZ@NRAZ_UNEM@";
  const unsigned n = l.dataStack.Count();
  if (n == 0) return true;
  const bool menu = n >= 14 && std::memcmp(l.data, kHeader, 14) == 0 && std::memcmp(l.data + n - 14, kTrailer, 14) == 0;
  const bool bit4 = l.identifier.symbology == SYMBOLOGY_CODE128 && ((l.identifier.modifier >> 4) & 1u) != 0;
  if (l.identifier.symbology == SYMBOLOGY_QR && !menu && !settings->qr.qrCode.Bool()) return false;
  const bool force = option->matchCentralReadingForLabels ? (bit4 || menu) : false;
  return CheckCentralReading(l.region, force);
}

bool CodeSearcher::HandOver() const {
  resultState = 0;
  handedRegions.ring.Push(label->region);
  if (formatter->Output(*label)) return true;
  labelRefused = true;
  return false;
}

}  // namespace DEC2DZarn
