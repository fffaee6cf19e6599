// ocr_false_labels [SETTINGS]: decodes the photographs of barcodes and of no symbol at all (sample
// sets of linear, retail and DataBar codes and the false-positive sets) at 0, 90 and 180 degrees with
// the OCR kinds switched on and prints every OCR label found, then the count of labels and decodes.
// SETTINGS: "lines" (OCR-B and OCR-A lines, alphanumeric kinds), "all" (every OCR kind, ocr_corpus.h)
// or a command frame's body; several are applied in order (`all '"code":{"ocrg2":{...}}'`). None of these photographs holds a printed text line, so every OCR label is false.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "ocr_corpus.h"
#include "tools/decode_reader.h"

int main(int argc, char** argv) {
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string root = std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
  readerd_decode::DecodeReader reader;
  std::vector<std::string> commands;
  for (int a = 1; a < (argc > 1 ? argc : 2); ++a) {
    const std::string which = argc > 1 ? argv[a] : "lines";
    if (which == "lines") {
      commands.insert(commands.end(), std::begin(ocrcorpus::kLines), std::end(ocrcorpus::kLines));
    } else if (which == "all") {
      commands.insert(commands.end(), std::begin(ocrcorpus::kAll), std::end(ocrcorpus::kAll));
    } else {
      commands.push_back("set " + which);
    }
  }
  for (const std::string& c : commands) {
    if (reader.Command(c).find('\x15') != std::string::npos) {
      std::fprintf(stderr, "command refused: %s\n", c.c_str());
      return 2;
    }
  }
  int decodes = 0, labels = 0, decodesWithLabels = 0;
  std::vector<std::uint16_t> frame;
  for (const char* set : ocrcorpus::kSets) {
    for (const std::string& image : ocrcorpus::Images(root + set)) {
      for (int turns : {0, 1, 2}) {
        if (!imagefile::LoadCameraFrame(image, frame, turns)) continue;
        ++decodes;
        int here = 0;
        for (const readerd_decode::Label& l : reader.Decode(frame)) {
          if (l.symbology < 42) continue;
          ++here;
          std::printf("%s @%d: %s\n", image.c_str() + root.size(), turns * 90, readerd_decode::Describe(l).c_str());
        }
        labels += here;
        decodesWithLabels += here > 0;
      }
    }
  }
  std::printf("%d OCR labels in %d of %d decodes\n", labels, decodesWithLabels, decodes);
  return 0;
}
