// The OCR families: text printed in the OCR-B and OCR-A fonts on a label, its size the cap height in
// pixels (the height of the font's 0). Travel-document zones (passport 2 x 44, ID card 3 x 30), an
// OCR-B and an OCR-A line of letters and digits, and an ISBN line. A zone's label is its lines joined.
#include "rates.h"

namespace rates {
namespace {

Family Text(const char* name, const char* settings, const char* table, double pitch,
            std::vector<std::pair<std::string, std::string>> payloads, std::vector<double> sizes = {8, 10, 12, 14, 17}) {
  Family f;
  f.name = name;
  f.settings = settings;
  f.sizes = std::move(sizes);
  f.samples = static_cast<int>(payloads.size());
  f.make = [table, pitch, payloads](int i, double size) {
    Sample s;
    s.isText = true;
    s.text.manifest = OCR_MANIFEST;
    s.text.table = table;
    s.text.text = payloads[i].first;
    s.text.height = size;
    s.text.pitch = pitch;
    s.expected = payloads[i].second;
    return s;
  };
  return f;
}

std::pair<std::string, std::string> Zone(std::initializer_list<const char*> lines) {
  std::string printed, joined;
  for (const char* l : lines) {
    printed += (printed.empty() ? "" : "\n") + std::string(l);
    joined += l;
  }
  return {printed, joined};
}

// The zones' own examples, every check digit right. A passport line of 44 characters at 14 px
// fills the 640-pixel frame: larger ones do not fit.
const Register passport{Text("ocr_passport", R"("read":{"machine_readable_passports":true})", "OCR_B", 1.0,
                             {Zone({"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                    "L898902C36UTO7408122F1204159ZE184226B<<<<<10"})},
                             {8, 10, 12, 13, 14})};
const Register idcard{Text("ocr_id_card", R"("read":{"official_travel_documents1":true})", "OCR_B", 1.0,
                           {Zone({"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                                  "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"})})};
// Letters and digits, no 0 or O where the font cannot tell them apart by the line alone.
const Register ocrb{Text("ocr_b_line",
                         "\"read\":{\"ocrb\":true}\n"
                         R"("code":{"ocr":{"character_kind":{"ocrb":["ALPHABET_NUMERIC"]}}})",
                         "OCR_B", 1.0, {{"AB12CD34", "AB12CD34"}, {"KP3456EF", "KP3456EF"}, {"40063813", "40063813"}})};
const Register ocra{Text("ocr_a_line",
                         "\"read\":{\"ocra\":true}\n"
                         R"("code":{"ocr":{"character_kind":{"ocra":["ALPHABET_NUMERIC"]}}})",
                         "OCR_A", 1.0, {{"XY7890ZK", "XY7890ZK"}, {"HX47KT90", "HX47KT90"}, {"40063813", "40063813"}})};
const Register isbn{Text("ocr_isbn", R"("read":{"isbn":true})", "OCR_B", 1.0,
                         {{"ISBN978-4-10-109205-8", "ISBN978-4-10-109205-8"}, {"ISBN4-10-109205-2", "ISBN4-10-109205-2"}})};

// The first OCR G2 slot at its factory settings (25 fonts, any length from 2), the text at the
// frame's centre where its search area lies.
const Register g2{Text("ocr_g2_line", R"("read":{"ocrg2_1":true})", "OCR_B", 1.0,
                       {{"HE2024TAX81", "HE2024TAX81"}, {"KP3456EF", "KP3456EF"}, {"40063813", "40063813"}})};
// The same slot read by its fast reader.
const Register g2fast{Text("ocr_g2_line_fast",
                           "\"read\":{\"ocrg2_1\":true}\n"
                           R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})",
                           "OCR_B", 1.0,
                           {{"HE2024TAX81", "HE2024TAX81"}, {"KP3456EF", "KP3456EF"}, {"40063813", "40063813"}})};

}  // namespace
}  // namespace rates
