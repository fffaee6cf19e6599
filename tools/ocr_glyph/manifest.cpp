/*
 * Reads the line-based manifest text into Table records, then turns a table's codes into glyph
 * polygons, each with the scale that brings it to pixels. ParseManifest appends the records;
 * TableFaces::Open takes one of them, opens its fonts or takes its rectangles, and derives the
 * scale from the height of '0'. Load, LoadFrom and LoadForm depend on the table pointer and scale
 * that Open stores, so a successful Open comes first. Faces beyond the main and fallback ones are
 * opened on first use and kept by path.
 */
#include "ocr_glyph/manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ocrglyph {

// An escape takes four characters, so "\x41b" gives "Ab"; a tail too short for that, such as
// "\x4", is copied as it stands. The first character after the x must be a hex digit, as std::stoi
// throws when it finds nothing to convert.
std::string Decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() + 0 && text[i + 1] == 'x') {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Tables are appended to what the vector already holds, and those read before a bad line stay in
// it when false is returned. Malformed numbers handed to stoi or stoul throw instead of setting
// error.
bool ParseManifest(const std::string& path, std::vector<Table>& tables, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  // Points into the vector, whose growth may move its elements, so it is taken anew after every
  // emplace_back. Null means no table is open.
  Table* t = nullptr;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A '#' starts a comment only in the first column; a line of blanks alone is not skipped and
    // ends in an error below.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "table") {
      tables.emplace_back();
      t = &tables.back();
      s >> t->key >> t->space >> t->file;
      continue;
    }
    if (t == nullptr) {
      error = path + ":" + std::to_string(number) + ": outside a table";
      return false;
    }
    if (word == "package") {
      s >> t->package >> t->version;
    } else if (word == "face") {
      s >> t->face;
    } else if (word == "fallback") {
      s >> t->fallbackPackage >> t->fallbackVersion >> t->fallbackFace;
    } else if (word == "height") {
      s >> t->height;
    } else if (word == "codes") {
      // Values are read up to white space, so a space among the codes has to be written \x20.
      std::string codes;
      s >> codes;
      t->codes = Decode(codes);
    } else if (word == "map") {
      std::string code, point;
      s >> code >> point;
      // The first two characters of the point are skipped unchecked, then hex is read: "U+0030"
      // gives 48. The key goes through unsigned char so that codes above 0x7F match the lookups in
      // TableFaces, which cast the same way.
      t->map[static_cast<unsigned char>(Decode(code)[0])] = static_cast<std::uint32_t>(std::stoul(point.substr(2), nullptr, 16));
    } else if (word == "variant") {
      std::string c, way;
      double degrees = 0;
      s >> c >> way;
      // "upright" has no angle after it. "back 12" is stored as -12, and any other word keeps the
      // sign as written.
      if (way != "upright") s >> degrees;
      Variant v{Decode(c)[0], way == "back" ? -degrees : degrees, 1, {}};
      std::string option;
      while (s >> option) {
        if (option == "scale") s >> v.factor;
        else if (option == "face") s >> v.face;
      }
      t->variants.push_back(v);
    } else if (word == "name") {
      std::string c, name;
      s >> c >> name;
      t->names[static_cast<unsigned char>(Decode(c)[0])] = name;
    } else if (word == "form") {
      std::string c, face;
      // Stays 1 when the line ends after the face.
      double factor = 1;
      s >> c >> face >> factor;
      t->forms[static_cast<unsigned char>(Decode(c)[0])] = Table::Form{face, factor};
    } else if (word == "widthscale") {
      s >> t->widthScale;
    } else if (word == "copy") {
      Table::Copy c{0, {}, 0, false};
      std::string keep;
      s >> c.entry >> c.table >> c.from >> keep;
      c.keep32 = keep == "keep32";
      t->copies.push_back(c);
    } else if (word == "range") {
      Table::Range r;
      std::string lo, hi;
      // "range width 10 3,7 20 -" says that entries 3 and 7 have the least width, 10, and that no
      // entry is named for the greatest, 20.
      s >> r.field >> r.min >> lo >> r.max >> hi;
      for (auto* pair : {&lo, &hi}) {
        std::istringstream list(*pair);
        std::string e;
        while (std::getline(list, e, ',')) {
          if (e == "-") continue;  // an end no entry is named for
          (pair == &lo ? r.minEntries : r.maxEntries).push_back(static_cast<unsigned>(std::atoi(e.c_str())));
        }
      }
      std::string over;
      // Without "over" the range keeps its default span, from entry 0 to the largest unsigned
      // value.
      if (s >> over && over == "over") s >> r.first >> r.last;
      t->ranges.push_back(r);
    } else if (word == "pin") {
      Table::Pin p{0, 0, 0, 0};
      s >> p.entry >> p.size >> p.width >> p.height;
      t->pins.push_back(p);
    } else if (word == "rect") {
      std::string c;
      Pt a{0, 0}, b{0, 0};
      s >> c >> a.x >> a.y >> b.x >> b.y;
      auto& r = t->rects[static_cast<unsigned char>(Decode(c)[0])];
      r.push_back(a);
      r.push_back(b);
    } else if (word == "profileonly") {
      s >> t->profileOnly;
    } else if (word == "spread") {
      s >> t->spread;
    } else if (word == "tolerance") {
      s >> t->offsetTolerance;
    } else if (word == "drop") {
      std::string c;
      s >> c;
      const std::string code = Decode(c);
      // Indices are read until the line ends, and further drop lines for the same code add to
      // them.
      unsigned index = 0;
      while (code.size() == 1 && s >> index) t->drops[static_cast<unsigned char>(code[0])].push_back(index);
    } else if (word == "apart") {
      std::string codes;
      s >> codes;
      t->offsetsApart += Decode(codes);
    } else if (word == "quote") {
      std::string c, o48, o32;
      Quote q{};
      s >> c >> q.size >> q.width >> q.height;
      // '-' for a value that is not quoted.
      std::string n48, h48, n32, h32, pn;
      // These seven fields count only together: if one is missing, the defaults of Quote stay.
      if (s >> o48 >> n48 >> h48 >> o32 >> n32 >> h32 >> pn) {
        // A "-" matches no %d, so the offsets stay -1; atoll below turns it into 0.
        std::sscanf(o48.c_str(), "%d,%d,%d", &q.offsets48[0], &q.offsets48[1], &q.offsets48[2]);
        std::sscanf(o32.c_str(), "%d,%d,%d", &q.offsets32[0], &q.offsets32[1], &q.offsets32[2]);
        q.norm48 = std::atoll(n48.c_str());
        q.half48 = std::atoll(h48.c_str());
        q.norm32 = std::atoll(n32.c_str());
        q.half32 = std::atoll(h32.c_str());
        q.profileNorm = std::atoll(pn.c_str());
      }
      q.character = Decode(c)[0];
      t->quotes.push_back(q);
    } else if (word == "end") {
      // Until the next "table" line, any other entry is now an error. A new "table" line also
      // closes the one before it.
      t = nullptr;
    } else {
      error = path + ":" + std::to_string(number) + ": unknown line " + word;
      return false;
    }
  }
  return true;
}

namespace {

// The rectangles of a grid table's code as one glyph (overlaps join under nonzero winding).
bool GridGlyph(const Table& t, unsigned char code, Glyph& glyph) {
  glyph = Glyph{};
  const auto r = t.rects.find(code);
  if (r == t.rects.end() || r->second.empty()) return false;
  bool first = true;
  for (std::size_t i = 0; i + 1 < r->second.size(); i += 2) {
    const Pt a = r->second[i], b = r->second[i + 1];
    // With corners given lower left then upper right, the rectangles all turn the same way, so
    // windings add up where they overlap and never cancel.
    glyph.contours.push_back({Pt{a.x, a.y}, Pt{b.x, a.y}, Pt{b.x, b.y}, Pt{a.x, b.y}});
    if (first) {
      glyph.xMin = a.x;
      glyph.xMax = b.x;
      glyph.yMin = a.y;
      glyph.yMax = b.y;
      first = false;
    }
    glyph.xMin = std::min({glyph.xMin, a.x, b.x});
    glyph.xMax = std::max({glyph.xMax, a.x, b.x});
    glyph.yMin = std::min({glyph.yMin, a.y, b.y});
    glyph.yMax = std::max({glyph.yMax, a.y, b.y});
  }
  return true;
}

// Leaves out the contours of the given indices and bounds the rest.
void Drop(Glyph& glyph, const std::vector<unsigned>& indices) {
  // The indices count contours in their original order, so the kept ones go to a new list; erasing
  // in place would shift those that follow.
  std::vector<std::vector<Pt>> kept;
  for (unsigned i = 0; i < glyph.contours.size(); ++i)
    if (std::find(indices.begin(), indices.end(), i) == indices.end()) kept.push_back(glyph.contours[i]);
  glyph.contours = kept;
  // Inverted bounds that the first point replaces. If no contour is kept they stay inverted, with
  // yMax below yMin.
  glyph.xMin = glyph.yMin = 1e300;
  glyph.xMax = glyph.yMax = -1e300;
  for (const auto& c : glyph.contours)
    for (const Pt& p : c) {
      glyph.xMin = std::min(glyph.xMin, p.x);
      glyph.yMin = std::min(glyph.yMin, p.y);
      glyph.xMax = std::max(glyph.xMax, p.x);
      glyph.yMax = std::max(glyph.yMax, p.y);
    }
}

}  // namespace

bool TableFaces::Open(const Table& t, std::string& error) {
  // Only the address is kept: the Table must outlive this object and not move, as it would if its
  // vector grew.
  table_ = &t;
  if (!t.rects.empty()) {
    Glyph zero;
    if (!GridGlyph(t, '0', zero)) {
      error = t.key + ": the grid has no '0'";
      return false;
    }
    // The height is in 1/256 pixel: 5120 is 20 pixels, and a '0' 10 units high then gives 2 pixels
    // a unit.
    mainScale_ = t.height / 256.0 / (zero.yMax - zero.yMin);
    haveFallback_ = false;
    return true;
  }
  if (!main_.Open(t.face)) {
    error = t.key + ": face " + t.face + " missing (package " + t.package + ")";
    return false;
  }
  Glyph zero;
  // Load prefers a named glyph too, so the scale is measured on the '0' that will be drawn.
  const auto zeroName = t.names.find('0');
  const bool haveZero = zeroName != t.names.end() ? main_.LoadNamed(zeroName->second, zero) : main_.Load('0', zero);
  // Spread comes before measuring because it adds to the height: 700 units with a spread of 10
  // become 720. It widens the bounds of an empty glyph as well, so the height test below cannot
  // stand in for haveZero.
  Spread(zero, t.spread);
  if (!haveZero || zero.yMax <= zero.yMin) {
    error = t.key + ": the face has no '0'";
    return false;
  }
  mainScale_ = t.height / 256.0 / (zero.yMax - zero.yMin);
  haveFallback_ = false;
  if (!t.fallbackFace.empty()) {
    if (!fallback_.Open(t.fallbackFace)) {
      error = t.key + ": fallback face " + t.fallbackFace + " missing (package " + t.fallbackPackage + ")";
      return false;
    }
    if (!fallback_.Load('0', zero) || zero.yMax <= zero.yMin) {
      error = t.key + ": the fallback face has no '0'";
      return false;
    }
    fallbackScale_ = t.height / 256.0 / (zero.yMax - zero.yMin);
    haveFallback_ = true;
  }
  return true;
}

bool TableFaces::Load(char code, Glyph& glyph, double& scale, bool& fallback) const {
  const unsigned char u = static_cast<unsigned char>(code);
  const auto mapped = table_->map.find(u);
  // A code without a map line is its own code point.
  const std::uint32_t point = mapped != table_->map.end() ? mapped->second : u;
  fallback = false;
  scale = mainScale_;
  // Grid glyphs return here, so names, drops, the fallback and the spread do not apply to them.
  if (!table_->rects.empty()) return GridGlyph(*table_, u, glyph);
  const auto named = table_->names.find(u);
  bool loaded = false;
  if (named != table_->names.end()) {
    // A name missing from the main face makes the load fail; the fallback is not tried.
    loaded = main_.LoadNamed(named->second, glyph);
  } else if (main_.Load(point, glyph)) {
    loaded = true;
    const auto drop = table_->drops.find(u);
    // Contours go before Spread, which appends shifted copies of every contour; dropped later, a
    // contour would leave its copies behind.
    if (drop != table_->drops.end()) Drop(glyph, drop->second);
  } else {
    fallback = true;
    scale = fallbackScale_;
    loaded = haveFallback_ && fallback_.Load(point, glyph);
  }
  if (loaded) Spread(glyph, table_->spread);
  return loaded;
}

// Though const, it may add to formFaces_, so concurrent calls on one object need a lock. Names and
// drops are not consulted here.
bool TableFaces::LoadFrom(const std::string& path, char code, Glyph& glyph, double& scale, std::string& error) const {
  std::unique_ptr<Face>& face = formFaces_[path];
  if (!face) {
    face.reset(new Face);
    if (!face->Open(path)) {
      error = table_->key + ": face " + path + " missing";
      // Leaves the map entry null, so the next call tries to open the face again.
      face.reset();
      return false;
    }
  }
  scale = mainScale_;
  const unsigned char u = static_cast<unsigned char>(code);
  const auto mapped = table_->map.find(u);
  if (!face->Load(mapped != table_->map.end() ? mapped->second : u, glyph)) {
    error = table_->key + ": " + path + " has no glyph for the code";
    return false;
  }
  Spread(glyph, table_->spread);
  return true;
}

// A code without a form returns false and leaves error untouched, while the other failures set it;
// clear error beforehand to tell them apart.
bool TableFaces::LoadForm(char code, Glyph& glyph, double& scale, std::string& error) const {
  const auto form = table_->forms.find(static_cast<unsigned char>(code));
  if (form == table_->forms.end()) return false;
  // The cache is shared with LoadFrom, so a face used by both is opened once.
  std::unique_ptr<Face>& face = formFaces_[form->second.face];
  if (!face) {
    face.reset(new Face);
    if (!face->Open(form->second.face)) {
      error = table_->key + ": form face " + form->second.face + " missing";
      face.reset();
      return false;
    }
  }
  // The factor multiplies the main scale: 0.02 with a factor of 0.9 gives 0.018.
  scale = mainScale_ * form->second.factor;
  if (!face->Load(static_cast<unsigned char>(code), glyph)) {
    error = table_->key + ": the form face has no glyph for the code";
    return false;
  }
  Spread(glyph, table_->spread);
  return true;
}

}  // namespace ocrglyph
