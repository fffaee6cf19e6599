// readerd-decode as a user runs it: one process over many 640 x 480 grey frames with six linear
// families on, its processor time and page faults per picture, against a process that reads the
// same files through the same picture reader and hands each decoded image to zxing-cpp's
// ReadBarcodes with the same formats. Both are measured from outside (wait4's resource use), so
// what start-up, picture reading and memory handling cost shows as well as the decoding.
//   photos         corpus photographs of those families as the tool fits them to the frame, saved
//                  as 8-bit PNG (skipped without ../shared/testdata or READERD_TESTDATA)
//   scenes_png     rendered scenes of the six families (tilt, blur, noise, uneven light), 8-bit PNG
//   scenes_pgm     the same scenes as 16-bit PGM
// READERD_BENCH_FRAMES sets the frames per set (150); READERD_DECODE_BIN runs another build of the
// tool (e.g. an older commit's) on the same frames.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "imagefile/image_io.h"
#include "imagefile/load_frame.h"
#include "support/scene.h"

namespace readerd_decode_bench {

namespace {

namespace fs = std::filesystem;

// Factory settings less everything but EAN/UPC, Code 39, Codabar, Interleaved 2 of 5, Code 128 and
// Code 93 (and the zxing-cpp formats of the same families).
constexpr const char kSixLinear[] =
    "set \"read\":{\"trioptic\":false,\"industrial2of5\":false,\"iata\":false,\"gs1_databar\":false,"
    "\"gs1_databar_limited\":false,\"gs1_databar_expanded\":false,\"gs1_composite\":false,\"pdf417\":false,"
    "\"qr_code\":false,\"micro_qr\":false,\"data_matrix\":false,\"aztec_code\":false}";
constexpr ZXing::BarcodeFormats kZxingFormats = ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                                                ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE |
                                                ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::Codabar |
                                                ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::Code128 |
                                                ZXing::BarcodeFormat::Code93;
constexpr const char kZxingChild[] = "--zxing-child";

std::size_t FramesPerSet() {
  const char* env = std::getenv("READERD_BENCH_FRAMES");
  const long n = env != nullptr ? std::atol(env) : 150;
  return static_cast<std::size_t>(std::max(1L, n));
}

const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "readerd-decode-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// Corpus photographs of the six families, cycled up to the set's size.
std::vector<std::string> Photos() {
  const char* env = std::getenv("READERD_TESTDATA");
  const fs::path corpus = fs::path(env != nullptr ? env : "../shared/testdata") / "corpus";
  std::vector<std::string> sources;
  std::error_code ec;
  if (!fs::is_directory(corpus, ec)) return {};
  const char* const families[] = {"ean13-", "ean8-", "upca-", "upce-", "code39-", "codabar-", "itf-", "code128-",
                                  "code93-"};
  for (const auto& set : fs::directory_iterator(corpus, ec)) {
    const std::string name = set.path().filename().string();
    const bool wanted = std::any_of(std::begin(families), std::end(families), [&](const char* f) {
      return name.rfind(f, 0) == 0 && name.find("extension") == std::string::npos;
    });
    if (!wanted) continue;
    for (const auto& file : fs::directory_iterator(set.path(), ec)) {
      const std::string ext = file.path().extension().string();
      if (ext == ".png" || ext == ".jpg") sources.push_back(file.path().string());
    }
  }
  std::sort(sources.begin(), sources.end());
  const fs::path dir = Scratch() / "photos";
  fs::create_directories(dir);
  imagefile::FrameLoader loader;
  imagefile::Frame frame;
  std::vector<std::string> unique;
  for (std::size_t i = 0; i < sources.size() && unique.size() < FramesPerSet(); ++i) {
    if (!loader.LoadCamera(sources[i], frame.pixels)) continue;
    const std::string path = (dir / (std::to_string(unique.size()) + ".png")).string();
    if (!imagefile::WritePng(frame, path)) std::abort();
    unique.push_back(path);
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; !unique.empty() && out.size() < FramesPerSet(); ++i) out.push_back(unique[i % unique.size()]);
  return out;
}

// Scenes of the six families as a camera takes them; `pgm` writes 16-bit PGM instead of PNG.
std::vector<std::string> Scenes(bool pgm) {
  struct Kind {
    int symbology;
    const char* data;
  } const kinds[] = {
      {BARCODE_EANX, "590123412345"}, {BARCODE_UPCA, "03600029145"},  {BARCODE_CODE39, "READERD-39"},
      {BARCODE_CODABAR, "A40156B"},   {BARCODE_C25INTER, "12345678"}, {BARCODE_CODE128, "Readerd 128"},
      {BARCODE_CODE93, "READERD 93"},
  };
  const fs::path dir = Scratch() / (pgm ? "scenes_pgm" : "scenes_png");
  fs::create_directories(dir);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < FramesPerSet(); ++i) {
    const Kind& kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
    testkit::SceneOptions o;
    o.symbology = kind.symbology;
    o.data = kind.data;
    o.module = 2.0 + 0.25 * static_cast<double>(i % 5);
    o.angle = static_cast<double>((i * 37) % 360);
    o.tilt_x = static_cast<double>(i % 7) * 3;
    o.blur = 0.4 + 0.2 * static_cast<double>(i % 5);
    o.noise = 4 + static_cast<double>(i % 4) * 3;
    o.gradient = 0.3;
    o.gradient_angle = static_cast<double>(i * 53 % 360);
    o.ground_mottle = 60;
    o.seed = static_cast<std::uint32_t>(i + 1);
    const testkit::Scene s = testkit::RenderScene(o);
    if (!s.ok) {
      std::fprintf(stderr, "scene %zu: %s\n", i, s.error.c_str());
      std::abort();
    }
    const std::string path = (dir / (std::to_string(i) + (pgm ? ".pgm" : ".png"))).string();
    if (!(pgm ? imagefile::WritePgm(s.frame, path) : imagefile::WritePng(s.frame, path))) std::abort();
    out.push_back(path);
  }
  return out;
}

const std::vector<std::string>& Set(int which) {
  static const std::vector<std::string> sets[3] = {Photos(), Scenes(false), Scenes(true)};
  return sets[which];
}

std::string Self() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) std::abort();
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

struct Child {
  double cpuSeconds = 0;
  long faults = 0;
  std::size_t lines = 0;  // of its output: one per label
  bool ok = false;
};

// Runs argv to its end with its output counted, and takes its resource use from wait4.
Child RunChild(const std::vector<std::string>& args) {
  Child c;
  int out[2];
  if (::pipe(out) != 0) return c;
  const pid_t pid = ::fork();
  if (pid < 0) return c;
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);  // "no code found" lines
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) continue;
    c.lines += static_cast<std::size_t>(std::count(buf, buf + n, '\n'));
  }
  ::close(out[0]);
  int status = 0;
  rusage use{};
  if (::wait4(pid, &status, 0, &use) != pid) return c;
  c.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  c.faults = use.ru_minflt + use.ru_majflt;
  // readerd-decode ends with 1 when some picture held no code it reads.
  c.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
  return c;
}

void Report(benchmark::State& state, const std::vector<std::string>& files, double cpu, long faults,
            std::size_t labels) {
  const double runs = static_cast<double>(state.iterations()), n = static_cast<double>(files.size());
  state.counters["pictures"] = n;
  state.counters["ms_per_picture"] = cpu * 1e3 / runs / n;
  state.counters["faults_per_picture"] = static_cast<double>(faults) / runs / n;
  state.counters["labels"] = static_cast<double>(labels) / runs;
}

// range(0): the set (0 photos, 1 scenes as PNG, 2 scenes as PGM).
void Tool(benchmark::State& state) {
  const std::vector<std::string>& files = Set(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("no corpus photographs (../shared/testdata or READERD_TESTDATA)");
    return;
  }
  const char* env = std::getenv("READERD_DECODE_BIN");
  std::vector<std::string> args = {env != nullptr ? env : READERD_DECODE, "--raw", "-c", kSixLinear};
  args.insert(args.end(), files.begin(), files.end());
  double cpu = 0;
  long faults = 0;
  std::size_t labels = 0;
  for (auto _ : state) {
    const Child c = RunChild(args);
    if (!c.ok) {
      state.SkipWithError("readerd-decode failed");
      return;
    }
    state.SetIterationTime(c.cpuSeconds);
    cpu += c.cpuSeconds;
    faults += c.faults;
    labels += c.lines;
  }
  Report(state, files, cpu, faults, labels);
}

void Zxing(benchmark::State& state) {
  const std::vector<std::string>& files = Set(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("no corpus photographs (../shared/testdata or READERD_TESTDATA)");
    return;
  }
  std::vector<std::string> args = {Self(), kZxingChild};
  args.insert(args.end(), files.begin(), files.end());
  double cpu = 0;
  long faults = 0;
  std::size_t labels = 0;
  for (auto _ : state) {
    const Child c = RunChild(args);
    if (!c.ok) {
      state.SkipWithError("the zxing-cpp reader failed");
      return;
    }
    state.SetIterationTime(c.cpuSeconds);
    cpu += c.cpuSeconds;
    faults += c.faults;
    labels += c.lines;
  }
  Report(state, files, cpu, faults, labels);
}

// The zxing-cpp side as a process of its own: every picture through the same reader, kept from
// picture to picture, to 8-bit grey, then every barcode of the six families.
int ZxingChild(int count, char** paths) {
  imagefile::PictureReader reader;
  imagefile::Frame picture;
  std::vector<std::uint8_t> grey;
  ZXing::DecodeHints hints;
  hints.setFormats(kZxingFormats);
  for (int i = 0; i < count; ++i) {
    if (!reader.Load(paths[i], picture)) return 2;
    grey.resize(picture.pixels.size());
    for (std::size_t k = 0; k < grey.size(); ++k) grey[k] = static_cast<std::uint8_t>(picture.pixels[k] >> 2);
    const ZXing::ImageView view(grey.data(), picture.width, picture.height, ZXing::ImageFormat::Lum);
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) std::printf("%s\n", r.text().c_str());
  }
  return 0;
}

void Sets(benchmark::internal::Benchmark* b) {
  b->ArgName("set")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(Tool)->Apply(Sets);
BENCHMARK(Zxing)->Apply(Sets);

}  // namespace

}  // namespace readerd_decode_bench

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], readerd_decode_bench::kZxingChild) == 0) {
    return readerd_decode_bench::ZxingChild(argc - 2, argv + 2);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(readerd_decode_bench::Scratch(), ec);
  return 0;
}
