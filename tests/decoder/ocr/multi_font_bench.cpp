// The multi-font reader with OCR-B, OCR-A and the dynamic font (OCR-B and OCR-A) on a found
// 44-character OCR-B line, and a 20-character OCR G2 slot line read with the factory slot list
// (1,384 samples), with a longer one and with 33 of the largest tables (2,211 samples, the most a
// slot's list can load) on a line of the first of them. Where libtesseract is found, it reads an 8-bit crop of the
// same 44-character line in one-line mode as the peer to compare with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ocr/multi_font_reader.h"
#include "ocr/ocrg2_slot.h"
#include "settings_route.h"
#include "support/text.h"

#ifdef OCR_TESSERACT
#include <tesseract/baseapi.h>
#endif

namespace {

using namespace DEC2DZarn;

constexpr char kMrz[] = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";

// The settings through the settings record: OCR-B, OCR-A and the dynamic font (OCR-B and OCR-A)
// on, letters, digits and '<', any length up to 64; slot 1 reads those characters.
struct Bench {
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  std::unique_ptr<FontList> fonts;
  std::vector<unsigned char> area = std::vector<unsigned char>(200000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 200000});
  std::unique_ptr<StringReader> strings;
  std::unique_ptr<MultiFontLineReader> reader;
  testkit::TextScene scene;
  std::vector<Point> centres;
  std::vector<char> flags;
  StringLine line{};

  explicit Bench(unsigned length, const char* table = "OCR_B", const char* text = kMrz) {
    ocrtest::Set(R"("read":{"ocrb":true,"ocra":true,"ms_gothic":false,"ms_mincho":false,"e13b":false,"dynamic_font":true})");
    for (const char* font : {"ocrb", "ocra", "dynamic_font"}) {
      ocrtest::Set(std::string(R"("fixed_length":{")") + font + R"(":{"fix":[],"range":{"min":0,"max":64}}})");
      ocrtest::Set(std::string(R"("code":{"ocr":{"character_kind":{")") + font + R"(":["ALPHABET_NUMERIC_SIGN"]}}})");
    }
    ocrtest::Set(R"("code":{"ocr":{"dynamic_font_list":["OCR_B","OCR_A"]}})");
    ocrtest::Set(R"("code":{"ocrg2":{"ocrg2_1":{"character_list":["0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<"]}}})");
    fonts = std::make_unique<FontList>(ocr, slots);
    strings = std::make_unique<StringReader>(scratch, ocr, slots, *fonts);
    reader = std::make_unique<MultiFontLineReader>(scratch, *strings, ocr);
    testkit::TextOptions o;
    o.manifest = OCR_MANIFEST;
    o.table = table;
    o.text = std::string(text, length);
    o.height = length > 30 ? 15 : 22;
    o.scene.blur = 0.7;
    o.scene.noise = 5;
    scene = testkit::RenderText(o);
    for (const auto& c : scene.corners)
      centres.push_back(Point{static_cast<int>((c[0].x + c[2].x) / 2 + 0.5), static_cast<int>((c[0].y + c[2].y) / 2 + 0.5)});
    flags.assign(centres.size(), 0);
    const int n = static_cast<int>(centres.size());
    line.centres = centres.data();
    line.centreCount = line.characterCount = static_cast<unsigned>(n);
    line.blockFlags = reinterpret_cast<const bool*>(flags.data());
    line.blockFlagCount = line.centreCount;
    const Point a = centres.front(), b = centres.back();
    line.start = Point{a.x - (b.x - a.x) / (n - 1), a.y};
    line.end = Point{b.x + (b.x - a.x) / (n - 1), b.y};
  }
  GrayImage Image() {
    return GrayImage{static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height),
                     static_cast<unsigned>(scene.frame.width), scene.frame.pixels.data(), nullptr};
  }
};

void BM_MultiFontReader44(benchmark::State& state) {
  Bench b(44);
  DecodedLabel label;
  const GrayImage image = b.Image();
  if (!b.reader->Start(image, VirtualArray<const StringLine>{&b.line, 1}, false, label) ||
      std::string(label.data, label.DataLength()) != kMrz) {
    state.SkipWithError("misread");
    return;
  }
  for (auto _ : state) {
    const bool ok = b.reader->Start(image, VirtualArray<const StringLine>{&b.line, 1}, false, label);
    if (!ok) state.SkipWithError("not read");
    benchmark::DoNotOptimize(label.DataLength());
  }
}
BENCHMARK(BM_MultiFontReader44)->Unit(benchmark::kMillisecond);

#ifdef OCR_TESSERACT
// libtesseract (single-line mode, English data) on the same line: its ink box plus one character
// height of paper, cut to the frame, at 8 bits. The label shows what it read.
void BM_TesseractLine44(benchmark::State& state) {
  Bench b(44);
  const testkit::Frame& f = b.scene.frame;
  double left = f.width, top = f.height, right = 0, bottom = 0;
  for (const auto& c : b.scene.corners)
    for (const auto& p : c) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
  const int margin = static_cast<int>(std::ceil(bottom - top));
  const int x0 = std::max(0, static_cast<int>(std::floor(left)) - margin);
  const int y0 = std::max(0, static_cast<int>(std::floor(top)) - margin);
  const int x1 = std::min(f.width, static_cast<int>(std::ceil(right)) + margin);
  const int y1 = std::min(f.height, static_cast<int>(std::ceil(bottom)) + margin);
  const int w = x1 - x0, h = y1 - y0;
  std::vector<unsigned char> crop(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) crop[static_cast<std::size_t>(y) * w + x] = static_cast<unsigned char>(f.At(x0 + x, y0 + y) >> 2);

  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, "eng") != 0) {
    state.SkipWithError("no English data for tesseract");
    return;
  }
  api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  // The alphabet our reader is given: letters, digits and '<'.
  api.SetVariable("tessedit_char_whitelist", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789<");
  const auto read = [&] {
    api.SetImage(crop.data(), w, h, 1, w);
    api.SetSourceResolution(300);
    char* t = api.GetUTF8Text();
    std::string text = t != nullptr ? t : "";
    delete[] t;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  };
  const std::string first = read();
  if (first.empty()) {
    state.SkipWithError("tesseract read nothing");
    return;
  }
  state.SetLabel(first);
  for (auto _ : state) {
    const std::string text = read();
    benchmark::DoNotOptimize(text.size());
  }
  api.End();
}
BENCHMARK(BM_TesseractLine44)->Unit(benchmark::kMillisecond);
#endif

// The slot line read with the slot's dynamic font loaded from the given list.
void ReadSlotLine(benchmark::State& state, Bench& b, const char* const* list, unsigned count) {
  std::string names;
  for (unsigned i = 0; i < count; ++i) names += std::string(i == 0 ? "\"" : ",\"") + list[i] + "\"";
  ocrtest::Set(R"("code":{"ocrg2":{"ocrg2_1":{"font_list":[)" + names + "]}}}");
  b.fonts->UpdateOCRG2(1);
  state.counters["samples"] = b.fonts->ReferOCRG2(1).GetCharacterSampleArray().count;
  const GrayImage image = b.Image();
  char text[64];
  for (auto _ : state) {
    auto stack = StackInterface<char>::Over(text, 64);
    bool negative = false;
    const bool ok = b.strings->StartForOCRG2(image, VirtualArray<const StringLine>{&b.line, 1}, 1, false, negative,
                                             nullptr, stack);
    if (!ok) state.SkipWithError("not read");
    benchmark::DoNotOptimize(stack.Count());
  }
}

void BM_SlotLine20(benchmark::State& state) {
  Bench b(20);
  // The factory list of slots 1-4, then (for the longer list) the same fonts again up to 33 entries.
  const char* const factory[] = {"OCR_B", "OCR_A", "MS_GOTHIC", "MS_MINCHO", "DELIVERY_SLIPS_NUM",
                                 "ARIAL", "CENTURY", "CENTURY_GOTHIC", "CONSOLAS", "ROBOTO",
                                 "ROBOTO_MONO", "SANFRANCISCO", "SANFRANCISCO_MONO", "TIMES_NEW_ROMAN",
                                 "VERDANA", "HGP_KYOUKASHOTAI", "YU_GOTHIC", "YU_MINCHO", "HOT_PRINT_NUM",
                                 "BATANG", "DF_KAI_SB", "HG_MARU_GOTHIC_MPRO", "DOTUM", "GARAMOND",
                                 "CAMBRIA"};
  const char* list[33];
  const unsigned count = static_cast<unsigned>(state.range(0));
  for (unsigned i = 0; i < count; ++i) list[i] = factory[i % 25];
  ReadSlotLine(state, b, list, count);
}
BENCHMARK(BM_SlotLine20)->Arg(25)->Arg(33)->Unit(benchmark::kMillisecond);

// The largest load: 33 entries of the two 67-sample tables.
void BM_SlotLine20Largest(benchmark::State& state) {
  Bench b(20, "TIMES_NEW_ROMAN", "0123456789ABCDEFGHJK");
  const char* list[33];
  for (unsigned i = 0; i < 33; ++i) list[i] = i % 2 == 0 ? "TIMES_NEW_ROMAN" : "YU_MINCHO";
  ReadSlotLine(state, b, list, 33);
}
BENCHMARK(BM_SlotLine20Largest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
