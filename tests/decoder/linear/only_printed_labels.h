// What the wrong-label tests share: the add-ons switched on, the faults folder, and the check that
// every label of a frame is one of the texts printed in it.
#ifndef TESTS_DECODER_LINEAR_ONLY_PRINTED_LABELS_H
#define TESTS_DECODER_LINEAR_ONLY_PRINTED_LABELS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

namespace only_printed_labels {

inline constexpr char kAddons[] =
    R"(set "read":{"ean13_addon2":true,"ean13_addon5":true,"ean8_addon2":true,"ean8_addon5":true,)"
    R"("upc_a_addon2":true,"upc_a_addon5":true,"upc_e_addon2":true,"upc_e_addon5":true})";

inline std::string Faults() {
  const char* env = std::getenv("READERD_TESTDATA");
  return std::string(env != nullptr ? env : "../shared/testdata") + "/faults/";
}

inline std::string Allowed(const std::set<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : " or ") + t;
  return out.empty() ? "no label" : out;
}

// Every label of the frame is one of `texts` (none allowed when empty).
inline void ExpectOnly(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame,
                       const std::set<std::string>& texts, const std::string& what) {
  for (const readerd_decode::Label& label : reader.Decode(frame)) {
    EXPECT_TRUE(texts.count(label.data) != 0)
        << what << ": " << readerd_decode::Describe(label) << ", expected " << Allowed(texts);
  }
}

}  // namespace only_printed_labels

#endif  // TESTS_DECODER_LINEAR_ONLY_PRINTED_LABELS_H
