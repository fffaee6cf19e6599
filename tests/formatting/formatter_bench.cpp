// The plain road of one label: SetDecodeResult to the queued records.
#include <benchmark/benchmark.h>

#include <string>

#include "core/decoded_label.h"
#include "formatting/data_edit_pattern.h"
#include "formatting/formatter.h"
#include "formatting/gs1_conversion.h"

#include <cstring>

namespace {

// Drops what the formatter sends, so that the timing covers formatting alone. Push still touches
// the bytes through DoNotOptimize, which keeps the compiler from removing the work that produced
// them.
class Discard : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override { benchmark::DoNotOptimize(record.bytes.data()); }
  void IndicatorAction(int, int) override {}
  void PlayBuzzer(int, int) override {}
  unsigned char InterfaceCode() override { return code; }
  unsigned char code = 9;
};

// The first argument is the label length and the second the interface code.
void PlainRoad(benchmark::State& state) {
  static Formatter formatter;
  Discard services;
  services.code = static_cast<unsigned char>(state.range(1));
  // Must be set on each entry: the formatter is static and outlives this call, while services
  // lives on the stack.
  formatter.SetServices(&services);
  DEC2DZarn::CommonSymbologyIdentifier id(SYMBOLOGY_QR);
  std::string data(static_cast<std::size_t>(state.range(0)), 'A');
  for (auto _ : state) {
    formatter.SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), nullptr, nullptr, 0);
    // The ECI search belongs between storing the label and formatting it, as it runs on the same
    // data.
    formatter.SearchECIPatterns(data.data(), static_cast<unsigned>(data.size()));
    benchmark::DoNotOptimize(formatter.FormatData());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// Code 9 measures output as bytes and 10 the way through code page conversion, each with a short
// label and with 8192 bytes, the longest a label can be.
BENCHMARK(PlainRoad)->Args({20, 9})->Args({8192, 9})->Args({20, 10})->Args({8192, 10});

// GS1 element strings through memory 5: 300 elements (6,899 bytes) convert, 356 (8,187 bytes)
// would exceed a label's room once converted and are refused after the whole match.
void Gs1ThroughMemoryFive(benchmark::State& state) {
  static Formatter formatter;
  Discard services;
  formatter.SetServices(&services);
  zarn_gs1::Gs1ConversionSettings s;
  s.decodemodec128 = 2;
  s.gs1outputmode = 2;
  s.outaimfirstfnc1 = false;
  zarn_gs1::DataWitchConversion(s, formatter);
  DEC2DZarn::CommonSymbologyIdentifier id(SYMBOLOGY_CODE128);
  id.modifier = 1;
  // Four bytes copy the closing zero along with the three characters.
  std::memcpy(id.aim, "]C1", 4);
  id.codeId = 'T';
  std::string data;
  // An element is 22 bytes, and each one after the first has a separator in front: 300 * 22 + 299
  // = 6,899.
  for (int i = 0; i < state.range(0); ++i) data += (i ? "\x1D" : "") + std::string("10") + std::string(20, 'A');
  for (auto _ : state) {
    formatter.SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), nullptr, nullptr, 0);
    benchmark::DoNotOptimize(formatter.FormatData());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Gs1ThroughMemoryFive)->Arg(300)->Arg(356);

// The matcher on patterns that backtrack the most: nested loops end at the step budget.
void WorstPattern(benchmark::State& state) {
  using namespace zarn_data_edit;
  static DataWitchPattern pattern;
  static LimitedStringBuffer pool;
  static zarn_string_library::DataWitchFunctionExecutor executor;
  // The input is nothing but the letter a, so the final b, x or c is not found and the matcher has
  // to try the ways of splitting the text.
  const char* sentences[] = {"(a*)*b", ".*.*.*x", "(a|aa)*c"};
  pattern.ConvertFromCString(sentences[state.range(0)]);
  const unsigned n = static_cast<unsigned>(state.range(1));
  LabelAttributes label;
  label.code = 'X';
  for (auto _ : state) {
    // Refilled on each pass so that the pool holds just the n characters that the DataWitchString
    // covers; the refill is part of the measured time.
    pool.length = 0;
    for (unsigned i = 0; i < n; ++i) pool.Append(DecodeDataByte::Of('a'));
    RegexGroups groups;
    bool flag = false;
    benchmark::DoNotOptimize(pattern.Table().Matches(DataWitchString{0, 0, n}, groups, pool, flag, 0, executor, label));
  }
}
BENCHMARK(WorstPattern)->Args({0, 8000})->Args({1, 200})->Args({2, 40});

}  // namespace

BENCHMARK_MAIN();
