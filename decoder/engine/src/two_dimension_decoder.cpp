/*
 * Runs one decode over an image of 16-bit pixels and leaves what was read in label. Main settles
 * the option, applies the filters, then either reads one central band or runs the code searcher,
 * and last shifts the label's region by the filters' offsets. The option comes first because the
 * filters and the full search both read it. The searcher reaches the decoders through slots and
 * two wrappers, so a slot is changed through InstallDecoders, which keeps all of them in step.
 */
#include "engine/two_dimension_decoder.h"

#include "core/decoder_settings_record.h"
#include "engine/dec_filters.h"

namespace DEC2DZarn {

// One pointer per thread, overwritten at the start of each Main call, so decodes on different
// threads do not see each other's simulator.
thread_local Simulator* Simulation::simulator = nullptr;

namespace {

// The three image filters, each backed by its four settings.
struct ImageFilters {
  explicit ImageFilters(const DecoderSettings& s)
      : black(s.ocr.blackBoldEnable, s.ocr.blackBoldPriority, s.ocr.blackBoldDiameterX, s.ocr.blackBoldDiameterY),
        white(s.ocr.whiteBoldEnable, s.ocr.whiteBoldPriority, s.ocr.whiteBoldDiameterX, s.ocr.whiteBoldDiameterY),
        average(s.ocr.movingAverageEnable, s.ocr.movingAveragePriority, s.ocr.movingAverageDiameterX,
                s.ocr.movingAverageDiameterY) {}
  SettingsFilter black, white, average;
};

}  // namespace

TwoDimensionDecoder::TwoDimensionDecoder(const DEC2DProperty* record)
    : TwoDimensionDecoder(record, nullptr) {}

TwoDimensionDecoder::TwoDimensionDecoder(const DecoderSettings& given) : TwoDimensionDecoder(nullptr, &given) {}

// A given settings object is used in place, not copied, so it must outlive the decoder; without
// one, settings points at the decoderSettings built from the record. The slots start on the absent
// decoders, so their pointers are not null before InstallDecoders runs.
TwoDimensionDecoder::TwoDimensionDecoder(const DEC2DProperty* record, const DecoderSettings* given)
    : property(record),
      decoderSettings(DecoderSettingsFromRecord(record)),
      settings(given != nullptr ? given : &decoderSettings),
      formatter{settings, nullptr, 0, 0, nullptr},
      scratchView{scratch, kScratchSize},
      label(),
      absent(),
      slots{&absent.linear, &absent.stack, &absent.composite, RegionDecoders{}},
      stackAndPostalDecoder(*slots.stacked),
      barAndPostalDecoder(*slots.barCode),
      paintForProductKey(),
      codeSearcher(option, *settings, formatter, label, SearcherInterfaces()),
      lastException(0) {
  label.Reset();
  slots.barCode->SetCodeSearcher(&codeSearcher);
}

// Bar codes and stacked codes go through the postal wrappers. The address of the postal pointer is
// handed over, not its value, so a postal decoder attached later can be reached without calling
// SetDecoders again.
SearcherDecoders TwoDimensionDecoder::SearcherInterfaces() {
  return SearcherDecoders{&barAndPostalDecoder, &stackAndPostalDecoder, slots.composite, &slots.regions,
                          &stackAndPostalDecoder.postal, stackedPerImage};
}

// A null entry or an empty region list keeps what is installed; a list with entries replaces the
// old one whole. The wrappers, the searcher and the bar code decoder's link back to it are then
// renewed, or they would stay on the former decoders.
void TwoDimensionDecoder::InstallDecoders(const DecoderSlots& given) {
  if (given.barCode != nullptr) slots.barCode = given.barCode;
  if (given.stacked != nullptr) slots.stacked = given.stacked;
  if (given.composite != nullptr) slots.composite = given.composite;
  if (given.regions.Count() != 0) slots.regions = given.regions;
  stackAndPostalDecoder.wrapped = slots.stacked;
  barAndPostalDecoder.wrapped = slots.barCode;
  codeSearcher.SetDecoders(SearcherInterfaces());
  slots.barCode->SetCodeSearcher(&codeSearcher);
}

int TwoDimensionDecoder::GetDefaultDecodeOption(const GrayImage& image, const DecoderSettings& p,
                                                tagDecodeOption& o) {
  DefaultDecodeOption(image.width, image.height, p.search.codeSearchMode.Get<std::int32_t>(), p.search.step.U8(), o);
  return 1;
}

// Runs the enabled filters from the highest priority down to 0. With average at 5 and black at 2,
// average goes first. Equal priorities follow the order of sources, settings before dynamic ones.
// A disabled filter may raise top, which only adds empty passes.
void TwoDimensionDecoder::ApplyFilters(unsigned width, unsigned height, unsigned stride, std::uint16_t* pixels,
                                       Simulator* simulator) const {
  GrayImage image{width, height, stride, pixels, simulator};
  const ImageFilters filters(*settings);
  const OptionFilter dynamic[3] = {OptionFilter(option.dynamicFilter[0]), OptionFilter(option.dynamicFilter[1]),
                                   OptionFilter(option.dynamicFilter[2])};
  const FilterSource* sources[6] = {&filters.black, &filters.white, &filters.average,
                                    &dynamic[0],     &dynamic[1],     &dynamic[2]};
  int top = 0;
  for (const FilterSource* s : sources) {
    if (static_cast<int>(s->Priority()) > top) top = static_cast<int>(s->Priority());
  }
  for (int priority = top; priority >= 0; --priority) {
    for (int i = 0; i < 6; ++i) {
      const FilterSource& s = *sources[i];
      if (s.Enable() == 0 || static_cast<int>(s.Priority()) != priority) continue;
      // Sources 3 to 5 repeat the kinds of 0 to 2, so dynamicFilter[1], at index 4, is a white
      // bold.
      switch (i % 3) {
        case 0: DecFilters::BlackBold(image, s.DiameterX(), s.DiameterY()); break;
        case 1: DecFilters::WhiteBold(image, s.DiameterX(), s.DiameterY()); break;
        default: DecFilters::Average(image, s.DiameterX(), s.DiameterY()); break;
      }
    }
  }
}

// Average moves all four corners by half its diameters; a bold filter adds its half diameters only
// to some coordinates. Black alone at 5 x 3 gives h = (2, 1): corner 0 moves by (2, 1), corner 1
// by (0, 1), corner 3 by (2, 0) and corner 2 stays.
void TwoDimensionDecoder::AddFiltersOffsetRegion(const DecoderSettings& p, Region& region) {
  const ImageFilters filters(p);
  const SettingsFilter &black = filters.black, &white = filters.white, &average = filters.average;
  const bool b = black.Enable() != 0, w = white.Enable() != 0, a = average.Enable() != 0;
  if (!b && !w && !a) return;
  const Vector m = a ? Vector{static_cast<int>(average.DiameterX() >> 1), static_cast<int>(average.DiameterY() >> 1)}
                     : Vector{0, 0};
  auto half = [](const FilterSource& s) {
    return Vector{static_cast<int>(s.DiameterX() >> 1), static_cast<int>(s.DiameterY() >> 1)};
  };
  Vector offset[4] = {m, m, m, m};
  if (b != w) {
    const Vector h = half(b ? static_cast<const FilterSource&>(black) : white);
    offset[0] = Vector{m.x + h.x, m.y + h.y};
    offset[1] = Vector{m.x, m.y + h.y};
    offset[3] = Vector{m.x + h.x, m.y};
  } else if (b && w) {
    // A tie counts as black first, matching the order in ApplyFilters. With black 6 x 6 first and
    // white 2 x 2, corners 0 to 3 move by (3, 3), (1, 3), (1, 1) and (3, 1).
    const bool blackFirst = black.Priority() >= white.Priority();
    const Vector f = half(blackFirst ? static_cast<const FilterSource&>(black) : white);
    const Vector s = half(blackFirst ? static_cast<const FilterSource&>(white) : black);
    offset[0] = Vector{m.x + f.x, m.y + f.y};
    offset[1] = Vector{m.x + s.x, m.y + f.y};
    offset[2] = Vector{m.x + s.x, m.y + s.y};
    offset[3] = Vector{m.x + f.x, m.y + s.y};
  }
  for (int i = 0; i < 4; ++i) {
    region.corner[i].x += offset[i].x;
    region.corner[i].y += offset[i].y;
  }
}

// The band reaches 16 pixels to either side of the middle: rows 224 to 256 of a 640 x 480 image,
// or columns 304 to 336 for direction 1. Side 0 to 1 runs along the band in both cases.
int TwoDimensionDecoder::SingleLine(const GrayImage& image, unsigned width, unsigned height) {
  const int w = static_cast<int>(width), hw = static_cast<int>(width / 2), hh = static_cast<int>(height / 2);
  const int h = static_cast<int>(height);
  Region band;
  if (settings->search.singleLineDirection.Get<std::int32_t>() == 1) {
    band = Region{{{hw + 16, 0}, {hw + 16, h - 1}, {hw - 16, h - 1}, {hw - 16, 0}}};
  } else {
    band = Region{{{0, hh - 16}, {w - 1, hh - 16}, {w - 1, hh + 16}, {0, hh + 16}}};
  }
  if (slots.barCode->StartSingleLine(image, band, 4, label) == 0) return 0;
  return formatter.Output(label) ? 1 : 0;
}

int TwoDimensionDecoder::FullSearch(GrayImage& image) {
  for (const RegionDecoder& d : slots.regions) {
    if (d.perImage != nullptr) d.perImage->ResetPerImage();
  }
  if (stackedPerImage != nullptr) stackedPerImage->ResetPerImage();
  if (stackAndPostalDecoder.postal != nullptr) stackAndPostalDecoder.postal->NewImage();
  // A separate pass, so that no scan-line decoder gets the new image before all the per-image
  // resets are done.
  for (const RegionDecoder& d : slots.regions) {
    if (d.scanLine != nullptr) d.scanLine->OnNewImage(image);
  }
  int result = option.searchMode < 3 ? static_cast<int>(codeSearcher.StartPart(image)) : 0;
  if (result != 0 && settings->ocrSearch.productKey.Bool()) {
    // A Code 128 label with 15 data entries is not returned itself: it only leads to a second
    // search, whose label replaces it. If painting fails or that search finds nothing, the label
    // is cleared and the result is 0.
    if (label.identifier.symbology == SYMBOLOGY_CODE128 && label.dataStack.Count() == 15) {
      Rectangle painted{0, 0, 0, 0};
      const bool paintedOk = paintForProductKey.Start(label.region, image, painted);
      int second = 0;
      if (paintedOk) {
        codeSearcher.paintedArea = painted;
        codeSearcher.productKeyRepaint = true;
        second = static_cast<int>(codeSearcher.StartPart(image));
        codeSearcher.productKeyRepaint = false;
      }
      if (second != 0) {
        result = second;
      } else {
        label.Reset();
        result = 0;
      }
    } else {
      result = 1;
    }
  }
  lastException = codeSearcher.resultState == 2 ? 1 : 0;
  return result;
}

int TwoDimensionDecoder::Main(unsigned width, unsigned height, unsigned stride, std::uint16_t* pixels,
                              const tagDecodeOption* given, Simulator* simulator) {
  GrayImage image{width, height, stride, pixels, simulator};
  const ReedSolomonDecoding::Binding corrections(corrector);
  Simulation::simulator = simulator;
  if (given != nullptr) {
    option = *given;
  } else {
    GetDefaultDecodeOption(image, *settings, option);
  }
  if (simulator != nullptr) simulator->OnPhase(2, 0);
  stackAndPostalDecoder.input = 0;
  ApplyFilters(width, height, stride, pixels, simulator);
  int result;
  if (settings->search.codeSearchMode.Get<std::int32_t>() == kSearchSingleLine) {
    result = SingleLine(image, width, height);
  } else {
    result = FullSearch(image);
  }
  AddFiltersOffsetRegion(*settings, label.region);
  if (simulator != nullptr) simulator->OnPhase(1, 0);
  return result;
}

}  // namespace DEC2DZarn
