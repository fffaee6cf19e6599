// What DotCode costs the other symbologies while it is off: the QR, Data Matrix and Code 128 bench
// frames through DEC2D_Main on the full handle with "dot_code" off (Arg 0) and on a handle whose
// dot slot holds no decoder (Arg 1), in user-space instructions per frame where the kernel lets
// the process count them. Where it does not, count under callgrind, one run per repetition:
//   valgrind --tool=callgrind --toggle-collect=DEC2D_Main matrix_dotcode_gate_bench
//     --benchmark_filter=QrFrame/0 --benchmark_min_time=0.000001 --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../scenes/bench_frames.h"
#include "core/dec2d_property.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "support/scene.h"
#include "support/set_command.h"

namespace {

// User-space instructions of this thread; -1 where the kernel refuses the counter.
class Instructions {
 public:
  // The zeroed struct leaves every option not set here at its default. Pid 0 with cpu -1 follows
  // the calling thread across CPUs, so work done on other threads is not counted. The counter
  // opens disabled and counts nothing until Start; a refused call leaves a negative fd_, which the
  // other methods test.
  Instructions() {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~Instructions() {
    if (fd_ >= 0) close(fd_);
  }
  bool Valid() const { return fd_ >= 0; }
  // Resetting before enabling makes each Start/Stop pair stand alone, so Decode can add up the
  // results without subtracting an earlier total.
  void Start() const {
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  // The counter is stopped before it is read, so the value covers just the span since Start. A
  // short or failed read gives -1, as a refused counter does.
  long long Stop() const {
    if (fd_ < 0) return -1;
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    long long n = 0;
    return read(fd_, &n, sizeof n) == static_cast<ssize_t>(sizeof n) ? n : -1;
  }

 private:
  int fd_ = -1;
};

struct NoDots : DEC2DZarn::AbstractDotDecoder {
  bool Start(const DEC2DZarn::GrayImage&, const DEC2DZarn::Dot&, DEC2DZarn::DecodedLabel&) override { return false; }
  bool Reads() const override { return false; }
};
struct NoStore : DEC2DZarn::PerImageState {
  void ResetPerImage() override {}
};

DEC2D_HANDLE Handle(bool withDotCode) {
  static const bool settings = [] {
    zarn_configuration::GetCommandLanguage();
    static const DEC2DZarn::DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    return true;
  }();
  (void)settings;
  static NoDots noDots;
  static NoStore noStore;
  auto make = [](bool dots) {
    DEC2D_HANDLE h = DEC2D_CreateDecoderHandle();
    DEC2D_ADDONS_ImplementSingletonOCR(h);
    if (!dots) {
      DEC2DZarn::DecoderSlots slots{};
      slots.regions = DEC2DZarn::DecoderHandle::From(h)->slots.regions;
      // Regions without a dot decoder stay as they are. Where there is one, its per-image state is
      // replaced along with it, so the pair stays matched.
      for (DEC2DZarn::RegionDecoder& d : slots.regions) {
        if (d.dot == nullptr) continue;
        d.dot = &noDots;
        d.perImage = &noStore;
      }
      DEC2DZarn::DecoderHandle::From(h)->InstallDecoders(slots);
    }
    return h;
  };
  static DEC2D_HANDLE full = make(true), without = make(false);
  return withDotCode ? full : without;
}

bool Count(void* context, const tagDecodedLabel*) {
  ++*static_cast<int*>(context);
  return true;
}

// kind indexes kSymbologies unchecked, so it must be 0 to 2.
std::vector<std::uint16_t> Frame(int kind) {
  static const int kSymbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_CODE128};
  return testkit::RenderScene(benchframes::Scene(kSymbologies[kind])).frame.pixels;
}

void Decode(benchmark::State& state, int kind) {
  testkit::Set(R"("read":{"dot_code":false})");
  DEC2D_HANDLE h = Handle(state.range(0) == 0);
  const std::vector<std::uint16_t> source = Frame(kind);
  std::vector<std::uint16_t> frame;
  const Instructions counter;
  int labels = 0;
  long long instructions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // DEC2D_Main gets a mutable pointer, so each iteration starts from a fresh copy of the pixels,
    // made while the clock is paused.
    frame = source;
    DEC2D_ImplementFormatter(h, &labels, 0, 0, Count);
    DEC2D_OnTriggerDown(h);
    state.ResumeTiming();
    // Counting starts after ResumeTiming, which keeps the benchmark library's own timer work out
    // of the instruction count.
    counter.Start();
    DEC2D_Main(h, 640, 480, 640, frame.data(), nullptr);
    instructions += counter.Stop();
  }
  state.counters["labels"] = benchmark::Counter(labels, benchmark::Counter::kAvgIterations);
  // With no counter each Stop returns -1, so 10 iterations would sum to -10 and average to -1; the
  // column is left out instead.
  if (counter.Valid()) {
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kAvgIterations);
  }
}

void QrFrame(benchmark::State& state) { Decode(state, 0); }
void DataMatrixFrame(benchmark::State& state) { Decode(state, 1); }
void LinearFrame(benchmark::State& state) { Decode(state, 2); }

BENCHMARK(QrFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DataMatrixFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LinearFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
