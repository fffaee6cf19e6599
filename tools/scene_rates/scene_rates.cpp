// scene_rates: read-rate grids of the camera kit's conditions, per family and size.
//   scene_rates [--frames N] [--jobs N] [--sizes a,b,..] [--conditions a,b,..] [--turns a,b,..] [--all-on]
//               [--closeup] [--zxing] [--spread S] FAMILY...
//   scene_rates --list
// --closeup draws each frame as a reader held close to the label sees it: the symbol with its
// quiet zone spans a random 60-100 % of what the frame allows (its width, unless the symbol's
// height or turn limits it first). The size passed to the family is then the nominal module size
// its data is fitted to (the round-trip families draw shorter data for larger sizes); the module
// drawn follows from the span, and each row prints the range drawn. Its default conditions are
// sharp_clean, base, noise0 (blur 0.8 px alone), turn3_10 (turned a random 3-10 degrees either
// way), tilt20 and rot90, its default sizes 2, 3, 4, 6 and 8.
// --zxing (on with --closeup) reads every frame with zxing-cpp as well and prints its reads beside
// ours ("z" and a count; "z-" where zxing-cpp reads none of the symbols even drawn clean, or not the
// symbology: composites, Codablock F): a frame counts for it when it gives what it reads from a clean
// drawing of the same symbol.
// --spread S prints every symbol with ink spread of S modules (dark grows S/2 on each side, |S| < 1).
// --save DIR writes each cell's first missed or wrong frame there as PNG (family_size_condition_k.png).
// Prints, per size, reads out of frames for each condition, then the family's totals and its wrong
// reads (a label whose data differs from the symbol's; a cell's first one with its frame index k).
// --turns turns every frame further by each of the given angles (degrees, added to the
// condition's): the grid then has a row per size and condition and a column per turn, so that a
// reading that depends on the direction shows side by side. --all-on switches every listed family's settings on together. Exit status 1 when any wrong
// read was seen (but in a family named by --wrong-ok FAMILY: printed, not failed), a frame could not
// be rendered or a family read none of its frames.
#include <fnmatch.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>

#include <random>

#include "tools/decode_reader.h"
#include "rates.h"
#include "support/camera.h"
#include "support/image_io.h"

namespace rates {

std::vector<Family>& Registry() {
  static std::vector<Family> families;
  return families;
}

namespace {

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t comma = s.find(',', start);
    const std::size_t end = comma == std::string::npos ? s.size() : comma;
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

struct Cell {
  std::size_t family = 0;
  double size = 0;
  std::size_t condition = 0;
  double turn = 0;
  int reads = 0, wrong = 0, frames = 0, unrendered = 0, oversize = 0;
  int peerReads = 0, peerKnown = 0;  // zxing-cpp's reads; frames whose clean drawing it reads
  double leastModule = 0, mostModule = 0;
  std::string firstWrong;
};

std::string saveDir;
bool closeup = false, peer = false;

// The camera kit's conditions and the close-up's own: turned a random 3-10 degrees either way.
constexpr const char* kTurnedAFew = "turn3_10";
const std::vector<testkit::Condition>& Conditions() {
  static const std::vector<testkit::Condition> conditions = [] {
    std::vector<testkit::Condition> all = testkit::CameraConditions();
    all.push_back({kTurnedAFew, 0.8, 8, 0, 0});
    return all;
  }();
  return conditions;
}

// Where the symbol-space offset (x, y) from the symbol's centre, in pixels, lands relative to the
// centre on the frame: the renderer's turn, tilt and pinhole projection (scene.h).
testkit::Point Project(const testkit::SceneOptions& o, double x, double y) {
  constexpr double kRadians = 3.14159265358979323846 / 180;
  const double a = o.angle * kRadians, tx = o.tilt_x * kRadians, ty = o.tilt_y * kRadians;
  const double x1 = x * std::cos(a) - y * std::sin(a), y1 = x * std::sin(a) + y * std::cos(a);
  const double y2 = y1 * std::cos(tx), z2 = -y1 * std::sin(tx);
  const double x3 = x1 * std::cos(ty) - z2 * std::sin(ty), z3 = z2 * std::cos(ty) + x1 * std::sin(ty);
  const double scale = o.focal / (o.focal + z3);
  return {x3 * scale, y2 * scale};
}

// The module size at which the symbol and its quiet zone span `share` of what the frame allows
// around the options' centre; 0 when zint cannot draw the symbol.
double CloseupModule(const testkit::SceneOptions& options, double share) {
  testkit::SceneOptions probe = options;
  probe.frame_width = 1;
  probe.frame_height = 1;
  probe.centre_x = probe.centre_y = 0.5;
  probe.blur = probe.noise = 0;
  const testkit::Scene shape = testkit::RenderScene(probe);
  if (!shape.ok) return 0;
  const double w = shape.symbol_width + 2 * options.quiet_zone, h = shape.symbol_height + 2 * options.quiet_zone;
  // The largest module that keeps every corner of the quiet zone inside the frame; perspective
  // makes the extent grow a little faster than the module, so a few rounds settle it.
  double module = 1;
  for (int round = 0; round < 4; ++round) {
    double need = 0;
    for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
      const testkit::Point p = Project(options, u * w * module, v * h * module);
      need = std::max(need, p.x > 0 ? p.x / (options.frame_width - options.centre_x) : -p.x / options.centre_x);
      need = std::max(need, p.y > 0 ? p.y / (options.frame_height - options.centre_y) : -p.y / options.centre_y);
    }
    if (need <= 0) return 0;
    module /= need;
  }
  return module * share;
}

// The formats zxing-cpp reports for a zint symbology; None where it reads none of it as a whole
// (it reads a composite's linear part and a Codablock F's rows as Code 128, which is no read).
ZXing::BarcodeFormats PeerFormats(int symbology) {
  using F = ZXing::BarcodeFormat;
  switch (symbology) {
    case BARCODE_CODE128: case BARCODE_GS1_128: case BARCODE_EAN14: case BARCODE_NVE18: case BARCODE_HIBC_128:
      return F::Code128;
    case BARCODE_CODE39: case BARCODE_EXCODE39: case BARCODE_LOGMARS: case BARCODE_HIBC_39: return F::Code39;
    case BARCODE_CODE93: return F::Code93;
    case BARCODE_CODABAR: return F::Codabar;
    case BARCODE_C25INTER: case BARCODE_ITF14: case BARCODE_DPLEIT: case BARCODE_DPIDENT: return F::ITF;
    case BARCODE_EANX: case BARCODE_UPCA: case BARCODE_UPCE: return F::EAN13 | F::EAN8 | F::UPCA | F::UPCE;
    case BARCODE_DBAR_OMN: case BARCODE_DBAR_STK: case BARCODE_DBAR_OMNSTK: return F::DataBar;
    case BARCODE_DBAR_EXP: case BARCODE_DBAR_EXPSTK: return F::DataBarExpanded;
    case BARCODE_QRCODE: return F::QRCode;
    case BARCODE_MICROQR: return F::MicroQRCode;
    case BARCODE_DATAMATRIX: return F::DataMatrix;
    case BARCODE_AZTEC: return F::Aztec;
    case BARCODE_PDF417: case BARCODE_PDF417COMP: return F::PDF417;
    case BARCODE_MAXICODE: return F::MaxiCode;
    default: return F::None;
  }
}

sigjmp_buf peerAborted;
void OnPeerAbort(int) { siglongjmp(peerAborted, 1); }

// What zxing-cpp reads on a frame of 10-bit samples, a UPC/EAN add-on with its symbol. Debian's
// zxing-cpp 1.4 keeps its assertions, and one of them (comparing the lines of a DataBar read) fails
// on some frames: such a frame counts as not read by it, not as the end of the worker.
ZXing::Result PeerRead(const testkit::Frame& frame, ZXing::BarcodeFormats formats) {
  static std::vector<std::uint8_t> grey;
  grey.resize(frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(std::min(1023, static_cast<int>(frame.pixels[i])) >> 2);
  ZXing::DecodeHints hints;
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  hints.setFormats(formats);
  struct sigaction guard {}, previous {};
  guard.sa_handler = OnPeerAbort;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGABRT, &guard, &previous);
  ZXing::Result result;
  if (sigsetjmp(peerAborted, 1) == 0)
    result = ZXing::ReadBarcode({grey.data(), frame.width, frame.height, ZXing::ImageFormat::Lum}, hints);
  else
    result = ZXing::Result();
  sigaction(SIGABRT, &previous, nullptr);
  return result;
}

// What zxing-cpp reads from the symbol drawn clean (sharp, upright, white paper, three pixels a
// module); nothing when it reads none or does not read the symbology.
bool PeerReference(testkit::SceneOptions o, ZXing::Result& reference) {
  const ZXing::BarcodeFormats formats = PeerFormats(o.symbology);
  if (formats.empty()) return false;
  testkit::SceneOptions probe = o;
  probe.frame_width = probe.frame_height = 1;
  probe.centre_x = probe.centre_y = 0.5;
  const testkit::Scene shape = testkit::RenderScene(probe);
  if (!shape.ok) return false;
  o.module = 3;
  o.quiet_zone = std::max(o.quiet_zone, 10.0);
  o.frame_width = static_cast<int>((shape.symbol_width + 2 * o.quiet_zone) * o.module) + 2;
  o.frame_height = static_cast<int>((shape.symbol_height + 2 * o.quiet_zone) * o.module) + 2;
  o.centre_x = o.frame_width / 2.0;
  o.centre_y = o.frame_height / 2.0;
  o.angle = o.tilt_x = o.tilt_y = o.cylinder = 0;
  o.blur = o.noise = o.gradient = o.ground_mottle = o.spread = 0;
  o.background = -1;
  const testkit::Scene clean = testkit::RenderScene(o);
  if (!clean.ok) return false;
  reference = PeerRead(clean.frame, formats);
  return reference.isValid();
}
double spread = 0;

void Usage() {
  std::fprintf(stderr,
               "usage: scene_rates [--frames N] [--jobs N] [--sizes a,b] [--conditions a,b] [--turns a,b] [--all-on]\n"
               "                   [--save DIR] [--closeup] [--zxing] [--spread S]\n"
               "                   [--wrong-ok FAMILY]\n"
               "                   FAMILY... (a trailing * matches a prefix)\n"
               "       scene_rates --list\n");
}

// The frame position moves a little with the frame index so that no grid rests on one pixel phase.
// One "set" frame per line: families that share a settings object ("read") cannot be joined into one.
void Measure(const std::vector<const Family*>& families, const std::string& settings, Cell& cell, int frames) {
  static readerd_decode::DecodeReader* reader = [&] {
    auto* r = new readerd_decode::DecodeReader;
    // One frame for each line: a frame sets one branch of the tree.
    std::size_t start = 0;
    while (start < settings.size()) {
      const std::size_t end = std::min(settings.find('\n', start), settings.size());
      const std::string members = settings.substr(start, end - start);
      start = end + 1;
      // A family that reads with the factory settings adds an empty line: nothing to set.
      if (members.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::string reply = r->Command("set " + members);
      if (reply.empty() || reply[0] != '\x06') {
        std::fprintf(stderr, "settings refused: %s\n", members.c_str());
        std::exit(2);
      }
    }
    return r;
  }();
  const Family& f = *families[cell.family];
  const testkit::Condition& c = Conditions()[cell.condition];
  for (int k = 0; k < frames; ++k) {
    Sample s = f.make(k % f.samples, cell.size);
    testkit::SceneOptions& o = s.options;
    const std::uint32_t seed = static_cast<std::uint32_t>(k * 7919 + cell.condition * 104729 + cell.size * 1000);
    testkit::CameraLook(o, c, seed);
    if (spread != 0) o.spread = spread;
    o.centre_x += (k % 5) * 3.3 - 6.6;
    o.centre_y += (k % 3) * 2.7 - 2.7;
    o.angle += (k % 4) * 0.7 - 1.0 + cell.turn;
    testkit::Scene scene;
    bool inside = true;
    o.angle += s.turn;
    if (closeup || std::strcmp(c.name, kTurnedAFew) == 0) {
      std::mt19937 draw(seed ^ 0x636c6f73u);
      if (std::strcmp(c.name, kTurnedAFew) == 0)
        o.angle += std::uniform_real_distribution<double>(3, 10)(draw) * (draw() % 2 == 0 ? 1 : -1);
      if (closeup && !s.isText) {
        const double module = CloseupModule(o, std::uniform_real_distribution<double>(0.6, 1.0)(draw));
        if (module > 0) o.module = module;
        if (cell.leastModule == 0 || o.module < cell.leastModule) cell.leastModule = o.module;
        cell.mostModule = std::max(cell.mostModule, o.module);
      }
    }
    if (s.isText) {
      s.text.scene = o;
      testkit::TextScene t = testkit::RenderText(s.text);
      scene.ok = t.ok;
      scene.error = t.error;
      scene.frame = std::move(t.frame);
    } else {
      scene = testkit::RenderScene(o);
      // A symbol that with two modules of margin left and right does not fit the frame (a 78-bar
      // postal symbol at 8 pixels a pitch) is no frame to read.
      if (scene.ok) {
        const auto& c = scene.corners;
        const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, length = std::hypot(ux, uy);
        const double mx = length > 0 ? 2 * o.module * ux / length : 0, my = length > 0 ? 2 * o.module * uy / length : 0;
        const testkit::Point ends[4] = {{c[0].x - mx, c[0].y - my}, {c[1].x + mx, c[1].y + my},
                                        {c[2].x + mx, c[2].y + my}, {c[3].x - mx, c[3].y - my}};
        for (const testkit::Point& p : ends)
          inside = inside && p.x >= 0 && p.y >= 0 && p.x <= scene.frame.width && p.y <= scene.frame.height;
      }
    }
    if (scene.ok && !inside) {
      ++cell.oversize;
      continue;
    }
    if (!scene.ok) {
      ++cell.unrendered;
      continue;
    }
    ++cell.frames;
    ZXing::Result reference;
    if (peer && !s.isText && PeerReference(o, reference)) {
      ++cell.peerKnown;
      const ZXing::Result r = PeerRead(scene.frame, PeerFormats(o.symbology));
      cell.peerReads += r.isValid() && r.format() == reference.format() && r.bytes() == reference.bytes();
    }
    const testkit::Frame original = saveDir.empty() ? testkit::Frame{} : scene.frame;
    const auto labels = reader->Decode(scene.frame.pixels, true);
    const bool read = !labels.empty() && labels[0].data == s.expected;
    if (!read && !saveDir.empty() && cell.frames - cell.reads - cell.wrong == 1) {
      char name[256];
      if (cell.turn != 0)
        std::snprintf(name, sizeof name, "%s/%s_%.2f_%s_t%g_%d.png", saveDir.c_str(), f.name.c_str(), cell.size, c.name,
                      cell.turn, k);
      else
        std::snprintf(name, sizeof name, "%s/%s_%.2f_%s_%d.png", saveDir.c_str(), f.name.c_str(), cell.size, c.name, k);
      testkit::WritePng(original, name);
    }
    if (labels.empty()) continue;
    if (read) {
      ++cell.reads;
    } else {
      ++cell.wrong;
      if (cell.firstWrong.empty())
        cell.firstWrong =
            "frame " + std::to_string(k) + ": " + readerd_decode::Describe(labels[0]) + " expected " + s.expected;
    }
  }
}

// reads/frames, "!" after a wrong read, and zxing-cpp's reads when they were counted.
std::string CellText(const Cell& c) {
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d%s", c.reads, c.frames, c.wrong ? "!" : "");
  std::string out = text;
  if (peer) out += c.peerKnown ? " z" + std::to_string(c.peerReads) : std::string(" z-");
  return out;
}

std::string TurnText(const Cell& c) {
  if (c.turn == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, " turned %g", c.turn);
  return text;
}

}  // namespace
}  // namespace rates

int main(int argc, char** argv) {
  using namespace rates;
  int frames = 9, jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  bool allOn = false;
  std::vector<double> sizes, turns;
  std::vector<std::string> conditionNames, names, wrongOk;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--list") {
      for (const Family& f : Registry()) std::printf("%s\n", f.name.c_str());
      return 0;
    } else if (a == "--frames") {
      frames = std::atoi(value().c_str());
    } else if (a == "--jobs") {
      jobs = std::atoi(value().c_str());
    } else if (a == "--sizes") {
      for (const auto& s : Split(value())) sizes.push_back(std::atof(s.c_str()));
    } else if (a == "--turns") {
      for (const auto& s : Split(value())) turns.push_back(std::atof(s.c_str()));
    } else if (a == "--conditions") {
      conditionNames = Split(value());
    } else if (a == "--spread") {
      spread = std::atof(value().c_str());
    } else if (a == "--save") {
      saveDir = value();
    } else if (a == "--wrong-ok") {
      wrongOk.push_back(value());
    } else if (a == "--all-on") {
      allOn = true;
    } else if (a == "--closeup") {
      closeup = peer = true;
    } else if (a == "--zxing") {
      peer = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      Usage();
      return 2;
    } else {
      names.push_back(a);
    }
  }
  if (names.empty() || frames < 1 || jobs < 1) {
    Usage();
    return 2;
  }
  std::vector<const Family*> families;
  for (const auto& n : names) {
    bool found = false;
    for (const Family& f : Registry())
      if (f.name == n || ::fnmatch(n.c_str(), f.name.c_str(), 0) == 0) {  // a name or a shell pattern
        families.push_back(&f);
        found = true;
      }
    if (!found) {
      std::fprintf(stderr, "unknown family %s (--list)\n", n.c_str());
      return 2;
    }
  }
  if (closeup && conditionNames.empty()) conditionNames = {"sharp_clean", "base", "noise0", kTurnedAFew, "tilt20", "rot90"};
  if (closeup && sizes.empty()) sizes = {2, 3, 4, 6, 8};
  std::vector<std::size_t> conditions;
  const auto& all = Conditions();
  for (std::size_t c = 0; c < all.size(); ++c) {
    // The close-up's own turn is asked for by name.
    bool wanted = conditionNames.empty() && std::strcmp(all[c].name, kTurnedAFew) != 0;
    for (const auto& n : conditionNames) wanted |= n == all[c].name;
    if (wanted) conditions.push_back(c);
  }
  if (conditions.empty()) {
    std::fprintf(stderr, "no such condition\n");
    return 2;
  }

  const bool turnColumns = !turns.empty();
  if (!turnColumns) turns.push_back(0);
  std::vector<Cell> cells;
  for (std::size_t f = 0; f < families.size(); ++f)
    for (double size : sizes.empty() ? families[f]->sizes : sizes)
      for (std::size_t c : conditions)
        for (double turn : turns) {
          Cell cell;
          cell.family = f;
          cell.size = size;
          cell.condition = c;
          cell.turn = turn;
          cells.push_back(cell);
        }

  // Each family (all of them together with --all-on) is measured by `jobs` child processes, each
  // taking every jobs-th cell with the settings of its own (the decoder's settings are the
  // process's), writing its counts back through a pipe.
  std::string allSettings;
  for (const Family* f : families) allSettings += (allSettings.empty() ? "" : "\n") + f->settings;
  bool workerDied = false;
  for (std::size_t group = 0; group < (allOn ? 1 : families.size()); ++group) {
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (allOn || cells[i].family == group) mine.push_back(i);
    const std::string& settings = allOn ? allSettings : families[group]->settings;
    std::vector<std::pair<int, pid_t>> children;
    for (int j = 0; j < jobs && j < static_cast<int>(mine.size()); ++j) {
      int fd[2];
      if (pipe(fd) != 0) return 2;
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fd[0]);
        FILE* out = fdopen(fd[1], "w");
        for (std::size_t k = j; k < mine.size(); k += jobs) {
          Cell& cell = cells[mine[k]];
          Measure(families, settings, cell, frames);
          std::fprintf(out, "%zu %d %d %d %d %d %d %d %.4f %.4f %s\n", mine[k], cell.reads, cell.wrong, cell.frames,
                       cell.unrendered, cell.oversize, cell.peerReads, cell.peerKnown, cell.leastModule, cell.mostModule,
                       cell.firstWrong.c_str());
        }
        std::fclose(out);
        _exit(0);
      }
      close(fd[1]);
      children.push_back({fd[0], pid});
    }
    for (auto [fd, pid] : children) {
      FILE* in = fdopen(fd, "r");
      char line[4096];
      while (std::fgets(line, sizeof line, in)) {
        std::size_t i = 0;
        int consumed = 0, n = 0;
        if (std::sscanf(line, "%zu %n", &i, &consumed) < 1 || i >= cells.size()) continue;
        Cell& c = cells[i];
        std::sscanf(line + consumed, "%d %d %d %d %d %d %d %lf %lf %n", &c.reads, &c.wrong, &c.frames, &c.unrendered,
                    &c.oversize, &c.peerReads, &c.peerKnown, &c.leastModule, &c.mostModule, &n);
        c.firstWrong = line + consumed + n;
        while (!c.firstWrong.empty() && (c.firstWrong.back() == '\n' || c.firstWrong.back() == ' '))
          c.firstWrong.pop_back();
      }
      std::fclose(in);
      int status = 0;
      waitpid(pid, &status, 0);
      // A worker that died leaves its cells unread: say so rather than report them as misses.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "scene_rates: a worker of %s %s\n", families[group]->name.c_str(),
                     WIFSIGNALED(status) ? ("died of signal " + std::to_string(WTERMSIG(status))).c_str() : "failed");
        workerDied = true;
      }
    }
  }

  int totalWrong = 0;
  bool broken = workerDied;
  const int width = peer ? 14 : 11;
  // The modules a row of close-ups drew.
  auto moduleRange = [&](const std::vector<const Cell*>& row) {
    double least = 0, most = 0;
    for (const Cell* c : row) {
      if (c->leastModule > 0 && (least == 0 || c->leastModule < least)) least = c->leastModule;
      most = std::max(most, c->mostModule);
    }
    if (closeup) std::printf("  %.1f-%.1f px", least, most);
  };
  for (std::size_t f = 0; f < families.size(); ++f) {
    std::printf("%s (%d frames a cell%s%s)\n%6s", families[f]->name.c_str(), frames, allOn ? ", all listed on" : "",
                closeup ? ", close-up: the size is the nominal module, the modules drawn at the row's end" : "",
                families[f]->sizeLabel.c_str());
    int famReads = 0, famFrames = 0, famWrong = 0, famPeer = 0, famPeerKnown = 0;
    if (turnColumns) {
      // A row per size and condition, a column per turn, and a last row with each turn's totals.
      std::printf(" %11s", "condition");
      for (double turn : turns) std::printf(" %*gd", width - 1, turn);
      std::printf(" %11s\n", "all");
      std::vector<int> turnReads(turns.size()), turnFrames(turns.size());
      for (double size : sizes.empty() ? families[f]->sizes : sizes)
        for (std::size_t condition : conditions) {
          std::printf("%6.2f %11s", size, all[condition].name);
          int rowReads = 0, rowFrames = 0;
          std::vector<const Cell*> row;
          for (std::size_t t = 0; t < turns.size(); ++t)
            for (const Cell& c : cells) {
              if (c.family != f || c.size != size || c.condition != condition || c.turn != turns[t]) continue;
              std::printf(" %*s", width, CellText(c).c_str());
              row.push_back(&c);
              rowReads += c.reads;
              rowFrames += c.frames;
              turnReads[t] += c.reads;
              turnFrames[t] += c.frames;
              famWrong += c.wrong;
              famPeer += c.peerReads;
              famPeerKnown += c.peerKnown;
            }
          std::printf(" %10.0f%%", rowFrames ? 100.0 * rowReads / rowFrames : 0.0);
          moduleRange(row);
          std::printf("\n");
          famReads += rowReads;
          famFrames += rowFrames;
        }
      std::printf("%18s", "turn");
      for (std::size_t t = 0; t < turns.size(); ++t) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", turnReads[t], turnFrames[t]);
        std::printf(" %*s", width, text);
      }
      std::printf("\n");
    } else {
      for (std::size_t c : conditions) std::printf(" %*s", width, all[c].name);
      std::printf(" %11s\n", "all");
      for (double size : sizes.empty() ? families[f]->sizes : sizes) {
        std::printf("%6.2f", size);
        int rowReads = 0, rowFrames = 0;
        std::vector<const Cell*> row;
        for (const Cell& c : cells) {
          if (c.family != f || c.size != size) continue;
          std::printf(" %*s", width, CellText(c).c_str());
          row.push_back(&c);
          rowReads += c.reads;
          rowFrames += c.frames;
          famWrong += c.wrong;
          famPeer += c.peerReads;
          famPeerKnown += c.peerKnown;
        }
        std::printf(" %10.0f%%", rowFrames ? 100.0 * rowReads / rowFrames : 0.0);
        moduleRange(row);
        std::printf("\n");
        famReads += rowReads;
        famFrames += rowFrames;
      }
    }
    if (peer && famPeerKnown == 0)
      std::printf("zxing-cpp reads none of these symbols, even drawn clean\n");
    else if (peer)
      std::printf("zxing-cpp %d/%d read (%.0f%%), %d frames whose clean drawing it reads\n", famPeer, famFrames,
                  famFrames ? 100.0 * famPeer / famFrames : 0.0, famPeerKnown);
    std::printf("total %d/%d read (%.0f%%), %d wrong\n", famReads, famFrames,
                famFrames ? 100.0 * famReads / famFrames : 0.0, famWrong);
    for (const Cell& c : cells)
      if (c.family == f && c.wrong)
        std::printf("  wrong at %.2f %s%s: %s\n", c.size, all[c.condition].name, TurnText(c).c_str(),
                    c.firstWrong.c_str());
    for (const Cell& c : cells)
      if (c.family == f && c.unrendered) {
        std::printf("  %d frames not rendered at %.2f %s%s\n", c.unrendered, c.size, all[c.condition].name,
                    TurnText(c).c_str());
        broken = true;
      }
    for (const Cell& c : cells)
      if (c.family == f && c.oversize)
        std::printf("  %d symbols larger than the frame at %.2f %s%s (not counted)\n", c.oversize, c.size,
                    all[c.condition].name, TurnText(c).c_str());
    if (famReads == 0) {
      std::printf("  nothing read\n");
      broken = true;
    }
    bool tolerated = false;
    for (const auto& n : wrongOk) tolerated |= n == families[f]->name;
    if (!tolerated) totalWrong += famWrong;
  }
  return totalWrong || broken ? 1 : 0;
}
