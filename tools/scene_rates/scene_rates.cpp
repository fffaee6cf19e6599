// scene_rates: read-rate grids of the camera kit's conditions, per family and size.
//   scene_rates [--frames N] [--jobs N] [--sizes a,b,..] [--conditions a,b,..] [--turns a,b,..] [--all-on]
//               FAMILY...
//   scene_rates --list
// --save DIR writes each cell's first missed or wrong frame there as PNG (family_size_condition_k.png).
// Prints, per size, reads out of frames for each condition, then the family's totals and its wrong
// reads (a label whose data differs from the symbol's; a cell's first one with its frame index k).
// --turns turns every frame further by each of the given angles (degrees, added to the
// condition's): the grid then has a row per size and condition and a column per turn, so that a
// reading that depends on the direction shows side by side. --all-on switches every listed family's settings on together. Exit status 1 when any wrong
// read was seen (but in a family named by --wrong-ok FAMILY: printed, not failed), a frame could not
// be rendered or a family read none of its frames.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  std::string firstWrong;
};

std::string saveDir;

void Usage() {
  std::fprintf(stderr,
               "usage: scene_rates [--frames N] [--jobs N] [--sizes a,b] [--conditions a,b] [--turns a,b] [--all-on]\n"
               "                   [--save DIR]\n"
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
  const testkit::Condition& c = testkit::CameraConditions()[cell.condition];
  for (int k = 0; k < frames; ++k) {
    Sample s = f.make(k % f.samples, cell.size);
    testkit::SceneOptions& o = s.options;
    const std::uint32_t seed = static_cast<std::uint32_t>(k * 7919 + cell.condition * 104729 + cell.size * 1000);
    testkit::CameraLook(o, c, seed);
    o.centre_x += (k % 5) * 3.3 - 6.6;
    o.centre_y += (k % 3) * 2.7 - 2.7;
    o.angle += (k % 4) * 0.7 - 1.0 + cell.turn;
    testkit::Scene scene;
    bool inside = true;
    o.angle += s.turn;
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
    } else if (a == "--save") {
      saveDir = value();
    } else if (a == "--wrong-ok") {
      wrongOk.push_back(value());
    } else if (a == "--all-on") {
      allOn = true;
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
      if (f.name == n || (n.back() == '*' && f.name.compare(0, n.size() - 1, n, 0, n.size() - 1) == 0)) {
        families.push_back(&f);
        found = true;
      }
    if (!found) {
      std::fprintf(stderr, "unknown family %s (--list)\n", n.c_str());
      return 2;
    }
  }
  std::vector<std::size_t> conditions;
  const auto& all = testkit::CameraConditions();
  for (std::size_t c = 0; c < all.size(); ++c) {
    bool wanted = conditionNames.empty();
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
          std::fprintf(out, "%zu %d %d %d %d %d %s\n", mine[k], cell.reads, cell.wrong, cell.frames, cell.unrendered,
                       cell.oversize, cell.firstWrong.c_str());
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
        std::sscanf(line + consumed, "%d %d %d %d %d %n", &c.reads, &c.wrong, &c.frames, &c.unrendered, &c.oversize, &n);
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
  for (std::size_t f = 0; f < families.size(); ++f) {
    std::printf("%s (%d frames a cell%s)\n%6s", families[f]->name.c_str(), frames, allOn ? ", all listed on" : "",
                families[f]->sizeLabel.c_str());
    int famReads = 0, famFrames = 0, famWrong = 0;
    if (turnColumns) {
      // A row per size and condition, a column per turn, and a last row with each turn's totals.
      std::printf(" %11s", "condition");
      for (double turn : turns) std::printf(" %10gd", turn);
      std::printf(" %11s\n", "all");
      std::vector<int> turnReads(turns.size()), turnFrames(turns.size());
      for (double size : sizes.empty() ? families[f]->sizes : sizes)
        for (std::size_t condition : conditions) {
          std::printf("%6.2f %11s", size, all[condition].name);
          int rowReads = 0, rowFrames = 0;
          for (std::size_t t = 0; t < turns.size(); ++t)
            for (const Cell& c : cells) {
              if (c.family != f || c.size != size || c.condition != condition || c.turn != turns[t]) continue;
              char text[32];
              std::snprintf(text, sizeof text, "%d/%d%s", c.reads, c.frames, c.wrong ? "!" : "");
              std::printf(" %11s", text);
              rowReads += c.reads;
              rowFrames += c.frames;
              turnReads[t] += c.reads;
              turnFrames[t] += c.frames;
              famWrong += c.wrong;
            }
          std::printf(" %10.0f%%\n", rowFrames ? 100.0 * rowReads / rowFrames : 0.0);
          famReads += rowReads;
          famFrames += rowFrames;
        }
      std::printf("%18s", "turn");
      for (std::size_t t = 0; t < turns.size(); ++t) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", turnReads[t], turnFrames[t]);
        std::printf(" %11s", text);
      }
      std::printf("\n");
    } else {
      for (std::size_t c : conditions) std::printf(" %11s", all[c].name);
      std::printf(" %11s\n", "all");
      for (double size : sizes.empty() ? families[f]->sizes : sizes) {
        std::printf("%6.2f", size);
        int rowReads = 0, rowFrames = 0;
        for (const Cell& c : cells) {
          if (c.family != f || c.size != size) continue;
          char text[32];
          std::snprintf(text, sizeof text, "%d/%d%s", c.reads, c.frames, c.wrong ? "!" : "");
          std::printf(" %11s", text);
          rowReads += c.reads;
          rowFrames += c.frames;
          famWrong += c.wrong;
        }
        std::printf(" %10.0f%%\n", rowFrames ? 100.0 * rowReads / rowFrames : 0.0);
        famReads += rowReads;
        famFrames += rowFrames;
      }
    }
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
