// Code searcher construction, per-image set-up, enable tests and the central-reading filter.
#include <cstring>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

using K = PropertyKey;

CodeSearcher::CodeSearcher(const tagDecodeOption& option, const EngineSettings& values, const Formatter& formatter,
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
  searchMatrix = true;
  searchMaxiCode = false;
  searchDotCode = false;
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

bool AnyOn(const EngineSettings& p, const K* keys, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    if (p.Bool(keys[i])) return true;
  }
  return false;
}

template <unsigned N>
bool AnyOn(const EngineSettings& p, const K (&keys)[N]) {
  return AnyOn(p, keys, N);
}

}  // namespace

bool CodeSearcher::IsNoBarCodeEnabled() const {
  // The linear keys run contiguously from UPC-A to Codablock F.
  for (int k = static_cast<int>(K::kUpcA); k <= static_cast<int>(K::kCodablockF); ++k) {
    if (settings->Bool(static_cast<K>(k))) return false;
  }
  return true;
}

bool CodeSearcher::IsStackOrPostalEnabled() const {
  static const K keys[] = {K::kGs1Composite,    K::kCompositeEan,     K::kPdf417,
                           K::kMicroPdf417,     K::kIntelligentMail,  K::kNetherlandsKix,
                           K::kJapanesePostal,  K::kPostnet,          K::kAustralianPostal,
                           K::kPlanet,          K::kUkPostalCustomerCode, K::kUkPostalMailMark};
  return AnyOn(*settings, keys);
}

bool CodeSearcher::IsOcrEnabled() const {
  const EngineSettings& p = *settings;
  static const K passport[] = {K::kMachineReadablePassports, K::kMachineReadableVisasA, K::kMachineReadableVisasB,
                               K::kOfficialTravelDocuments1, K::kOfficialTravelDocuments2};
  static const K isbn[] = {K::kIsbn, K::kJapanBookKindAndPrice};
  static const K line[] = {K::kFreeLineEnable, K::kJapanDriversLicense, K::kJapanMyNumber,
                           K::kJapanStreetAddressCode};
  static const K fonts[] = {K::kOcrB, K::kOcrA, K::kMsGothic, K::kMsMincho, K::kE13b};
  if (readers.passPort != nullptr && AnyOn(p, passport)) return true;
  if (readers.isbn != nullptr && AnyOn(p, isbn)) return true;
  if (readers.commonLine != nullptr && AnyOn(p, line)) return true;
  if (readers.multiFont != nullptr && (AnyOn(p, fonts) || productKeyRepaint || p.Bool(K::kDynamicFont))) return true;
  return readers.shunoDaiko != nullptr && p.Bool(K::kPaymentHandlingOcr);
}

bool CodeSearcher::IsOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  for (int s = 0; s < 7; ++s) {
    if (settings->Bool(K::kOcrG2Read1 + s) && !settings->Bool(K::kOcrG2Fast1 + s)) return true;
  }
  return false;
}

bool CodeSearcher::IsFastOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  for (int s = 0; s < 7; ++s) {
    if (settings->Bool(K::kOcrG2Read1 + s) && settings->Bool(K::kOcrG2Fast1 + s)) return true;
  }
  return false;
}

bool CodeSearcher::IsDotOcrG2Enabled() const {
  if (readers.stringSearcher == nullptr) return false;
  const EngineSettings& p = *settings;
  if (!(p.Int(K::kOcrG2FilterLeft) < p.Int(K::kOcrG2FilterRight))) return false;
  if (!(p.Int(K::kOcrG2FilterTop) < p.Int(K::kOcrG2FilterBottom))) return false;
  for (int s = 0; s < 6; ++s) {
    if (p.Bool(K::kOcrG2Read1 + s) && p.Bool(K::kOcrG2Dot1 + s)) return true;
  }
  return false;
}

void CodeSearcher::Initialize(const GrayImage& image, unsigned step) const {
  const EngineSettings& p = *settings;
  searchStep = step;
  borderMargin = 1;
  const bool noBar = IsNoBarCodeEnabled();
  searchBars = noBar ? (p.Bool(K::kCode39Always) || p.Bool(K::kCode128Always)) : true;
  noBarCodeEnabled = noBar;
  if (option->linearOnly && !noBarCodeEnabled) {
    searchStacked = searchMatrix = searchMaxiCode = searchDotCode = searchOcr = searchMicr = false;
    searchOcrG2 = searchDotOcrG2Filter1 = searchDotOcrG2Filter2 = searchDotOcrG2Filter3 = false;
  } else if (productKeyRepaint) {
    searchStacked = searchMatrix = searchMaxiCode = searchDotCode = searchMicr = false;
    searchOcr = true;
  } else {
    searchStacked = IsStackOrPostalEnabled();
    searchMatrix = p.Bool(K::kQrCode) || p.Bool(K::kMicroQr) || p.Bool(K::kQrCodeAlways) || p.Bool(K::kDataMatrix) ||
                   p.Bool(K::kDataMatrixEcc000_140) || p.Bool(K::kAztecCode) || p.Bool(K::kAztecRunes) ||
                   p.Bool(K::kChineseSensibleCode);
    searchMaxiCode = p.Bool(K::kMaxiCode);
    searchDotCode = p.Bool(K::kDotCode);
    searchOcr = IsOcrEnabled();
    searchMicr = p.Bool(K::kE13b);
    searchOcrG2 = IsOcrG2Enabled();
    searchFastOcrG2 = IsFastOcrG2Enabled();
    const bool dot = IsDotOcrG2Enabled();
    searchDotOcrG2Filter1 = dot && p.Bool(K::kOcrG2Filter1);
    searchDotOcrG2Filter2 = dot && p.Bool(K::kOcrG2Filter2);
    searchDotOcrG2Filter3 = dot && p.Bool(K::kOcrG2Filter3);
  }

  // Free-line length hint.
  freeLineLength = 0xFFFF;
  freeLineFixedLength = false;
  if (p.Bool(K::kFreeLineEnable)) {
    const FixedLengthValue v = p.Length(K::kFreeLineFixedLength);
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
  ocrUpsideDown = p.Bool(K::kOcrUpsideDown);
  ocrDoubleSided = p.Bool(K::kOcrDoubleSided);
  ocrVerticalRead = p.Bool(K::kOcrVerticalRead);

  analysisPending = false;
  codeDirectionAnalysis.histogram.Clear();
  searchedRegions.Reset();
  stackRegions.Reset();
  labelRegions.Reset();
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
    searchMargin[0] = static_cast<std::int32_t>(p.U16(K::kSearchMarginTop));
    searchMargin[1] = static_cast<std::int32_t>(p.U16(K::kSearchMarginRight));
    searchMargin[2] = static_cast<std::int32_t>(p.U16(K::kSearchMarginBottom));
    searchMargin[3] = static_cast<std::int32_t>(p.U16(K::kSearchMarginLeft));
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
  return option->forceCentralReading || settings->Bool(K::kCentralReading);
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
  if (l.identifier.symbology == SYMBOLOGY_QR && !menu && !settings->Bool(K::kQrCode)) return false;
  const bool force = option->matchCentralReadingForLabels ? (bit4 || menu) : false;
  return CheckCentralReading(l.region, force);
}

bool CodeSearcher::HandOver() const {
  resultState = 0;
  if (formatter->Output(*label)) return true;
  labelRefused = true;
  return false;
}

}  // namespace DEC2DZarn
