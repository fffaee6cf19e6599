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

// Every family the reader reads switched on, as the sample pictures are shown.
inline constexpr char kEveryFamily[] =
    R"(set "read":{"code11":true,"matrix2of5":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,)"
    R"("korean_postal_authority":true,"codablock_f":true,"ean13_addon5":true,"micro_pdf417":true,"dot_code":true,)"
    R"("maxi_code":true,"chinese_sensible_code":true,"postnet":true,"planet":true,"intelligent_mail_barcode":true,)"
    R"("japanese_postal":true,"netherlands_kix":true,"uk_postal_customer_code":true,"uk_postal_mail_mark":true,)"
    R"("australian_postal":true,"machine_readable_passports":true,"isbn":true,"win_product_key":true,)"
    R"("iata":true,"industrial2of5":true,"chinese_post_matrix2of5":true,"scode":true})";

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
