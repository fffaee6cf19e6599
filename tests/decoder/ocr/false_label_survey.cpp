// ocr_false_labels [SETTINGS]: decodes the photographs of barcodes and of no symbol at all (sample
// sets of linear, retail and DataBar codes and the false-positive sets) at 0, 90 and 180 degrees with
// the OCR kinds switched on and prints every OCR label found, then the count of labels and decodes.
// SETTINGS: "lines" (OCR-B and OCR-A lines, alphanumeric kinds), "all" (every OCR kind) or a
// command frame's body. None of these photographs holds a printed text line, so every OCR label is false.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "tools/decode_reader.h"

namespace {

// One command frame each: a frame sets one branch of the tree.
const char* const kLines[] = {
    R"(set "read":{"ocrb":true,"ocra":true})",
    R"(set "code":{"ocr":{"character_kind":{"ocrb":["ALPHABET_NUMERIC"],"ocra":["ALPHABET_NUMERIC"]}}})"};
const char* const kAll[] = {
    R"(set "read":{"machine_readable_passports":true,"machine_readable_visas_a":true,"machine_readable_visas_b":true,)"
    R"("official_travel_documents1":true,"official_travel_documents2":true,"isbn":true,"japan_book_kind_and_price":true,)"
    R"("japan_drivers_license":true,"japan_my_number":true,"japan_street_address_code":true,"payment_handling_ocr":true,)"
    R"("ocrb":true,"ocra":true,"ms_gothic":true,"ms_mincho":true,"e13b":true,"win_product_key":true,"dynamic_font":true,)"
    R"("ocrg2_1":true,"ocrg2_2":true,"ocrg2_3":true,"ocrg2_4":true,"ocrg2_date":true,"ocrg2_dot_date":true,)"
    R"("ocrg2_delivery_slips":true})",
    R"(set "code":{"ocr":{"character_kind":{"ocrb":["ALPHABET_NUMERIC"],"ocra":["ALPHABET_NUMERIC"]}}})",
    R"(set "data_edit_programming":{"free_line_ocr":{"enable":true}})"};

const char* const kSets[] = {
    "falsepositives-1", "falsepositives-2", "code128-1", "code128-2", "code128-3", "code39-1", "code39-2",
    "code39-3", "code93-1", "codabar-1", "codabar-2", "itf-1", "itf-2", "telepen-1", "ean13-1", "ean13-2",
    "ean13-3", "ean13-4", "ean13-extension-1", "ean8-1", "upca-1", "upca-2", "upca-3", "upca-4", "upca-5",
    "upca-extension-1", "upce-1", "upce-2", "upce-3", "rss14-1", "rss14-2", "databarltd-1", "rssexpanded-1",
    "rssexpanded-2", "rssexpanded-3", "rssexpandedstacked-1", "rssexpandedstacked-2"};

std::vector<std::string> Images(const std::string& folder) {
  std::vector<std::string> out;
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) return out;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && (name.substr(dot) == ".png" || name.substr(dot) == ".jpg"))
      out.push_back(folder + "/" + name);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "lines";
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string root = std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
  readerd_decode::DecodeReader reader;
  std::vector<std::string> commands;
  if (which == "lines") {
    commands.assign(std::begin(kLines), std::end(kLines));
  } else if (which == "all") {
    commands.assign(std::begin(kAll), std::end(kAll));
  } else {
    commands.push_back("set " + which);
  }
  for (const std::string& c : commands) {
    if (reader.Command(c).find('\x15') != std::string::npos) {
      std::fprintf(stderr, "command refused: %s\n", c.c_str());
      return 2;
    }
  }
  int decodes = 0, labels = 0, decodesWithLabels = 0;
  std::vector<std::uint16_t> frame;
  for (const char* set : kSets) {
    for (const std::string& image : Images(root + set)) {
      for (int turns : {0, 1, 2}) {
        if (!readerd_decode::LoadCameraFrame(image, frame, turns)) continue;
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
