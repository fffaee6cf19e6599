// Host only: the manifest of the OCR font sample tables (tools/ocr_fontgen/manifest.txt), read
// by the table generator and by the test kit that draws a table's source the same way.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ocr_glyph/glyph.h"

namespace ocrglyph {

struct Variant {
  char character;
  double degrees;      // positive: top to the right
  double factor = 1;   // size against the table's scale
  std::string face;    // another form: the glyph of this face; empty: the table's own
};

// A quoted row of the first sample of a character; 0 (or -1 for offsets) where nothing is quoted.
struct Quote {
  char character;
  int size = 0, width = 0, height = 0;
  int offsets48[3] = {-1, -1, -1};
  long long norm48 = 0, half48 = 0;
  int offsets32[3] = {-1, -1, -1};
  long long norm32 = 0, half32 = 0;
  long long profileNorm = 0;
};

struct Table {
  std::string key, space, file;
  std::string package, version, face;
  std::string fallbackPackage, fallbackVersion, fallbackFace;
  int height = 0;
  std::string codes;
  std::map<unsigned char, std::uint32_t> map;
  std::vector<Variant> variants;
  std::vector<Quote> quotes;
  std::map<unsigned char, std::string> names;  // a named glyph of the main face for a code
  std::map<unsigned char, std::vector<unsigned>> drops;  // contours of a main-face glyph left out
  struct Form {
    std::string face;
    double factor;
  };
  // An entry made equal to an entry of a table built before (all but its 32-point signal when
  // keep32 is set: that one stays the entry's own).
  struct Copy {
    unsigned entry;
    std::string table;
    unsigned from;
    bool keep32;
  };
  std::vector<Copy> copies;
  // A quoted range of a measure (width, height, size, norm48, profile): the named entries carry
  // its ends, every other entry lies inside.
  struct Range {
    std::string field;
    long long min, max;
    std::vector<unsigned> minEntries, maxEntries;
    unsigned first = 0, last = ~0u;  // the entries it spans
  };
  std::vector<Range> ranges;
  // Quoted measures of an entry that is not a character's first sample.
  struct Pin {
    unsigned entry;
    int size, width, height;
  };
  std::vector<Pin> pins;
  std::map<unsigned char, Form> forms;
  // A table drawn without a face: per code rectangles (x0 y0 x1 y1, y up) on a grid.
  std::map<unsigned char, std::vector<Pt>> rects;  // corner pairs
  std::string profileOnly;  // codes stored as profile-only samples  // the first sample of a code from another face, scaled
  int offsetTolerance = 1;  // raw offsets may differ this much from quoted ones
  std::string offsetsApart;  // codes whose quoted offsets are pinned further from the raw ones
  double widthScale = 1;    // across the reading direction, to the quoted proportions
  double spread = 0;        // emboldened by this many font units of the main face
};

// Text with \xNN escapes as bytes.
std::string Decode(const std::string& text);
bool ParseManifest(const std::string& path, std::vector<Table>& tables, std::string& error);

}  // namespace ocrglyph


namespace ocrglyph {

// The faces of one table, drawing its codes as the generator does: the mapped code point from the
// main face, else from the fallback, each at the scale that makes its face's '0' the table's
// height/256 pixels high.
class TableFaces {
 public:
  // False with the reason (naming the table and the package) when a face cannot be opened.
  bool Open(const Table& table, std::string& error);
  bool Load(char code, Glyph& glyph, double& scale, bool& fallback) const;
  // The first sample's glyph of a code with a form of its own: false when the code has none.
  bool LoadForm(char code, Glyph& glyph, double& scale, std::string& error) const;
  // A code's glyph from another face of the table, at the table's scale.
  bool LoadFrom(const std::string& face, char code, Glyph& glyph, double& scale, std::string& error) const;

 private:
  Face main_, fallback_;
  mutable std::map<std::string, std::unique_ptr<Face>> formFaces_;
  bool haveFallback_ = false;
  double mainScale_ = 0, fallbackScale_ = 0;
  const Table* table_ = nullptr;
};

}  // namespace ocrglyph
