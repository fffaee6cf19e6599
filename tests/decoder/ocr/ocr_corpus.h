// The photographs without text lines the OCR tools and benchmarks read (sample sets of linear,
// retail and DataBar codes and the false-positive sets), and the settings that switch OCR on.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ocrcorpus {

// One command frame each: a frame sets one branch of the tree.
const char* const kLines[] = {
    R"(set "read":{"ocrb":true,"ocra":true})",
    R"(set "code":{"ocr":{"character_kind":{"ocrb":["ALPHABET_NUMERIC"],"ocra":["ALPHABET_NUMERIC"]}}})"};
// Every OCR kind a document reader is bought for: the travel documents, ISBN and the book line, the
// Japanese lines, payment slips, the OCR-B and OCR-A lines and the first OCR G2 slot, with the
// factory's character kinds.
const char* const kAll[] = {
    R"(set "read":{"machine_readable_passports":true,"machine_readable_visas_a":true,"machine_readable_visas_b":true,)"
    R"("official_travel_documents1":true,"official_travel_documents2":true,"isbn":true,"japan_book_kind_and_price":true,)"
    R"("japan_drivers_license":true,"japan_my_number":true,"japan_street_address_code":true,"payment_handling_ocr":true,)"
    R"("ocrb":true,"ocra":true,"ocrg2_1":true})"};

const char* const kSets[] = {
    "falsepositives-1", "falsepositives-2", "code128-1", "code128-2", "code128-3", "code39-1", "code39-2",
    "code39-3", "code93-1", "codabar-1", "codabar-2", "itf-1", "itf-2", "telepen-1", "ean13-1", "ean13-2",
    "ean13-3", "ean13-4", "ean13-extension-1", "ean8-1", "upca-1", "upca-2", "upca-3", "upca-4", "upca-5",
    "upca-extension-1", "upce-1", "upce-2", "upce-3", "rss14-1", "rss14-2", "databarltd-1", "rssexpanded-1",
    "rssexpanded-2", "rssexpanded-3", "rssexpandedstacked-1", "rssexpandedstacked-2"};

inline std::vector<std::string> Images(const std::string& folder) {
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

// Every picture of the sets under root (READERD_TESTDATA's corpus folder).
inline std::vector<std::string> AllImages(const std::string& root) {
  std::vector<std::string> all;
  for (const char* set : kSets) {
    for (const std::string& image : Images(root + set)) all.push_back(image);
  }
  return all;
}

}  // namespace ocrcorpus
