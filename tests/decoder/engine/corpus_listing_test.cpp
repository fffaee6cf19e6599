// What the decoder reports for every corpus picture, turned 0, 90, 180 and 270 degrees, with the
// factory settings and with every linear symbology switched on as well: labels, corners, identifiers
// and structured-append records, compared byte for byte with the committed listing. A change in any
// read shows up here; when a change is meant, scripts/corpus-listing writes the listing anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_frames.h"
#include "tools/decode_reader.h"

namespace {

using corpus_frames::kLinearOff;
using corpus_frames::kLinearOn;
using corpus_frames::Pictures;
using corpus_frames::Root;

std::string Listing() {
  readerd_decode::DecodeReader reader;
  std::string out;
  const char* const modes[2] = {"factory", "linear"};
  // Kept across pictures: frames fresh per picture are paged in anew each time.
  std::vector<std::uint16_t> source, frame;
  for (const std::string& picture : Pictures()) {
    for (int turns = 0; turns < 4; ++turns) {
      if (!imagefile::LoadFrame(Root() + picture, source, turns)) {
        out += picture + " unreadable\n";
        break;
      }
      for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) reader.Command(kLinearOn);
        frame.assign(source.begin(), source.end());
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
