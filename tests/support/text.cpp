#include "support/text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "ocr_glyph/glyph.h"
#include "ocr_glyph/manifest.h"

namespace testkit {

namespace {

constexpr double kPi = 3.14159265358979323846;
double Radians(double d) { return d * kPi / 180.0; }

// RenderScene's steps 2-4 from a centred point.
struct Camera {
  double cosA, sinA, cosX, sinX, cosY, sinY, focal, cx, cy;
  Point Map(double x, double y) const {
    const double x1 = x * cosA - y * sinA, y1 = x * sinA + y * cosA;
    const double y2 = y1 * cosX, z2 = -y1 * sinX;
    const double x3 = x1 * cosY - z2 * sinY, z3 = z2 * cosY + x1 * sinY;
    const double s = focal / (focal + z3);
    return Point{cx + x3 * s, cy + y2 * s};
  }
};

// A table's faces and the glyphs drawn from them, kept for the process: a suite renders thousands
// of lines from a few tables, and parsing the manifest, opening the faces and flattening (and
// emboldening) an outline cost more than a small frame's drawing.
struct LoadedGlyph {
  bool ok = false;
  std::string error;
  ocrglyph::Glyph glyph;
  double scale = 0;
};

struct OpenTable {
  const ocrglyph::Table* table = nullptr;
  ocrglyph::TableFaces faces;
  std::map<unsigned char, LoadedGlyph> glyphs;
};

struct Manifest {
  std::string text;  // the file as parsed: a changed file is parsed again
  std::vector<ocrglyph::Table> tables;
  std::map<std::string, std::unique_ptr<OpenTable>> open;
};

std::mutex cacheLock;
std::map<std::string, std::unique_ptr<Manifest>> manifests;

// The table of the manifest with its faces open; nullptr with the error when there is none.
OpenTable* Table(const std::string& path, const std::string& key, std::string& error) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::unique_ptr<Manifest>& m = manifests[path];
  if (!m || m->text != text) {
    auto parsed = std::make_unique<Manifest>();
    if (!ocrglyph::ParseManifest(path, parsed->tables, error)) {
      m.reset();
      return nullptr;
    }
    parsed->text = std::move(text);
    m = std::move(parsed);
  }
  std::unique_ptr<OpenTable>& open = m->open[key];
  if (!open) {
    const ocrglyph::Table* table = nullptr;
    for (const auto& t : m->tables)
      if (t.key == key) table = &t;
    if (table == nullptr) {
      error = "no table " + key;
      m->open.erase(key);
      return nullptr;
    }
    auto opened = std::make_unique<OpenTable>();
    opened->table = table;
    if (!opened->faces.Open(*table, error)) {
      m->open.erase(key);
      return nullptr;
    }
    open = std::move(opened);
  }
  return open.get();
}

// A code's first sample, as the generator draws it: its own form where the table gives one.
const LoadedGlyph& Glyph(OpenTable& t, char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  auto found = t.glyphs.find(u);
  if (found != t.glyphs.end()) return found->second;
  LoadedGlyph& g = t.glyphs[u];
  if (t.table->forms.count(u) != 0) {
    g.ok = t.faces.LoadForm(c, g.glyph, g.scale, g.error);
  } else {
    bool fallback = false;
    g.ok = t.faces.Load(c, g.glyph, g.scale, fallback);
    if (!g.ok) g.error = "no glyph for a code of the text";
  }
  return g;
}

// Draws into out, which holds an empty frame; out.ok when it is drawn.
void Draw(const TextOptions& o, TextScene& out) {
  const SceneOptions& so = o.scene;
  if (o.text.empty() || !(o.height > 2 && o.height < 1000) || so.frame_width < 1 || so.frame_height < 1 ||
      so.frame_width > 4096 || so.frame_height > 4096 || std::fabs(so.tilt_x) >= 90 || std::fabs(so.tilt_y) >= 90 ||
      !(so.focal > 0) || !(o.label_margin >= 0 && o.label_margin <= 100)) {
    out.error = "bad options";
    return;
  }
  std::unique_lock<std::mutex> lock(cacheLock);
  OpenTable* open = Table(o.manifest, o.table, out.error);
  if (open == nullptr) return;
  const ocrglyph::Table* table = open->table;
  // Text space: glyphs at the requested height, on one baseline.
  const double factor = o.height / (table->height / 256.0);
  const double slant = std::tan(Radians(o.slant));
  std::vector<std::vector<ocrglyph::Pt>> polygons;
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  double pen = 0, top = 1e300, bottom = -1e300, baseline = 0, right = 0;
  const double cell = o.pitch * o.height;
  for (char c : o.text) {
    if (c == '\n') {
      pen = 0;
      baseline += o.line_pitch * o.height;
      continue;
    }
    if (c == ' ' && cell > 0) {  // an empty cell
      pen += cell;
      continue;
    }
    const LoadedGlyph& loaded = Glyph(*open, c);
    if (!loaded.ok) {
      out.error = loaded.error;
      return;
    }
    const ocrglyph::Glyph& g = loaded.glyph;
    double scale = loaded.scale;
    const bool hasForm = table->forms.count(static_cast<unsigned char>(c)) != 0;
    if (hasForm && o.forms_at_text_size) scale /= table->forms.at(static_cast<unsigned char>(c)).factor;
    const double s = scale * factor;
    // x: slanted about the baseline, starting at the pen; y: down from the baseline.
    const double w = table->widthScale;
    const double left = (g.xMin * w + std::min(0.0, slant * g.yMin)) * s;
    Box b{1e300, 1e300, -1e300, -1e300};
    const std::size_t firstPolygon = polygons.size();
    for (const auto& contour : g.contours) {
      polygons.emplace_back();
      for (const auto& p : contour) {
        const ocrglyph::Pt q{pen + (p.x * w + slant * p.y) * s - left, baseline - p.y * s};
        polygons.back().push_back(q);
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
      }
    }
    if (cell > 0) {
      // Fixed pitch: the ink centred in its cell.
      const double dx = pen + (cell - (b.x1 - b.x0)) / 2 - b.x0;
      for (std::size_t k = firstPolygon; k < polygons.size(); ++k)
        for (auto& q : polygons[k]) q.x += dx;
      b.x0 += dx;
      b.x1 += dx;
    }
    boxes.push_back(b);
    top = std::min(top, b.y0);
    bottom = std::max(bottom, b.y1);
    right = std::max(right, b.x1);
    pen = cell > 0 ? pen + cell : b.x1 + o.gap * o.height;
  }
  lock.unlock();
  const double width = right;
  const double midX = width / 2, midY = (top + bottom) / 2;
  const Camera camera{std::cos(Radians(so.angle)), std::sin(Radians(so.angle)), std::cos(Radians(so.tilt_x)),
                      std::sin(Radians(so.tilt_x)),  std::cos(Radians(so.tilt_y)), std::sin(Radians(so.tilt_y)),
                      so.focal, so.centre_x, so.centre_y};
  for (auto& poly : polygons) {
    for (auto& p : poly) {
      const Point f = camera.Map(p.x - midX, p.y - midY);
      p = ocrglyph::Pt{f.x, f.y};
    }
  }
  for (const Box& b : boxes) {
    out.corners.push_back({camera.Map(b.x0 - midX, b.y0 - midY), camera.Map(b.x1 - midX, b.y0 - midY),
                           camera.Map(b.x1 - midX, b.y1 - midY), camera.Map(b.x0 - midX, b.y1 - midY)});
  }
  // Kept between calls: a frame's fresh pages would be faulted in on every call.
  thread_local std::vector<std::uint16_t> cover;
  thread_local std::vector<float> image;
  cover.assign(static_cast<std::size_t>(so.frame_width) * static_cast<std::size_t>(so.frame_height), 0);
  ocrglyph::Cover(polygons, so.frame_width, so.frame_height, cover);
  const double ink = so.invert ? so.light : so.dark, paper = so.invert ? so.dark : so.light;
  image.resize(cover.size());
  for (std::size_t i = 0; i < cover.size(); ++i) image[i] = static_cast<float>(paper + (ink - paper) * cover[i] / 256.0);
  if (so.background >= 0 || so.ground_mottle > 0) {
    // The label's corners in the frame (clockwise on screen unless mirrored): a pixel centre outside
    // the quadrilateral shows the ground.
    thread_local std::vector<float> ground;
    DrawGround(so, ground);
    const double m = o.label_margin * o.height;
    const Point q[4] = {camera.Map(-m - midX, top - m - midY), camera.Map(width + m - midX, top - m - midY),
                        camera.Map(width + m - midX, bottom + m - midY), camera.Map(-m - midX, bottom + m - midY)};
    double area = 0;
    for (int k = 0; k < 4; ++k) area += q[k].x * q[(k + 1) % 4].y - q[(k + 1) % 4].x * q[k].y;
    const double orientation = area < 0 ? -1 : 1;
    for (int y = 0; y < so.frame_height; ++y) {
      for (int x = 0; x < so.frame_width; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
          const Point& a = q[k];
          const Point& b = q[(k + 1) % 4];
          inside = orientation * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) >= 0;
        }
        const std::size_t i = static_cast<std::size_t>(y) * so.frame_width + x;
        if (!inside) image[i] = ground[i];
      }
    }
  }
  FinishFrame(so, image, out.frame);
  out.ok = true;
}

}  // namespace

TextScene RenderText(const TextOptions& o) {
  // A default frame holds a zeroed full-size picture: one allocation and clearing a call that
  // FinishFrame replaces. A refused call still returns the default frame.
  TextScene out{false, {}, Frame{0, 0, {}}, {}};
  Draw(o, out);
  if (!out.ok) out.frame = Frame();
  return out;
}

}  // namespace testkit
