// The scenes the decode benches share (a camera's blur and noise) and their timing loops: DEC2D_Main
// through readerd-decode's reader, and zxing-cpp on the same frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#if __has_include(<ZXing/ReadBarcode.h>)
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1
#endif
#include <ZXing/ReadBarcode.h>
#define BENCH_FRAMES_ZXING 1
#endif

#include "support/scene.h"

namespace benchframes {

// A bench scene of the symbology with its bench data (others: the bench's own, to be filled in).
inline testkit::SceneOptions Scene(int symbology) {
  testkit::SceneOptions o;
  o.blur = 0.6;
  o.noise = 6;
  o.symbology = symbology;
  if (symbology == BARCODE_QRCODE) {
    o.data = "https://example.com/bench/qr";
  } else if (symbology == BARCODE_DATAMATRIX) {
    o.data = "Data Matrix bench 1234";
  } else if (symbology == BARCODE_CODE128) {
    o.data = "Code128 bench";
    o.module = 2.5;
  }
  return o;
}

// The one symbol the peer benches show both readers, turned by angle degrees, a little softer and
// noisier than Scene's (the symbology's options are the bench's own).
inline testkit::SceneOptions PeerScene(int symbology, const std::string& data, double module, double angle) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.angle = angle;
  o.blur = 0.7;
  o.noise = 8;
  return o;
}

// reader (a readerd_decode::DecodeReader) on a fresh copy of the frame each turn, as DEC2D_Main may
// filter the frame in place; the labels it gives, per turn.
template <typename Reader>
void TimeDecode(benchmark::State& state, Reader& reader, const std::vector<std::uint16_t>& source) {
  std::vector<std::uint16_t> frame;
  std::size_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the copy is not the decoder's time
    frame = source;
    state.ResumeTiming();
    labels += reader.Decode(frame, true).size();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}

#if defined(BENCH_FRAMES_ZXING)
// zxing-cpp's ReadBarcode with default options on the 640 x 480 frame, its samples back to 8 bits;
// its valid reads, per turn.
inline void TimeZxing(benchmark::State& state, const std::vector<std::uint16_t>& source) {
  std::vector<std::uint8_t> grey(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) grey[i] = static_cast<std::uint8_t>(source[i] >> 2);
  std::size_t labels = 0;
  for (auto _ : state) {
    const ZXing::ImageView view(grey.data(), 640, 480, ZXing::ImageFormat::Lum);
    labels += ZXing::ReadBarcode(view, ZXing::DecodeHints()).isValid();
  }
  state.counters["labels"] = benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kAvgIterations);
}
#endif

}  // namespace benchframes
