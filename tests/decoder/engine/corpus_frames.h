// Frames made from every corpus picture as readerd-decode fits them, upright and turned a quarter,
// for the corpus benchmark and the instruction counts.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace corpus_frames {

inline std::string Root() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
}

inline std::vector<std::string> Entries(const std::string& dir) {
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
inline std::vector<std::string> Pictures() {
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

// Factory settings plus every linear symbology the factory leaves off.
constexpr const char kLinearOn[] =
    "set \"read\":{\"scode\":true,\"msi_plessey\":true,\"uk_plessey\":true,\"telepen\":true,\"code11\":true,"
    "\"matrix2of5\":true,\"chinese_post_matrix2of5\":true,\"korean_postal_authority\":true}";
constexpr const char kLinearOff[] =
    "set \"read\":{\"scode\":false,\"msi_plessey\":false,\"uk_plessey\":false,\"telepen\":false,\"code11\":false,"
    "\"matrix2of5\":false,\"chinese_post_matrix2of5\":false,\"korean_postal_authority\":false}";

// After kLinearOn: what zxing-cpp 1.4 cannot read goes off too (Tri-Optic, Industrial 2 of 5, IATA,
// DataBar Limited, composites and the symbologies kLinearOn adds), so both sides search the same formats.
constexpr const char kSharedFormats[] =
    "set \"read\":{\"scode\":false,\"msi_plessey\":false,\"uk_plessey\":false,\"telepen\":false,\"code11\":false,"
    "\"matrix2of5\":false,\"chinese_post_matrix2of5\":false,\"korean_postal_authority\":false,\"trioptic\":false,"
    "\"industrial2of5\":false,\"iata\":false,\"gs1_databar_limited\":false,\"gs1_composite\":false}";

struct Frame {
  std::string name;  // picture and turn, e.g. "qrcode-1/1.png@90"
  std::vector<std::uint16_t> pixels;
};

// Every picture at 0 and 90 degrees.
inline std::vector<Frame> Load() {
  std::vector<Frame> out;
  for (const std::string& picture : Pictures()) {
    for (int turns = 0; turns < 2; ++turns) {
      Frame f;
      f.name = picture + (turns == 0 ? "@0" : "@90");
      if (imagefile::LoadFrame(Root() + picture, f.pixels, turns)) out.push_back(std::move(f));
    }
  }
  return out;
}

}  // namespace corpus_frames
