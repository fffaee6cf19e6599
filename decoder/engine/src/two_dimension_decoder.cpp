#include "engine/two_dimension_decoder.h"

#include "engine/dec_filters.h"

namespace DEC2DZarn {

using K = PropertyKey;

Simulator* Simulation::simulator = nullptr;

TwoDimensionDecoder::TwoDimensionDecoder(const DEC2DProperty* record)
    : TwoDimensionDecoder(record, nullptr) {}

TwoDimensionDecoder::TwoDimensionDecoder(const EngineSettings& given) : TwoDimensionDecoder(nullptr, &given) {}

TwoDimensionDecoder::TwoDimensionDecoder(const DEC2DProperty* record, const EngineSettings* given)
    : property(record),
      recordSettings(record),
      settings(given != nullptr ? given : &recordSettings),
      formatter{settings, nullptr, 0, 0, nullptr},
      scratchView{scratch, kScratchSize},
      label(),
      absent(),
      slots{&absent.linear, &absent.matrix, &absent.stack, &absent.composite, &absent.region, &absent.lPattern,
            &absent.dot, &absent.region, {nullptr, nullptr, nullptr}},
      stackAndPostalDecoder(*slots.pdf),
      barAndPostalDecoder(*slots.barCode),
      paintForProductKey(),
      codeSearcher(option, *settings, formatter, label, SearcherInterfaces()),
      lastException(0) {
  label.Reset();
  slots.barCode->SetCodeSearcher(&codeSearcher);
}

SearcherDecoders TwoDimensionDecoder::SearcherInterfaces() {
  return SearcherDecoders{&barAndPostalDecoder, &stackAndPostalDecoder, slots.oldMatrix, slots.dataMatrix,
                          slots.qrCode,         slots.aztec,            slots.composite, slots.dotCode};
}

void TwoDimensionDecoder::InstallDecoders(const DecoderSlots& given) {
  if (given.barCode != nullptr) slots.barCode = given.barCode;
  if (given.oldMatrix != nullptr) slots.oldMatrix = given.oldMatrix;
  if (given.pdf != nullptr) slots.pdf = given.pdf;
  if (given.composite != nullptr) slots.composite = given.composite;
  if (given.aztec != nullptr) slots.aztec = given.aztec;
  if (given.dataMatrix != nullptr) slots.dataMatrix = given.dataMatrix;
  if (given.dotCode != nullptr) slots.dotCode = given.dotCode;
  if (given.qrCode != nullptr) slots.qrCode = given.qrCode;
  for (int i = 0; i < 3; ++i) {
    if (given.perImage[i] != nullptr) slots.perImage[i] = given.perImage[i];
  }
  stackAndPostalDecoder.wrapped = slots.pdf;
  barAndPostalDecoder.wrapped = slots.barCode;
  codeSearcher.SetDecoders(SearcherInterfaces());
  slots.barCode->SetCodeSearcher(&codeSearcher);
}

int TwoDimensionDecoder::GetDefaultDecodeOption(const GrayImage& image, const EngineSettings& p,
                                                tagDecodeOption& o) {
  DefaultDecodeOption(image.width, image.height, p.Int(K::kCodeSearchMode), p.U8(K::kSearchStep), o);
  return 1;
}

void TwoDimensionDecoder::ApplyFilters(unsigned width, unsigned height, unsigned stride, std::uint16_t* pixels,
                                       Simulator* simulator) const {
  GrayImage image{width, height, stride, pixels, simulator};
  const SettingsFilter black(*settings, K::kBlackBoldEnable);
  const SettingsFilter white(*settings, K::kWhiteBoldEnable);
  const SettingsFilter average(*settings, K::kMovingAverageEnable);
  const OptionFilter dynamic[3] = {OptionFilter(option.dynamicFilter[0]), OptionFilter(option.dynamicFilter[1]),
                                   OptionFilter(option.dynamicFilter[2])};
  const FilterSource* sources[6] = {&black, &white, &average, &dynamic[0], &dynamic[1], &dynamic[2]};
  int top = 0;
  for (const FilterSource* s : sources) {
    if (static_cast<int>(s->Priority()) > top) top = static_cast<int>(s->Priority());
  }
  for (int priority = top; priority >= 0; --priority) {
    for (int i = 0; i < 6; ++i) {
      const FilterSource& s = *sources[i];
      if (s.Enable() == 0 || static_cast<int>(s.Priority()) != priority) continue;
      switch (i % 3) {
        case 0: DecFilters::BlackBold(image, s.DiameterX(), s.DiameterY()); break;
        case 1: DecFilters::WhiteBold(image, s.DiameterX(), s.DiameterY()); break;
        default: DecFilters::Average(image, s.DiameterX(), s.DiameterY()); break;
      }
    }
  }
}

void TwoDimensionDecoder::AddFiltersOffsetRegion(const EngineSettings& p, Region& region) {
  const SettingsFilter black(p, K::kBlackBoldEnable);
  const SettingsFilter white(p, K::kWhiteBoldEnable);
  const SettingsFilter average(p, K::kMovingAverageEnable);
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

int TwoDimensionDecoder::SingleLine(const GrayImage& image, unsigned width, unsigned height) {
  const int w = static_cast<int>(width), hw = static_cast<int>(width / 2), hh = static_cast<int>(height / 2);
  const int h = static_cast<int>(height);
  Region band;
  if (settings->Int(K::kSingleLineDirection) == 1) {
    band = Region{{{hw + 16, 0}, {hw + 16, h - 1}, {hw - 16, h - 1}, {hw - 16, 0}}};
  } else {
    band = Region{{{0, hh - 16}, {w - 1, hh - 16}, {w - 1, hh + 16}, {0, hh + 16}}};
  }
  if (slots.barCode->StartSingleLine(image, band, 4, label) == 0) return 0;
  return formatter.Output(label) ? 1 : 0;
}

int TwoDimensionDecoder::FullSearch(GrayImage& image) {
  for (PerImageState* s : slots.perImage) {
    if (s != nullptr) s->ResetPerImage();
  }
  slots.oldMatrix->OnNewImage(image);
  int result = option.searchMode < 3 ? static_cast<int>(codeSearcher.StartPart(image)) : 0;
  if (result != 0 && settings->Bool(K::kWinProductKey)) {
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
  if (settings->Int(K::kCodeSearchMode) == kSearchSingleLine) {
    result = SingleLine(image, width, height);
  } else {
    result = FullSearch(image);
  }
  AddFiltersOffsetRegion(*settings, label.region);
  if (simulator != nullptr) simulator->OnPhase(1, 0);
  return result;
}

}  // namespace DEC2DZarn
