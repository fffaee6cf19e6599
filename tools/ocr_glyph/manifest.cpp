#include "ocr_glyph/manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ocrglyph {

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

bool ParseManifest(const std::string& path, std::vector<Table>& tables, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  Table* t = nullptr;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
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
      std::string codes;
      s >> codes;
      t->codes = Decode(codes);
    } else if (word == "map") {
      std::string code, point;
      s >> code >> point;
      t->map[static_cast<unsigned char>(Decode(code)[0])] = static_cast<std::uint32_t>(std::stoul(point.substr(2), nullptr, 16));
    } else if (word == "variant") {
      std::string c, way;
      double degrees = 0;
      s >> c >> way;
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
      double factor = 1;
      s >> c >> face >> factor;
      t->forms[static_cast<unsigned char>(Decode(c)[0])] = Table::Form{face, factor};
    } else if (word == "widthscale") {
      s >> t->widthScale;
    } else if (word == "tolerance") {
      s >> t->offsetTolerance;
    } else if (word == "quote") {
      std::string c, o48, o32;
      Quote q{};
      s >> c >> q.size >> q.width >> q.height;
      if (s >> o48 >> q.norm48 >> q.half48 >> o32 >> q.norm32 >> q.half32 >> q.profileNorm) {
        std::sscanf(o48.c_str(), "%d,%d,%d", &q.offsets48[0], &q.offsets48[1], &q.offsets48[2]);
        std::sscanf(o32.c_str(), "%d,%d,%d", &q.offsets32[0], &q.offsets32[1], &q.offsets32[2]);
      }
      q.character = Decode(c)[0];
      t->quotes.push_back(q);
    } else if (word == "end") {
      t = nullptr;
    } else {
      error = path + ":" + std::to_string(number) + ": unknown line " + word;
      return false;
    }
  }
  return true;
}

bool TableFaces::Open(const Table& t, std::string& error) {
  table_ = &t;
  if (!main_.Open(t.face)) {
    error = t.key + ": face " + t.face + " missing (package " + t.package + ")";
    return false;
  }
  Glyph zero;
  const auto zeroName = t.names.find('0');
  const bool haveZero = zeroName != t.names.end() ? main_.LoadNamed(zeroName->second, zero) : main_.Load('0', zero);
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
  const std::uint32_t point = mapped != table_->map.end() ? mapped->second : u;
  fallback = false;
  scale = mainScale_;
  const auto named = table_->names.find(u);
  if (named != table_->names.end()) return main_.LoadNamed(named->second, glyph);
  if (main_.Load(point, glyph)) return true;
  fallback = true;
  scale = fallbackScale_;
  return haveFallback_ && fallback_.Load(point, glyph);
}

bool TableFaces::LoadFrom(const std::string& path, char code, Glyph& glyph, double& scale, std::string& error) const {
  std::unique_ptr<Face>& face = formFaces_[path];
  if (!face) {
    face.reset(new Face);
    if (!face->Open(path)) {
      error = table_->key + ": face " + path + " missing";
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
  return true;
}

bool TableFaces::LoadForm(char code, Glyph& glyph, double& scale, std::string& error) const {
  const auto form = table_->forms.find(static_cast<unsigned char>(code));
  if (form == table_->forms.end()) return false;
  std::unique_ptr<Face>& face = formFaces_[form->second.face];
  if (!face) {
    face.reset(new Face);
    if (!face->Open(form->second.face)) {
      error = table_->key + ": form face " + form->second.face + " missing";
      face.reset();
      return false;
    }
  }
  scale = mainScale_ * form->second.factor;
  if (!face->Load(static_cast<unsigned char>(code), glyph)) {
    error = table_->key + ": the form face has no glyph for the code";
    return false;
  }
  return true;
}

}  // namespace ocrglyph
