// The plain road of one label: SetDecodeResult to the queued records.
#include <benchmark/benchmark.h>

#include <string>

#include "core/decoded_label.h"
#include "formatting/formatter.h"

namespace {

class Discard : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override { benchmark::DoNotOptimize(record.bytes.data()); }
  void IndicatorAction(int, int) override {}
  void PlayBuzzer(int, int) override {}
  unsigned char InterfaceCode() override { return code; }
  unsigned char code = 9;
};

void PlainRoad(benchmark::State& state) {
  static Formatter formatter;
  Discard services;
  services.code = static_cast<unsigned char>(state.range(1));
  formatter.SetServices(&services);
  DEC2DZarn::CommonSymbologyIdentifier id(SYMBOLOGY_QR);
  std::string data(static_cast<std::size_t>(state.range(0)), 'A');
  for (auto _ : state) {
    formatter.SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), nullptr, nullptr, 0);
    formatter.SearchECIPatterns(data.data(), static_cast<unsigned>(data.size()));
    benchmark::DoNotOptimize(formatter.FormatData());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(PlainRoad)->Args({20, 9})->Args({8192, 9})->Args({20, 10})->Args({8192, 10});

}  // namespace

BENCHMARK_MAIN();
