// Writes the OCR font sample tables (decoder/ocr/fonts) from tools/ocr_fontgen/manifest.txt: each
// glyph is drawn from its face's unhinted outline by our coverage sampler, traced and measured
// with the decoder's own character measurement, checked, and written as constant records.
//   ocr_fontgen ROOT --write [--tables DIR] [--only KEY] [--report]
//   ocr_fontgen ROOT --check [--tables DIR] [--only KEY]
// Without --only the header decoder/ocr/fonts/include/ocr/font_tables.h is written (checked) too; with
// --tables it goes into that folder.
// --check writes nothing and fails, naming the table, when a committed file differs from what
// would be written, a face is missing or a package's version is not the manifest's.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/edge_tracer.h"
#include "ocr/character_sample.h"
#include "ocr/character_structure.h"
#include "ocr/sample_features.h"
#include "ocr_glyph/glyph.h"
#include "ocr_glyph/manifest.h"

namespace {

using namespace DEC2DZarn;

constexpr std::uint16_t kPaper = 800;
constexpr std::uint16_t kInk = 150;
constexpr int kMarginPixels = 20;

using ocrglyph::Quote;
using ocrglyph::Table;
using ocrglyph::Variant;
using ocrglyph::ParseManifest;

// The installed versions of the tables' Debian packages (empty when not installed), asked in one
// query: each query reads the whole package database, and the tables name a few packages often.
std::map<std::string, std::string> InstalledVersions(const std::vector<Table>& tables) {
  std::map<std::string, std::string> versions;
  std::string command = "dpkg-query -W -f='${Package}\\t${Version}\\n'";
  for (const Table& t : tables) {
    for (const std::string* package : {&t.package, &t.fallbackPackage}) {
      if (package->empty() || versions.count(*package) != 0) continue;
      if (!std::all_of(package->begin(), package->end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+';
          }))
        continue;
      versions[*package];
      command += " " + *package;
    }
  }
  if (versions.empty()) return versions;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return versions;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // A package of two architectures gives two lines: both versions, as a query of it alone prints them.
    const auto found = versions.find(line.substr(0, tab));
    if (found != versions.end()) found->second += line.substr(tab + 1);
  }
  return versions;
}

std::string VersionOf(const std::map<std::string, std::string>& versions, const std::string& package) {
  const auto found = versions.find(package);
  return found != versions.end() ? found->second : std::string();
}

struct Drawn {
  std::vector<std::uint16_t> pixels;
  int width = 0, height = 0;
};

// The glyph at scale pixels per font unit, slanted, on paper with a margin all round.
void Draw(const ocrglyph::Glyph& glyph, double scale, double widthScale, double degrees, Drawn& out) {
  const double slant = std::tan(degrees * M_PI / 180.0);
  const double yMid = (glyph.yMin + glyph.yMax) / 2;
  ocrglyph::Affine a;
  a.a = scale * widthScale;
  a.b = scale * slant;
  a.c = -scale * slant * yMid;
  a.e = -scale;
  std::vector<std::vector<ocrglyph::Pt>> polygons;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& c : glyph.contours) {
    polygons.emplace_back();
    for (const auto& p : c) {
      const ocrglyph::Pt q = a.Apply(p);
      polygons.back().push_back(q);
      minX = std::min(minX, q.x);
      minY = std::min(minY, q.y);
      maxX = std::max(maxX, q.x);
      maxY = std::max(maxY, q.y);
    }
  }
  const double dx = kMarginPixels - std::floor(minX), dy = kMarginPixels - std::floor(minY);
  for (auto& poly : polygons)
    for (auto& p : poly) p = ocrglyph::Pt{p.x + dx, p.y + dy};
  out.width = static_cast<int>(std::ceil(maxX + dx)) + kMarginPixels;
  out.height = static_cast<int>(std::ceil(maxY + dy)) + kMarginPixels;
  std::vector<std::uint16_t> cover;
  ocrglyph::Cover(polygons, out.width, out.height, cover);
  ocrglyph::Shade(cover, kPaper, kInk, out.pixels);
}

// Traces the drawn glyph from the left edge of a middle row; the first outline measured is taken.
bool Measure(Drawn& drawn, SampleFeatures& features, std::string& error) {
  static CharacterStructure structure;
  static ProfileCalculation calculation;
  GrayImage image{static_cast<unsigned>(drawn.width), static_cast<unsigned>(drawn.height),
                  static_cast<unsigned>(drawn.width), drawn.pixels.data(), nullptr};
  const int middle = drawn.height / 2;
  const std::uint16_t level = (kPaper + kInk) / 2;
  for (int k = 0; k < 40; ++k) {
    const int y = middle + ((k & 1) ? -(k + 1) / 2 : k / 2);
    if (y < kMarginPixels / 2 || y >= drawn.height - kMarginPixels / 2) continue;
    int x = 1;
    while (x < drawn.width - 1 && drawn.pixels[static_cast<std::size_t>(y * drawn.width + x)] >= level) ++x;
    if (x >= drawn.width - 1) continue;
    EdgeTracer tracer;
    tracer.Place(image, x - 1, y, 1, ThresholdCalculator::kNoiseReduction);
    if (!structure.Set(image, false, tracer, 0, 65536, 0, 65536, 16, false)) continue;
    if (!MeasureSample(image, structure, calculation, features)) continue;
    return true;
  }
  error = "no outline could be traced";
  return false;
}

std::string CharLiteral(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return std::string("'") + c + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "'\\x%02X'", u);
  return buffer;
}

std::string Printable(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x21 && u < 0x7F && u != 0x5C) return std::string(1, c);  // a backslash would join comment lines
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", u);
  return buffer;
}

// Scales values towards a target root and nudges single values until the sum of squares S has
// isqrt(S) == norm and, when half is set, isqrt(S / 2) == half. False when no such S is reached.
bool PinNorm(std::int16_t* values, int count, long long norm, long long half) {
  long long sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<long long>(values[i]) * values[i];
  if (sum == 0) return false;
  const double k = static_cast<double>(norm) / std::sqrt(static_cast<double>(sum));
  for (int i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(std::lround(values[i] * k));
  long long lo = norm * norm, hi = (norm + 1) * (norm + 1);
  if (half != 0) {
    lo = std::max(lo, 2 * half * half);
    hi = std::min(hi, 2 * (half + 1) * (half + 1));
  }
  if (lo >= hi) return false;
  for (int round = 0; round < 100000; ++round) {
    sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<long long>(values[i]) * values[i];
    if (sum >= lo && sum < hi) return true;
    // The value whose step of one moves S the most without passing the far end of the interval.
    int best = -1;
    long long bestStep = 0;
    for (int i = 0; i < count; ++i) {
      const long long v = values[i] < 0 ? -values[i] : values[i];
      const long long step = sum < lo ? 2 * v + 1 : 2 * v - 1;
      if (sum >= hi && v == 0) continue;
      if (sum < lo ? sum + step >= hi : sum - step < lo) continue;
      if (step > bestStep) {
        bestStep = step;
        best = i;
      }
    }
    if (best < 0) return false;
    const int sign = values[best] < 0 ? -1 : 1;
    values[best] = static_cast<std::int16_t>(values[best] + (sum < lo ? sign : -sign));
  }
  return false;
}

struct Sample {
  char character;
  double degrees;
  SampleFeatures features;
  bool fallback;
  bool profileOnly = false;
};

// A symbol of separate parts, as a block symbol is read: the profile over the box of all its ink,
// against the middle grey; no outline.
bool MeasureProfileOnly(Drawn& drawn, SampleFeatures& features, std::string& error) {
  static ProfileCalculation calculation;
  const std::uint16_t level = (kPaper + kInk) / 2;
  int x0 = drawn.width, y0 = drawn.height, x1 = -1, y1 = -1;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x)
      if (drawn.pixels[static_cast<std::size_t>(y * drawn.width + x)] < level) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    error = "no ink";
    return false;
  }
  GrayImage image{static_cast<unsigned>(drawn.width), static_cast<unsigned>(drawn.height),
                  static_cast<unsigned>(drawn.width), drawn.pixels.data(), nullptr};
  const Region region{{Point{x0 * 256, y0 * 256}, Point{(x1 + 1) * 256, y0 * 256}, Point{(x1 + 1) * 256, (y1 + 1) * 256},
                       Point{x0 * 256, (y1 + 1) * 256}}};
  features = SampleFeatures{};
  StackInterface<short> out = StackInterface<short>::Over(features.block.profile, ProfileCalculation::kValues);
  if (!calculation.GetProfile(image, region, level, false, out) || out.Count() != ProfileCalculation::kValues) {
    error = "no profile";
    return false;
  }
  CharacterProfile2::CalcPower(VirtualArray<const short>{features.block.profile, 135}, features.profileNorm);
  return true;
}

using Built = std::map<std::string, std::vector<Sample>>;

// Sets a measure of a full sample: scalars as they are, norms by scaling the signal or profile.
bool SetMeasure(SampleFeatures& f, const std::string& field, long long value) {
  if (field == "width") f.width = static_cast<std::int32_t>(value);
  else if (field == "height") f.height = static_cast<std::int32_t>(value);
  else if (field == "size") f.size = static_cast<std::int32_t>(value);
  else if (field == "norm48") {
    if (!PinNorm(&f.block.signal48[0].dx, 96, value, 0)) return false;
    DifferentialSignal::CalcPowers(f.block.signal48, 48, f.signal48.norm, f.signal48.halfNorm);
  } else if (field == "profile") {
    if (!PinNorm(f.block.profile, 135, value, 0)) return false;
    CharacterProfile2::CalcPower(VirtualArray<const short>{f.block.profile, 135}, f.profileNorm);
  } else {
    return false;
  }
  return true;
}

long long MeasureOf(const SampleFeatures& f, const std::string& field) {
  if (field == "width") return f.width;
  if (field == "height") return f.height;
  if (field == "size") return f.size;
  if (field == "norm48") return f.signal48.norm;
  return f.profileNorm;
}

// The named entries get the ends of a quoted range; every other full sample is brought inside
// it (the report lists what was moved).
bool ApplyRange(const Table& t, const Table::Range& r, std::vector<Sample>& samples, std::ostream& report,
                std::string& error) {
  const bool even = r.field == "size";
  const long long step = even ? 2 : 1;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].profileOnly || i < r.first || i > r.last) continue;
    SampleFeatures& f = samples[i].features;
    const bool isMin = std::find(r.minEntries.begin(), r.minEntries.end(), i) != r.minEntries.end();
    const bool isMax = std::find(r.maxEntries.begin(), r.maxEntries.end(), i) != r.maxEntries.end();
    const long long raw = MeasureOf(f, r.field);
    long long value = raw;
    if (isMin) value = r.min;
    else if (isMax) value = r.max;
    else if (raw <= r.min) value = r.min + step;
    else if (raw >= r.max) value = r.max - step;
    if (value == raw) continue;
    if (!isMin && !isMax) {
      report << t.key << " entry " << i << " " << r.field << " " << raw << " brought to " << value << "\n";
    }
    if (!SetMeasure(f, r.field, value)) {
      error = t.key + ": entry " + std::to_string(i) + ": " + r.field + " cannot be set to " + std::to_string(value);
      return false;
    }
  }
  for (unsigned e : r.minEntries)
    if (e >= samples.size()) {
      error = t.key + ": range entry " + std::to_string(e) + " does not exist";
      return false;
    }
  for (unsigned e : r.maxEntries)
    if (e >= samples.size()) {
      error = t.key + ": range entry " + std::to_string(e) + " does not exist";
      return false;
    }
  return true;
}

bool Build(const Table& t, const Built& built, std::vector<Sample>& samples, std::ostream& report, std::string& error) {
  ocrglyph::TableFaces faces;
  if (!faces.Open(t, error)) return false;
  std::vector<Variant> order;
  for (char c : t.codes) order.push_back(Variant{c, 0, 1, {}});
  for (const Variant& v : t.variants) order.push_back(v);
  std::string seen;
  for (const Variant& v : order) {
    ocrglyph::Glyph glyph;
    double scale = 0;
    bool fallback = false;
    const bool firstSample = seen.find(v.character) == std::string::npos;
    seen += v.character;
    std::string formError;
    if (firstSample && t.forms.count(static_cast<unsigned char>(v.character)) != 0) {
      if (!faces.LoadForm(v.character, glyph, scale, formError)) {
        error = formError;
        return false;
      }
    } else if (!v.face.empty()) {
      if (!faces.LoadFrom(v.face, v.character, glyph, scale, formError)) {
        error = formError;
        return false;
      }
    } else if (!faces.Load(v.character, glyph, scale, fallback)) {
      error = t.key + ": no glyph for " + Printable(v.character);
      return false;
    }
    Drawn drawn;
    Draw(glyph, scale * v.factor, t.widthScale, v.degrees, drawn);
    Sample s{v.character, v.degrees, {}, fallback};
    s.profileOnly = t.profileOnly.find(v.character) != std::string::npos;
    std::string why;
    if (!(s.profileOnly ? MeasureProfileOnly(drawn, s.features, why) : Measure(drawn, s.features, why))) {
      error = t.key + ": " + Printable(v.character) + ": " + why;
      return false;
    }
    samples.push_back(s);
  }
  for (const Quote& q : t.quotes) {
    Sample* first = nullptr;
    for (Sample& s : samples) {
      if (s.character == q.character) {
        first = &s;
        break;
      }
    }
    if (first == nullptr) {
      error = t.key + ": quoted " + Printable(q.character) + " has no sample";
      return false;
    }
    SampleFeatures& f = first->features;
    report << t.key << " '" << Printable(q.character) << "' raw: size " << f.size << " (quoted " << q.size << ")";
    if (q.width != 0) {
      report << ", width " << f.width << " (" << q.width << "), height " << f.height << " (" << q.height << ")"
             << ", width/height " << static_cast<double>(f.width) / f.height << " ("
             << static_cast<double>(q.width) / q.height << ")";
    }
    report << ", offsets48 " << f.signal48.startOffsets[1] << "," << f.signal48.startOffsets[2] << ","
           << f.signal48.startOffsets[3] << ", offsets32 " << f.signal32.startOffsets[1] << ","
           << f.signal32.startOffsets[2] << "," << f.signal32.startOffsets[3] << ", norms " << f.signal48.norm << "/"
           << f.signal48.halfNorm << " " << f.signal32.norm << "/" << f.signal32.halfNorm << " profile "
           << f.profileNorm << ", steps " << f.steps << "\n";
    // Raw measures the face must come near before they are pinned: the font's own face (offsets
    // within one) holds the '0' proportions within 5% and the '0' and 'O' sizes within 2%, a
    // substitute the '0' proportions within 20%.
    const bool ownFace = t.offsetTolerance <= 1;
    if (q.character == '0' && q.width != 0 && q.height != 0 && f.height != 0) {
      const double deviation = (static_cast<double>(f.width) / f.height) / (static_cast<double>(q.width) / q.height) - 1;
      if (std::fabs(deviation) > (ownFace ? 0.05 : 0.20)) {
        error = t.key + ": the '0' width to height is " + std::to_string(deviation * 100) + "% off the quoted one";
        return false;
      }
    }
    if (ownFace && (q.character == '0' || q.character == 'O') && q.size != 0 &&
        std::fabs(static_cast<double>(f.size) / q.size - 1) > 0.02) {
      error = t.key + ": " + Printable(q.character) + " size " + std::to_string(f.size) + " is not within 2% of the quoted " +
              std::to_string(q.size);
      return false;
    }
    if (q.size != 0) f.size = q.size;
    if (q.width != 0) f.width = q.width;
    if (q.height != 0) f.height = q.height;
    for (int k = 0; k < 3; ++k) {
      const int pins[2] = {q.offsets48[k], q.offsets32[k]};
      DifferentialSignal* signals[2] = {&f.signal48, &f.signal32};
      for (int j = 0; j < 2; ++j) {
        if (pins[j] < 0) continue;
        const int raw = static_cast<int>(signals[j]->startOffsets[k + 1]);
        const bool apart = t.offsetsApart.find(q.character) != std::string::npos;
        if (!apart && std::abs(raw - pins[j]) > t.offsetTolerance) {
          error = t.key + ": " + Printable(q.character) + " offset " + std::to_string(raw) + " is not within " +
                  std::to_string(t.offsetTolerance) + " of the quoted " + std::to_string(pins[j]);
          return false;
        }
        signals[j]->startOffsets[k + 1] = static_cast<std::uint32_t>(pins[j]);
      }
    }
    if (t.offsetsApart.find(q.character) != std::string::npos) {
      report << t.key << " '" << Printable(q.character) << "' quoted offsets pinned apart from the raw ones\n";
    }
    if (first->profileOnly) {
      if (q.profileNorm != 0 && !PinNorm(f.block.profile, 135, q.profileNorm, 0)) {
        error = t.key + ": " + Printable(q.character) + ": the quoted profile norm cannot be reached";
        return false;
      }
      CharacterProfile2::CalcPower(VirtualArray<const short>{f.block.profile, 135}, f.profileNorm);
      continue;
    }
    if (q.norm48 != 0 || q.norm32 != 0 || q.profileNorm != 0) {
      if ((q.norm48 != 0 && !PinNorm(&f.block.signal48[0].dx, 96, q.norm48, q.half48)) ||
          (q.norm32 != 0 && !PinNorm(&f.block.signal32[0].dx, 64, q.norm32, q.half32)) ||
          (q.profileNorm != 0 && !PinNorm(f.block.profile, 135, q.profileNorm, 0))) {
        error = t.key + ": " + Printable(q.character) + ": the quoted norms cannot be reached";
        return false;
      }
      DifferentialSignal::CalcPowers(f.block.signal48, 48, f.signal48.norm, f.signal48.halfNorm);
      DifferentialSignal::CalcPowers(f.block.signal32, 32, f.signal32.norm, f.signal32.halfNorm);
      CharacterProfile2::CalcPower(VirtualArray<const short>{f.block.profile, 135}, f.profileNorm);
    }
  }
  for (const Table::Pin& p : t.pins) {
    if (p.entry >= samples.size()) {
      error = t.key + ": pinned entry " + std::to_string(p.entry) + " does not exist";
      return false;
    }
    SampleFeatures& f = samples[p.entry].features;
    f.size = p.size;
    f.width = p.width;
    f.height = p.height;
  }
  for (const Table::Range& r : t.ranges) {
    if (!ApplyRange(t, r, samples, report, error)) return false;
  }
  for (const Table::Copy& c : t.copies) {
    const auto found = built.find(c.table);
    const std::vector<Sample>* source = c.table == t.key ? &samples : found != built.end() ? &found->second : nullptr;
    if (source == nullptr || c.from >= source->size() || c.entry >= samples.size()) {
      error = t.key + ": copy into entry " + std::to_string(c.entry) + " from " + c.table + " does not fit";
      return false;
    }
    Sample& to = samples[c.entry];
    const Sample from = (*source)[c.from];
    if (c.keep32) {
      const DifferentialSignal own32 = to.features.signal32;
      std::int16_t own[64];
      std::memcpy(own, &to.features.block.signal32[0].dx, sizeof own);
      to.features = from.features;
      to.features.signal32 = own32;
      std::memcpy(&to.features.block.signal32[0].dx, own, sizeof own);
    } else {
      to.features = from.features;
    }
    to.degrees = from.degrees;
    to.fallback = from.fallback;
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const SampleFeatures& f = samples[i].features;
    if (samples[i].profileOnly) {
      const CharacterSample record(samples[i].character, f.block.profile, f.profileNorm, 135);
      const SampleFault fault = ValidateSample(record, true);
      if (fault != SampleFault::kNone) {
        error = t.key + ": entry " + std::to_string(i) + " " + Printable(samples[i].character) + ": " + SampleFaultName(fault);
        return false;
      }
      continue;
    }
    const CharacterSample record(samples[i].character, f.block.signal48, 48, f.signal48.startOffsets[0],
                                 f.signal48.startOffsets[1], f.signal48.startOffsets[2], f.signal48.startOffsets[3],
                                 f.signal48.norm, f.signal48.halfNorm, f.block.signal32, 32, f.signal32.startOffsets[0],
                                 f.signal32.startOffsets[1], f.signal32.startOffsets[2], f.signal32.startOffsets[3],
                                 f.signal32.norm, f.signal32.halfNorm, f.size, f.width, f.height, f.block.profile,
                                 f.profileNorm, 135);
    const SampleFault fault = ValidateSample(record, false);
    if (fault != SampleFault::kNone) {
      error = t.key + ": entry " + std::to_string(i) + " " + Printable(samples[i].character) + ": " + SampleFaultName(fault);
      return false;
    }
  }
  return true;
}

std::string Emit(const Table& t, const std::vector<Sample>& samples) {
  std::ostringstream o;
  o << "// Generated by tools/ocr_fontgen from tools/ocr_fontgen/manifest.txt: do not edit.\n";
  if (t.rects.empty()) {
    o << "// " << t.key << ": package " << t.package << " " << t.version << ", face " << t.face << "\n";
  } else {
    o << "// " << t.key << ": drawn from the rectangles of the manifest's grid\n";
  }
  if (!t.fallbackPackage.empty()) {
    o << "// fallback: package " << t.fallbackPackage << " " << t.fallbackVersion << ", face " << t.fallbackFace << "\n";
  }
  o << "#include \"ocr/font_tables.h\"\n\nnamespace DEC2DZarn {\nnamespace " << t.space << " {\nnamespace {\n\n";
  std::size_t profileOnly = 0;
  for (const Sample& s : samples) profileOnly += s.profileOnly ? 1 : 0;
  o << "constexpr CharacterSampleBlock kBlocks[" << samples.size() - profileOnly << "] = {\n";
  for (const Sample& s : samples) {
    if (s.profileOnly) continue;
    const SampleFeatures& f = s.features;
    o << "    // " << Printable(s.character);
    if (s.degrees != 0) o << (s.degrees > 0 ? ", forward " : ", back ") << std::fabs(s.degrees) << " degrees";
    if (s.fallback) o << ", fallback face";
    o << "\n    {{";
    for (int i = 0; i < 135; ++i) o << (i ? "," : "") << f.block.profile[i];
    o << "},\n     0,\n     {";
    for (int i = 0; i < 32; ++i) o << (i ? "," : "") << "{" << f.block.signal32[i].dx << "," << f.block.signal32[i].dy << "}";
    o << "},\n     {";
    for (int i = 0; i < 48; ++i) o << (i ? "," : "") << "{" << f.block.signal48[i].dx << "," << f.block.signal48[i].dy << "}";
    o << "}},\n";
  }
  o << "};\n\n";
  if (profileOnly != 0) {
    o << "// Symbols of separate parts: the profile alone.\nconstexpr CharacterProfileBlock kProfiles[" << profileOnly
      << "] = {\n";
    for (const Sample& s : samples) {
      if (!s.profileOnly) continue;
      o << "    // " << Printable(s.character) << "\n    {{";
      for (int i = 0; i < 135; ++i) o << (i ? "," : "") << s.features.block.profile[i];
      o << "},\n     0},\n";
    }
    o << "};\n\n";
  }
  o << "constexpr CharacterSample kSamples[" << samples.size() << "] = {\n";
  std::size_t full = 0, profiles = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const SampleFeatures& f = samples[i].features;
    if (samples[i].profileOnly) {
      o << "    CharacterSample(" << CharLiteral(samples[i].character) << ", kProfiles[" << profiles++ << "].profile, "
        << f.profileNorm << ", 135),\n";
      continue;
    }
    const std::string b = "kBlocks[" + std::to_string(full++) + "]";
    o << "    CharacterSample(" << CharLiteral(samples[i].character) << ", " << b << ".signal48, 48, 0, "
      << f.signal48.startOffsets[1] << ", " << f.signal48.startOffsets[2] << ", " << f.signal48.startOffsets[3] << ", "
      << f.signal48.norm << ", " << f.signal48.halfNorm << ", " << b << ".signal32, 32, 0, " << f.signal32.startOffsets[1]
      << ", " << f.signal32.startOffsets[2] << ", " << f.signal32.startOffsets[3] << ", " << f.signal32.norm << ", "
      << f.signal32.halfNorm << ", " << f.size << ", " << f.width << ", " << f.height << ", " << b << ".profile, "
      << f.profileNorm << ", 135),\n";
  }
  o << "};\n\n}  // namespace\n\nconstexpr const CharacterSample* const sampleTable[count] = {\n";
  for (std::size_t i = 0; i < samples.size(); ++i) o << (i % 8 == 0 ? "    " : " ") << "&kSamples[" << i << "]," << (i % 8 == 7 || i + 1 == samples.size() ? "\n" : "");
  o << "};\n\n// Built at compile time: nothing runs before main.\nstatic_assert(sampleTable[0]->character == "
    << CharLiteral(samples[0].character) << " && sampleTable[count - 1]->profile.count == 135, \"constant table\");\n\n";
  o << "}  // namespace " << t.space << "\n}  // namespace DEC2DZarn\n";
  return o.str();
}

}  // namespace

// The header naming every table of the manifest with its entry count.
std::string EmitHeader(const std::vector<Table>& tables) {
  std::ostringstream o;
  o << "// Generated by tools/ocr_fontgen from tools/ocr_fontgen/manifest.txt: do not edit.\n"
       "// The font sample tables: per font its records in table order (decoder/ocr/fonts), constant-\n"
       "// initialised.\n#pragma once\n\n#include \"ocr/character_sample.h\"\n\nnamespace DEC2DZarn {\n";
  for (const Table& t : tables) {
    o << "\n// " << t.key << "\nnamespace " << t.space << " {\nconstexpr unsigned count = "
      << t.codes.size() + t.variants.size() << ";\nextern const CharacterSample* const sampleTable[count];\n}  // namespace "
      << t.space << "\n";
  }
  o << "\n}  // namespace DEC2DZarn\n";
  return o.str();
}

bool Compare(const std::string& key, const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  if (in && committed.str() == text) return true;
  std::istringstream a(committed.str()), b(text);
  std::string la, lb;
  int line = 0;
  while (true) {
    ++line;
    const bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
    if (!ga || !gb || la != lb) break;
  }
  std::cerr << key << ": " << path << " is not what ocr_fontgen writes (first difference on line " << line << ")\n";
  return false;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ocr_fontgen ROOT --write|--check [--tables DIR] [--only KEY] [--report]\n";
    return 2;
  }
  const std::string root = argv[1];
  bool check = false, report = false;
  std::string tablesDir = root + "/decoder/ocr/fonts", only;
  std::string header = root + "/decoder/ocr/fonts/include/ocr/font_tables.h";
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") check = true;
    else if (a == "--write") check = false;
    else if (a == "--report") report = true;
    else if (a == "--tables" && i + 1 < argc) {
      tablesDir = argv[++i];
      header = tablesDir + "/font_tables.h";  // elsewhere, the header goes with the tables
    }
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else {
      std::cerr << "unknown argument " << a << "\n";
      return 2;
    }
  }
  std::vector<Table> tables;
  std::string error;
  if (!ParseManifest(root + "/tools/ocr_fontgen/manifest.txt", tables, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  const std::map<std::string, std::string> versions = InstalledVersions(tables);
  int failures = 0;
  Built built;
  // With --only, the tables it copies entries from are built first (not written).
  std::vector<std::string> wanted;
  if (!only.empty()) {
    wanted.push_back(only);
    for (std::size_t i = 0; i < wanted.size(); ++i)
      for (const Table& t : tables)
        if (t.key == wanted[i])
          for (const Table::Copy& c : t.copies)
            if (std::find(wanted.begin(), wanted.end(), c.table) == wanted.end()) wanted.push_back(c.table);
  }
  for (const Table& t : tables) {
    if (!only.empty() && std::find(wanted.begin(), wanted.end(), t.key) == wanted.end()) continue;
    const std::string installed = VersionOf(versions, t.package);
    if (!t.package.empty() && installed != t.version) {
      std::cerr << t.key << ": package " << t.package << " is " << (installed.empty() ? "not installed" : installed)
                << ", the table was made from " << t.version << "\n";
      ++failures;
      continue;
    }
    if (!t.fallbackPackage.empty() && VersionOf(versions, t.fallbackPackage) != t.fallbackVersion) {
      std::cerr << t.key << ": fallback package " << t.fallbackPackage << " is not version " << t.fallbackVersion << "\n";
      ++failures;
      continue;
    }
    std::vector<Sample> samples;
    std::ostringstream notes;
    if (!Build(t, built, samples, notes, error)) {
      std::cerr << error << "\n";
      ++failures;
      continue;
    }
    built[t.key] = samples;
    if (!only.empty() && t.key != only) continue;
    if (report) {
      std::cout << notes.str();
      // Dot-matrix traits, printed for a look, gated nowhere: axis steps of 894 among the 48-point
      // elements and profile values equal to the sample's largest (flat tops), per sample on average.
      unsigned steps894 = 0, elements = 0, flat = 0, full = 0;
      for (const Sample& smp : samples) {
        if (smp.profileOnly) continue;
        ++full;
        const SampleFeatures& f = smp.features;
        for (const auto& e : f.block.signal48) {
          ++elements;
          const int ax = std::abs(e.dx), ay = std::abs(e.dy);
          if ((ax == 894 && ay == 0) || (ax == 0 && ay == 894)) ++steps894;
        }
        const short top = *std::max_element(f.block.profile, f.block.profile + 135);
        flat += static_cast<unsigned>(std::count(f.block.profile, f.block.profile + 135, top));
      }
      std::cout << t.key << " traits: " << steps894 << " of " << elements << " 48-point elements are steps of 894, "
                << (full ? static_cast<double>(flat) / full : 0) << " profile values a sample at its largest\n";
    }
    const std::string text = Emit(t, samples);
    const std::string path = tablesDir + "/" + t.file;
    if (check) {
      if (!Compare(t.key, path, text)) ++failures;
    } else {
      std::ofstream out(path, std::ios::binary);
      out << text;
      if (!out) {
        std::cerr << t.key << ": cannot write " << path << "\n";
        ++failures;
      }
    }
  }
  if (only.empty()) {
    const std::string text = EmitHeader(tables);
    if (check) {
      if (!Compare("font_tables.h", header, text)) ++failures;
    } else {
      std::ofstream out(header, std::ios::binary);
      out << text;
    }
  }
  return failures == 0 ? 0 : 1;
}
