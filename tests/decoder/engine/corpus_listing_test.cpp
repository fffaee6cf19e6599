// What the decoder reports for every corpus picture, turned 0, 90, 180 and 270 degrees, with the
// factory settings and with every linear symbology switched on as well: labels, corners, identifiers
// and structured-append records, compared byte for byte with the committed listing. A change in any
// read shows up here; when a change is meant, scripts/corpus-listing writes the listing anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace {

std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] != '.') out.push_back(e->d_name);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// Set-relative names of every picture, in a fixed order.
std::vector<std::string> Pictures() {
  std::vector<std::string> out;
  for (const std::string& set : Entries(Root())) {
    for (const std::string& name : Entries(Root() + set)) {
      const std::size_t dot = name.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string ext = name.substr(dot);
      if (ext == ".png" || ext == ".jpg") out.push_back(set + "/" + name);
    }
  }
  return out;
}

const char kLinearOn[] =
    "set \"read\":{\"scode\":true,\"msi_plessey\":true,\"uk_plessey\":true,\"telepen\":true,\"code11\":true,"
    "\"matrix2of5\":true,\"chinese_post_matrix2of5\":true,\"korean_postal_authority\":true}";
const char kLinearOff[] =
    "set \"read\":{\"scode\":false,\"msi_plessey\":false,\"uk_plessey\":false,\"telepen\":false,\"code11\":false,"
    "\"matrix2of5\":false,\"chinese_post_matrix2of5\":false,\"korean_postal_authority\":false}";

std::string Listing() {
  readerd_decode::DecodeReader reader;
  std::string out;
  const char* const modes[2] = {"factory", "linear"};
  for (const std::string& picture : Pictures()) {
    for (int turns = 0; turns < 4; ++turns) {
      std::vector<std::uint16_t> source;
      if (!readerd_decode::LoadFrame(Root() + picture, source, turns)) {
        out += picture + " unreadable\n";
        break;
      }
      for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) reader.Command(kLinearOn);
        std::vector<std::uint16_t> frame = source;
        const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
        if (mode == 1) reader.Command(kLinearOff);
        const std::string head = picture + " " + std::to_string(turns * 90) + " " + modes[mode] + ": ";
        if (labels.empty()) out += head + "-\n";
        for (const readerd_decode::Label& label : labels) {
          out += head + readerd_decode::Describe(label);
          if (label.structuredAppend[0] != 0) {
            char sa[64];
            std::snprintf(sa, sizeof sa, " [append %d/%d parity %d]", label.structuredAppend[3],
                          label.structuredAppend[2], label.structuredAppend[1]);
            out += sa;
          }
          out += "\n";
        }
      }
    }
  }
  return out;
}

std::string ListingPath() {
  const char* env = std::getenv("READERD_LISTING");
  return env != nullptr ? env : CORPUS_LISTING;
}

TEST(CorpusListing, EveryReadIsAsCommitted) {
  if (Pictures().empty()) GTEST_SKIP() << "no corpus at " << Root();
  const std::string now = Listing();
  if (std::getenv("READERD_LISTING_WRITE") != nullptr) {
    std::ofstream(ListingPath(), std::ios::binary) << now;
    GTEST_SKIP() << "listing written to " << ListingPath();
  }
  std::ifstream in(ListingPath(), std::ios::binary);
  ASSERT_TRUE(in) << ListingPath();
  std::stringstream committed;
  committed << in.rdbuf();
  const std::string before = committed.str();
  if (now == before) return;
  // Name the first lines that differ rather than dumping both listings.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> a = lines(before), b = lines(now);
  int shown = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) && shown < 20; ++i) {
    const std::string la = i < a.size() ? a[i] : "", lb = i < b.size() ? b[i] : "";
    if (la == lb) continue;
    ADD_FAILURE() << "line " << i + 1 << "\ncommitted: " << la << "\n      now: " << lb;
    ++shown;
  }
  FAIL() << "the reads differ from " << ListingPath() << "; if the change is meant, run scripts/corpus-listing";
}

}  // namespace
