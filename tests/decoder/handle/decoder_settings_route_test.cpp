// The one settings route into the decoders: every setting of every family, as the decoder handle holds
// it, reads the value the settings tree holds for its path now; and for every family with a decoder, a
// setting changed by a command frame changes what the decoder reads on a scene that depends on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/dec2d_property.h"
#include "core/decoder_settings_record.h"
#include "engine/decoder_property.h"
#include "engine/dec2d_api.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace DEC2DZarn {
namespace decoder_settings_route_test {
namespace {

using zarn_configuration::CommonPropertyHandle;

// Walks the tree one key at a time from the root; the path must begin with a slash, which starting
// at 1 skips. For "/read/code128" the first turn cuts characters 1 to 4, "read", and the second
// characters 6 to 12, "code128"; then at is 14, past the size of 13, and the walk ends. An unknown
// key gives nullptr.
const CommonPropertyHandle* Find(const char* path) {
  const CommonPropertyHandle* h = &zarn_configuration::Root();
  const std::string p = path;
  for (std::size_t at = 1; h != nullptr && at <= p.size();) {
    // The last key has no slash after it: find returns npos, and min turns that into the end of
    // the path.
    const std::size_t end = std::min(p.find('/', at), p.size());
    const std::string key = p.substr(at, end - at);
    const CommonPropertyHandle* child = nullptr;
    // Leaves child at the match, or null once the index runs past the last child; that null ends
    // the outer loop too.
    for (unsigned i = 0; (child = h->GetChildHandle(i)) != nullptr; ++i) {
      if (key == child->Key()) break;
    }
    h = child;
    at = end + 1;
  }
  return h;
}

// An array cannot be returned by value, so the struct carries the N bytes through Get.
template <unsigned N>
struct Bytes {
  unsigned char b[N];
};

// Reads through the typed Get, by value, where the default case of Read goes through Address.
template <unsigned N>
std::vector<unsigned char> ReadAs(const SettingRef& ref) {
  const Bytes<N> v = ref.Get<Bytes<N>>();
  return std::vector<unsigned char>(v.b, v.b + N);
}

// What a reference reads, as many bytes as the setting has (the sizes the families' settings have).
std::vector<unsigned char> Read(const SettingRef& ref, unsigned length) {
  // The size is a template argument and must be known at compile time, so each run-time length
  // needs its own case. The case labels must stay distinct: a FixedLengthNode that came to have
  // one of the other sizes would not compile.
  switch (length) {
    case 1: return ReadAs<1>(ref);
    case 2: return ReadAs<2>(ref);
    case 4: return ReadAs<4>(ref);
    case sizeof(FixedLengthNode): return ReadAs<sizeof(FixedLengthNode)>(ref);
    case 164: return ReadAs<164>(ref);  // the forced add-on header lists
    default: {  // lists, read in place
      const unsigned char* at = static_cast<const unsigned char*>(ref.Address());
      // No address gives an empty vector, so the caller's comparison fails instead of reading
      // through null.
      if (at == nullptr) return {};
      return std::vector<unsigned char>(at, at + length);
    }
  }
}

// The handle is made once, before any byte of the tree is changed. A setting copied while the
// handle was built would still show its old bytes and fail the first comparison of its row.
TEST(DecoderSettingsRoute, EverySettingReadsWhatTheTreeHoldsNow) {
  const DEC2DProperty record(zarn_configuration::Root());
  DEC2D_SetDec2DProperty(&record);
  DEC2D_HANDLE const handle = DEC2D_CreateDecoderHandle();
  ASSERT_NE(handle, nullptr);
  const DecoderSettings& settings = DecoderHandle::From(handle)->decoderSettings;
  const struct {
    const char* name;
    const char* path;
    // Picks the row's reference out of the handle's settings, so that one loop can check members
    // of different families.
    const SettingRef& (*member)(const DecoderSettings&);
  } rows[] = {
#include "decoder_settings_rows.inc"
  };
  // Each byte of a row differs from the one before by 37, so a shifted or short read shows. The
  // first row writes 90, 127, 164, 201 and so on, modulo 256; the next starts at 101.
  unsigned char stamp = 0x5A;
  for (const auto& row : rows) {
    const CommonPropertyHandle* h = Find(row.path);
    ASSERT_NE(h, nullptr) << row.name << " " << row.path;
    // A value no factory default has, written where the tree keeps the current bank's value.
    unsigned char* at = const_cast<unsigned char*>(CurrentValue(h));
    const unsigned length = h->Length();
    // The tree is the shared one under Root(), so the old bytes must go back before the next row
    // or test reads them.
    std::vector<unsigned char> saved(at, at + length);
    for (unsigned i = 0; i < length; ++i) at[i] = static_cast<unsigned char>(stamp + 37 * i);
    EXPECT_EQ(Read(row.member(settings), length), std::vector<unsigned char>(at, at + length)) << row.name;
    std::memcpy(at, saved.data(), length);
    // The second read catches a reference that kept the stamped value from the first read.
    EXPECT_EQ(Read(row.member(settings), length), saved) << row.name;
    stamp = static_cast<unsigned char>(stamp + 11);
  }
  // The handle goes first, while the record it was made with still exists.
  DEC2D_DeleteDecoderHandle(handle);
  // The record is local to this test; the registered pointer must not outlive it.
  DEC2D_SetDec2DProperty(nullptr);
}

TEST(DecoderSettingsRoute, ConstantWordsHoldAndNoRecordReadsOff) {
  const DEC2DProperty record(zarn_configuration::Root());
  // Builds the settings straight from the record, without a handle.
  const DecoderSettings s = DecoderSettingsFromRecord(&record);
  // The menu-label searches run whatever the read switches say; the search step has no setting.
  for (const SettingRef* on : {&s.code39.menuLabels, &s.code128.programming, &s.qr.qrCodeAlways}) {
    EXPECT_TRUE(on->Bool());
  }
  // A null address shows that no place in the tree stands behind this value.
  EXPECT_EQ(s.search.step.U8(), 0u);
  EXPECT_EQ(s.search.step.Address(), nullptr);
  // Without a record every switch reads off and a length node has no entries.
  const DecoderSettings none = DecoderSettingsFromRecord(nullptr);
  // The same reference read true with a record above: even the constant words are off without one.
  EXPECT_FALSE(none.code39.menuLabels.Bool());
  EXPECT_FALSE(none.code128.read.Bool());
  EXPECT_FALSE(none.readSwitches.any[0].Bool());
  // With no entries, max is 0xFFFF, the largest 16-bit value, not zero.
  EXPECT_EQ(LengthOf(none.ocrSearch.freeLineFixedLength).count, 0u);
  EXPECT_EQ(LengthOf(none.ocrSearch.freeLineFixedLength).max, 0xFFFF);
}

// A command frame that sets PATH to VALUE (a JSON value): set "a":{"b":VALUE}.
std::string SetFrame(const std::string& path, const std::string& value) {
  // Each key but the last opens a brace and queues its closing one, so the braces balance at any
  // depth. "/read/code128" with the value false gives set "read":{"code128":false}.
  std::string frame = "set ", close;
  for (std::size_t at = 1; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    frame += "\"" + path.substr(at, end - at) + "\":";
    // The comma keeps both appends under the one if.
    if (end < path.size()) frame += "{", close += "}";
    at = end + 1;
  }
  return frame + value + close;
}

// One scene read twice, under two values of one setting. The first value is written too, even
// where it may equal the factory one, so a row does not lean on the defaults.
struct Row {
  const char* setup;  // a command frame that readies the family (nullptr: none)
  const char* family;
  int symbology;
  const char* data;
  bool invert;
  const char* path;  // the setting changed
  const char* before;
  const char* after;
  const char* wantBefore;  // the data read ("" nothing)
  const char* wantAfter;
  // The linear part of a composite symbol, data then being the 2D part; nullptr for the other
  // rows.
  const char* primary;
};

// Draws the row's symbol with a slight tilt, blur and noise, at a size chosen by the kind of
// symbol.
testkit::Frame Draw(const Row& r) {
  testkit::SceneOptions o;
  o.symbology = r.symbology;
  o.data = r.data;
  if (r.primary != nullptr) {
    o.primary = r.primary;
    o.input_mode = GS1_MODE;
  }
  if (r.symbology == BARCODE_GS1_128) o.input_mode = GS1_MODE;
  if (r.symbology == BARCODE_MSI_PLESSEY) o.option_2 = 1;  // a modulo 10 check digit
  // For MaxiCode zint takes the mode here; mode 4 carries plain data, without the postal message
  // of modes 2 and 3.
  if (r.symbology == BARCODE_MAXICODE) o.option_1 = 4;
  const bool matrix = r.symbology == BARCODE_QRCODE || r.symbology == BARCODE_DATAMATRIX || r.symbology == BARCODE_MAXICODE ||
                      r.symbology == BARCODE_PDF417 || r.symbology == BARCODE_MICROPDF417;
  const bool postal = r.symbology == BARCODE_KIX || r.symbology == BARCODE_POSTNET ||
                      r.symbology == BARCODE_AUSPOST || r.symbology == BARCODE_USPS_IMAIL;
  // Matrix and stacked symbols get the largest modules, postal codes middling ones, and the
  // remaining symbologies 2.0.
  o.module = matrix ? 3.5 : postal ? 2.5 : 2.0;
  o.bar_height = matrix || postal ? 0 : 25;
  // Codablock F counts as neither matrix nor postal above, so the linear bar height of 25 must be
  // taken back here.
  if (r.symbology == BARCODE_CODABLOCKF) {
    o.bar_height = 0;  // zint's row height
    o.option_2 = 12;   // columns
    o.quiet_zone = 12;
  }
  o.angle = 4;
  o.blur = 0.6;
  o.noise = 6;
  o.invert = r.invert;
  testkit::Scene s = testkit::RenderScene(o);
  // A fatal assertion needs a function returning void, so a failed drawing is only recorded here
  // and the row goes on.
  EXPECT_TRUE(s.ok) << r.family << ": " << s.error;
  return s.frame;
}

// Decodes a copy, because the decoder may filter its frame in place and each row reads the same
// frame twice. No label gives "", which is how the rows write "nothing read".
std::string FirstData(readerd_decode::DecodeReader& reader, const testkit::Frame& frame) {
  std::vector<std::uint16_t> pixels = frame.pixels;
  const std::vector<readerd_decode::Label> labels = reader.Decode(pixels, true);
  return labels.empty() ? std::string() : labels.front().data;
}

// Each row must read wantBefore under the first value and wantAfter under the second, from the
// same pixels and the same reader, so the setting alone accounts for the difference.
TEST(DecoderSettingsRoute, ACommandChangesWhatEachFamilyReads) {
  // This row changes only the output mode, so reading Telepen has to be switched on beforehand.
  const char* const kTelepen = R"(set "read":{"telepen":true})";
  const char* const kCodablockF = R"(set "read":{"codablock_f":true})";
  // Wanted data includes what the decoder adds. UPC-A 01234567890 gains check digit 5, and a
  // further leading 0 when that is transmitted. Telepen's numeric form gives each character as its
  // ASCII code less 27: T, 84, reads 57 and e, 101, reads 74. A fixed length of 4 refuses the
  // eight characters of 10ABC123, while an empty list accepts them.
  const Row rows[] = {
      {nullptr, "detail", BARCODE_CODE128, "NEGATIVE 128", true,
       "/readable_medium/positive_and_negative_codes/all_1d_and_composite_codes", R"("POSITIVE")", R"("BOTH")", "",
       "NEGATIVE 128", nullptr},
      {nullptr, "code128", BARCODE_CODE128, "ROUTE 128", false, "/read/code128", "true", "false", "ROUTE 128", "",
       nullptr},
      {nullptr, "gs1_128", BARCODE_GS1_128, "[10]ABC123", false, "/fixed_length/gs1_128", R"({"fix":[]})",
       R"({"fix":[4]})", "10ABC123", "", nullptr},
      {kCodablockF, "codablockF", BARCODE_CODABLOCKF, "Codablock F route", false, "/fixed_length/codablock_f",
       R"({"fix":[]})", R"({"fix":[3]})", "Codablock F route", "", nullptr},
      {nullptr, "code39", BARCODE_CODE39, "ROUTE39", false, "/code/code39/transmit_start_stop", "false", "true",
       "ROUTE39", "*ROUTE39*", nullptr},
      {nullptr, "code93", BARCODE_CODE93, "ROUTE93", false, "/read/code93", "true", "false", "ROUTE93", "", nullptr},
      {nullptr, "codabar", BARCODE_CODABAR, "A123456B", false, "/code/codabar/transmit_start_and_stop",
       R"("NOT_TRANSMIT")", R"("UPPER_ABCD_ABCD")", "123456", "A123456B", nullptr},
      {nullptr, "code11", BARCODE_CODE11, "123-45", false, "/read/code11", "false", "true", "", "123-455", nullptr},
      {nullptr, "ukPlessey", BARCODE_PLESSEY, "1234ABCD", false, "/read/uk_plessey", "false", "true", "",
       "1234ABCDDC", nullptr},
      {nullptr, "msiPlessey", BARCODE_MSI_PLESSEY, "1234567", false, "/read/msi_plessey", "false", "true", "",
       "1234567", nullptr},
      {kTelepen, "telepen", BARCODE_TELEPEN, "Telepen", false, "/code/telepen/enable_ascii_output_mode", "false",
       "true", "57748174857483", "Telepen", nullptr},
      {nullptr, "koreanPostal", BARCODE_KOREAPOST, "123456", false, "/read/korean_postal_authority", "false", "true",
       "", "123-456", nullptr},
      {nullptr, "twoOfFive", BARCODE_C25INTER, "1234567890", false, "/read/interleaved2of5", "true", "false",
       "1234567890", "", nullptr},
      {nullptr, "wpc", BARCODE_UPCA, "01234567890", false, "/code/upc_a/transmit_leading_digit", "false", "true",
       "012345678905", "0012345678905", nullptr},
      {nullptr, "dataBar", BARCODE_DBAR_OMN, "0200123456789", false, "/read/gs1_databar", "true", "false",
       "0102001234567893", "", nullptr},
      {nullptr, "composite", BARCODE_GS1_128_CC, "[10]ABC123", false, "/read/gs1_composite", "false", "true",
       "0103312345678903", "0103312345678903\x1c" "10ABC123", "[01]03312345678903"},
      {nullptr, "pdf", BARCODE_PDF417, "ROUTE PDF417", false, "/read/pdf417", "true", "false", "ROUTE PDF417", "",
       nullptr},
      {nullptr, "pdf (micro)", BARCODE_MICROPDF417, "ROUTE MICRO", false, "/read/micro_pdf417", "false", "true", "",
       "ROUTE MICRO", nullptr},
      {nullptr, "qr", BARCODE_QRCODE, "ROUTE QR", true, "/readable_medium/positive_and_negative_codes/qr_code",
       R"("POSITIVE")", R"("BOTH")", "", "ROUTE QR", nullptr},
      {nullptr, "postal", BARCODE_KIX, "1231FZ13XHS", false, "/read/netherlands_kix", "false", "true", "",
       "1231FZ13XHS", nullptr},
      {R"(set "read":{"postnet":true})", "postal (Postnet)", BARCODE_POSTNET, "12345678901", false,
       "/code/postnet/transmit_check_digit", "false", "true", "12345678901", "123456789014", nullptr},
      {nullptr, "dataMatrix", BARCODE_DATAMATRIX, "ROUTE DM", false, "/read/data_matrix", "true", "false",
       "ROUTE DM", "", nullptr},
      {nullptr, "legacy", BARCODE_MAXICODE, "ROUTE MAXI", false, "/read/maxi_code", "false", "true", "",
       "ROUTE MAXI", nullptr},
      {R"(set "read":{"maxi_code":true})", "legacy (length)", BARCODE_MAXICODE, "ROUTE MAXI", false,
       "/fixed_length/maxi_code", R"({"fix":[]})", R"({"fix":[4]})", "ROUTE MAXI", "", nullptr},
      {nullptr, "dotCode", BARCODE_DOTCODE, "ROUTE DOT", false, "/read/dot_code", "false", "true", "", "ROUTE DOT",
       nullptr},
      {nullptr, "search", BARCODE_CODE128, "ROUTE MARGIN", false, "/detail_of_decoder/search_margin/left", "0", "600",
       "ROUTE MARGIN", "", nullptr},
  };
  readerd_decode::DecodeReader reader;  // factory settings
  zarn_configuration::ConfigurationManager& manager = zarn_configuration::Root().Manager();
  // Copied after the reader is built and before the first command, so it holds the state each row
  // must start from.
  const std::vector<unsigned char> factory(manager.CurrentImage(), manager.CurrentImage() + manager.RecordSize());
  for (const Row& r : rows) {
    const testkit::Frame frame = Draw(r);
    // The setup has to come before the first read, which may already expect data.
    if (r.setup != nullptr) reader.Command(r.setup);
    reader.Command(SetFrame(r.path, r.before));
    EXPECT_EQ(FirstData(reader, frame), r.wantBefore) << r.family << " " << r.path << " " << r.before;
    // The reader is not rebuilt between the two reads, so the new value must reach the decoders
    // through the references they already hold.
    reader.Command(SetFrame(r.path, r.after));
    EXPECT_EQ(FirstData(reader, frame), r.wantAfter) << r.family << " " << r.path << " " << r.after;
    // Puts back the whole image, the setup command's changes included. The checks above do not
    // stop the test when they fail, so a failing row is undone as well.
    std::memcpy(manager.CurrentImage(), factory.data(), factory.size());  // the next row starts afresh
  }
}

}  // namespace
}  // namespace decoder_settings_route_test
}  // namespace DEC2DZarn
