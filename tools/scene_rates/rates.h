// Read-rate grids: a family's symbols photographed by the camera kit over sizes and conditions,
// read through the host decoder with the family's settings, counted as reads and wrong reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/scene.h"
#include "support/text.h"

namespace rates {

struct Sample {
  testkit::SceneOptions options;  // symbology, data, zint options, quiet zone; the camera kit adds the rest
  std::string expected;           // the label's data as the reader sends it
  // Printed text instead of a symbol (font table, text, height, pitch): drawn by the text renderer
  // with `options` as its scene.
  bool isText = false;
  testkit::TextOptions text;
  double turn = 0;  // degrees the symbol is turned beyond the condition's angle
};

struct Family {
  std::string name;
  std::string settings;            // members of a "set" frame switching the family on; a line each
                                   // when they reach more than one branch of the tree
  std::vector<double> sizes;       // pixels per module (per bar pitch for postal codes), or what
                                   // `sizeLabel` names where a family sweeps something else
  std::string sizeLabel = "size";
  int samples = 0;                 // how many distinct symbols `make` draws
  std::function<Sample(int index, double size)> make;
};

// Families register themselves from their own source file.
std::vector<Family>& Registry();
struct Register {
  explicit Register(Family f) { Registry().push_back(std::move(f)); }
};

}  // namespace rates
