// The travel-document reader: zones rendered in OCR-B and read through the decode entry with the
// line searcher, the multi-line grouping and the reader in the code searcher's slots; the check
// digits and the JSON form.
#include "ocr/passport_reader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "ocr/multi_line_grouping.h"
#include "ocr/string_line_searcher.h"
#include "support/alloc_counter.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace passport_reader_test {
namespace {

const char kTd3Line1[] = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
const char kTd3Line2[] = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";

// The read switches of the zones.
constexpr char kPassports[] = "machine_readable_passports", kVisasA[] = "machine_readable_visas_a",
               kVisasB[] = "machine_readable_visas_b", kTravel1[] = "official_travel_documents1",
               kTravel2[] = "official_travel_documents2";

// The setters are static and write through ocrtest::Set, so a switch set by one test stays set
// after it. The constructor therefore gives all five read switches and the JSON form a known
// value. `settings` is a reference, which lets a reader built over it follow switches changed
// later in a test.
struct Switches {
  const TravelDocumentSettings& settings = ocrtest::Settings().travel;
  // Passports alone, no JSON.
  Switches() {
    for (const char* key : {kVisasA, kVisasB, kTravel1, kTravel2}) Read(key, false);
    Read(kPassports, true);
    Json(false);
  }
  static void Read(const char* key, bool on) {
    // Builds one member without outer braces, "read":{"<key>":<value>}. The other setters write
    // the same form one level deeper, so they close two braces.
    ocrtest::Set(std::string(R"("read":{")") + key + "\":" + ocrtest::OnOff(on) + "}");
  }
  static void Json(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"enable_passport_json_format":)") + ocrtest::OnOff(on) + "}}");
  }
};

// The decoder over the settings record, reading zones alone, upright.
struct Road {
  // Members are destroyed in reverse order of declaration, so both readers go before the decoder
  // whose scratch memory they were built on. The decoder is also given the addresses of this
  // object and of `grouping`, so a Road must stay where it was constructed.
  std::unique_ptr<TwoDimensionDecoder> decoder;
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  std::unique_ptr<FontList> fonts;
  std::unique_ptr<ClassicStringLineSearcher> lines;
  MultiLineGrouping grouping;
  std::unique_ptr<StringReader> strings;
  Switches switches;
  std::unique_ptr<PassPortZoneReader> reader;
  std::vector<std::string> read;
  std::vector<int> symbologies;

  // The text comes from the decoder's own label, not from the label argument. Text and symbology
  // are appended together, so index i in both vectors means the same label.
  static bool Collect(void* context, const tagDecodedLabel*) {
    Road& r = *static_cast<Road*>(context);
    r.read.emplace_back(r.decoder->label.data, r.decoder->label.DataLength());
    r.symbologies.push_back(static_cast<int>(r.decoder->label.identifier.symbology));
    return true;
  }

  Road() {
    // The setting outlives a Road and the upside-down case turns it on, so each new Road puts it
    // back.
    UpsideDown(false);
    // The capacity is taken here so that collecting up to 16 labels does not grow the vectors.
    // Td3ZonesThroughTheDecodeEntry counts allocations and allows only those of the strings
    // themselves.
    read.reserve(16);
    symbologies.reserve(16);
    decoder = std::make_unique<TwoDimensionDecoder>(&ocrtest::Record());
    fonts = std::make_unique<FontList>(ocr, slots);
    // The memory belongs to the decoder, so the decoder has to exist before this line and outlive
    // the two readers built from the distributor.
    SharedMemoryDistributor scratch =
        SharedMemoryDistributor::Over(VirtualArray<unsigned char>{decoder->scratch, TwoDimensionDecoder::kScratchSize});
    strings = std::make_unique<StringReader>(scratch, ocr, slots, *fonts);
    reader = std::make_unique<PassPortZoneReader>(scratch, *strings, switches.settings);
    lines = std::make_unique<ClassicStringLineSearcher>(ocrtest::Settings().commonLine, ocr);
    // The searcher's slots get plain pointers, and ownership stays with this Road. With the three
    // stages in place, a frame given to Read goes through line search, grouping and zone reader,
    // and a label comes back through Collect.
    decoder->codeSearcher.readers.lineSearcher = lines.get();
    decoder->codeSearcher.readers.multiLine = &grouping;
    decoder->codeSearcher.readers.passPort = reader.get();
    DEC2D_ImplementFormatter(decoder.get(), this, 0, 0, Collect);
  }
  static void UpsideDown(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"upside_down":)") + ocrtest::OnOff(on) + "}}");
  }
  bool Read(testkit::Frame& frame) {
    // Success is judged by what Collect gathered, so results of an earlier frame must go first.
    // Clearing keeps the reserved capacity.
    read.clear();
    symbologies.clear();
    DEC2D_Main(decoder.get(), static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height - 1),
               static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr);
    return !read.empty();
  }
};

struct Zone {
  testkit::Frame frame;
  std::vector<std::vector<std::array<testkit::Point, 4>>> boxes;  // per line, per character
};

struct ZoneOptions {
  double height = 15;
  double angle = 0;
  double tiltX = 0;
  double blur = 0.7;
  double noise = 6;
  double gradient = 0.2;
};

// The lines in fixed pitch at the zones' proportions, photographed as one scene.
Zone RenderZone(const std::vector<std::string>& texts, const ZoneOptions& z = ZoneOptions()) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  // The break goes in only when there is text already, so the first line must not be empty or the
  // next one would join it.
  for (const std::string& t : texts) o.text += (o.text.empty() ? "" : "\n") + t;
  o.height = z.height;
  // Both pitches are multiples of the height. At the default 15, characters stand 14.25 pixels
  // apart, so 44 of them take 627 of the 752 pixels, and the lines stand 27 pixels apart.
  o.pitch = 0.95;
  o.line_pitch = 1.8;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = z.angle;
  o.scene.tilt_x = z.tiltX;
  o.scene.blur = z.blur;
  o.scene.noise = z.noise;
  o.scene.gradient = z.gradient;
  testkit::TextScene s = testkit::RenderText(o);
  EXPECT_TRUE(s.ok) << s.error;
  Zone zone;
  zone.frame = s.frame;
  std::size_t k = 0;
  for (const std::string& t : texts) {
    // The corners are one flat list with a box per printed character, fillers included, and none
    // for the line break. For two lines of 44, the second takes entries 44 to 87.
    zone.boxes.emplace_back(s.corners.begin() + static_cast<long>(k), s.corners.begin() + static_cast<long>(k + t.size()));
    k += t.size();
  }
  return zone;
}

// The lines of a zone as the line search reports them.
using ZoneLines = readertest::Lines;
using readertest::Image;

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

// The ICAO 9303 specimens of each layout.
const std::vector<std::string> kTd3 = {kTd3Line1, kTd3Line2};
const std::vector<std::string> kTd2 = {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6"};
const std::vector<std::string> kTd1 = {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                                       "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"};
// Both visa sizes open with V and differ in line length, 44 characters here and 36 in the B size.
const std::vector<std::string> kVisaA = {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                         "L8988901C4XXX4009078F96121096ZE184226B<<<<<<"};
const std::vector<std::string> kVisaB = {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "L8988901C4XXX4009078F9612109<<<<<<<<"};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l;
  return all;
}

// Skips the line search and the grouping: the reader gets lines built from the rendered boxes, so
// a failure points to the reader. The first line's length serves as the count for all lines, so
// they must be equally long. Three lines select the overload for TD1.
bool ReadGiven(Road& road, Zone& zone, DecodedLabel& label, bool gaussian = false) {
  ZoneLines z(zone.boxes);
  const unsigned count = z.lines[0].characterCount;
  if (z.lines.size() == 3) return road.reader->Start(Image(zone.frame), z.lines[0], z.lines[1], z.lines[2], count, gaussian, label);
  return road.reader->Start(Image(zone.frame), z.lines[0], z.lines[1], count, gaussian, label);
}

TEST(PassPortReaderTest, EveryLayoutWithItsIdentifier) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int symbology;
    const char* on;  // its read switch
  };
  const Case cases[] = {
      {"TD3", kTd3, 42, kPassports},
      {"T", {std::string("T") + (kTd3Line1 + 1), kTd3Line2}, 42, kPassports},
      {"visa A", kVisaA, 43, kVisasA},
      {"visa B", kVisaB, 44, kVisasB},
      {"TD1", kTd1, 45, kTravel1},
      {"TD2", kTd2, 46, kTravel2},
  };
  for (const Case& c : cases) {
    Road road;
    // Road starts with passports on. Turning them off first leaves the layout's own switch as the
    // only one that can let the zone through.
    road.switches.Read(kPassports, false);
    road.switches.Read(c.on, true);
    Zone zone = RenderZone(c.lines);
    DecodedLabel label;
    ASSERT_TRUE(ReadGiven(road, zone, label)) << c.name;
    EXPECT_EQ(Data(label), Joined(c.lines)) << c.name;
    EXPECT_EQ(static_cast<int>(label.identifier.symbology), c.symbology) << c.name;
    // Each layout only under its own switch.
    road.switches.Read(c.on, false);
    EXPECT_FALSE(ReadGiven(road, zone, label)) << c.name;
  }
}

TEST(PassPortReaderTest, VisaSizesRefusedUnderTheOtherSwitch) {
  Road road;
  road.switches.Read(kPassports, false);
  Zone a = RenderZone(kVisaA), b = RenderZone(kVisaB);
  DecodedLabel label;
  road.switches.Read(kVisasA, true);
  EXPECT_TRUE(ReadGiven(road, a, label));
  EXPECT_FALSE(ReadGiven(road, b, label));
  road.switches.Read(kVisasA, false);
  road.switches.Read(kVisasB, true);
  EXPECT_FALSE(ReadGiven(road, a, label));
  EXPECT_TRUE(ReadGiven(road, b, label));
}

TEST(PassPortReaderTest, CheckDigitsDecideOnTheReadText) {
  // The document number printed with the letter O: read as a letter, then taken as the digit by
  // the retry; the names keep their O's. A wrong check digit or changed checked character fails.
  struct Case {
    std::string line2;
    bool read;
    std::string want;
  };
  // The number L898902C3 sums to 316 under weights 7, 3, 1, hence its check digit 6. Read with the
  // letter O, worth 24 at weight 1, it gives 340 and digit 0, so only the zero fits. With 3 for
  // the 2 the sum is 323, which fails too. The last case passes because no check digit covers
  // nationality or sex.
  const Case cases[] = {
      {"L8989O2C36UTO7408122F1204159ZE184226B<<<<<10", true, kTd3Line2},
      {"L898902C37UTO7408122F1204159ZE184226B<<<<<10", false, ""},  // document number check digit
      {"L898902C36UTO7408122F1204158ZE184226B<<<<<10", false, ""},  // expiry check digit
      {"L898902C36UTO7408122F1204159ZE184226B<<<<<11", false, ""},  // composite
      {"L898903C36UTO7408122F1204159ZE184226B<<<<<10", false, ""},  // a digit of the number
      {"L898902C36XYZ7408122M1204159ZE184226B<<<<<10", true, "L898902C36XYZ7408122M1204159ZE184226B<<<<<10"},
  };
  for (const Case& c : cases) {
    Road road;
    Zone zone = RenderZone({kTd3Line1, c.line2});
    DecodedLabel label;
    ASSERT_EQ(ReadGiven(road, zone, label), c.read) << c.line2;
    if (c.read) {
      EXPECT_EQ(Data(label), std::string(kTd3Line1) + c.want);
    }
  }
}

TEST(PassPortReaderTest, FillerAsDocumentNumberCheckDigit) {
  Road road;
  road.switches.Read(kTravel2, true);
  road.switches.Read(kTravel1, true);
  // The composite counts the document number's check digit with weight 7. A filler in place of the
  // 7 takes 49 off the sum, which moves the last digit of both layouts from 6 to 7.
  const std::vector<std::string> td2 = {kTd2[0], "D23145890<UTO7408122F1204159<<<<<<<7"};
  const std::vector<std::string> td1 = {"I<UTOD23145890<<<<<<<<<<<<<<<<", kTd1[1].substr(0, 29) + "7", kTd1[2]};
  for (const auto& lines : {td2, td1}) {
    Zone zone = RenderZone(lines);
    DecodedLabel label;
    ASSERT_TRUE(ReadGiven(road, zone, label)) << lines[0];
    EXPECT_EQ(Data(label), Joined(lines));
  }
}

TEST(PassPortReaderTest, JsonObjectAndCorners) {
  Road road;
  road.switches.Json(true);
  Zone zone = RenderZone(kTd3);
  DecodedLabel label;
  ASSERT_TRUE(ReadGiven(road, zone, label, true));
  rapidjson::Document d;
  d.Parse(label.data, label.DataLength());
  ASSERT_FALSE(d.HasParseError()) << Data(label);
  EXPECT_EQ(std::string(d["output_data"].GetString()), Joined(kTd3));
  EXPECT_EQ(d["read_data"].GetStringLength(), 88u);
  // Four entries for each of the 88 characters.
  ASSERT_EQ(d["ocr_region"].Size(), 352u);
  EXPECT_EQ(d["ocr_match_rate"].Size(), 88u);
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 42);
  // Corners half a line pitch beyond both lines' cell centres; the lines' ends one pitch beyond
  // their outer characters.
  const Region& r = label.region;
  const double pitch = 15 * 1.8;
  const auto& top = zone.boxes[0];
  const auto& bottom = zone.boxes[1];
  // Box corners 0 and 2 are diagonal, so their mean is the middle of the cell. Half the pitch of
  // 27 puts the expected edges 13.5 pixels beyond these middles.
  const double topY = (top[0][0].y + top[0][2].y) / 2, bottomY = (bottom[0][0].y + bottom[0][2].y) / 2;
  EXPECT_NEAR(r.corner[0].y, topY - pitch / 2, 3);
  EXPECT_NEAR(r.corner[1].y, topY - pitch / 2, 3);
  EXPECT_NEAR(r.corner[2].y, bottomY + pitch / 2, 3);
  EXPECT_NEAR(r.corner[3].y, bottomY + pitch / 2, 3);
  EXPECT_LT(r.corner[0].x, top[0][0].x);
  EXPECT_GT(r.corner[1].x, top.back()[1].x);
}

TEST(PassPortReaderTest, CountsAndLinesItCannotTake) {
  Road road;
  Zone zone = RenderZone(kTd3);
  ZoneLines z(zone.boxes);
  DecodedLabel label;
  const GrayImage image = Image(zone.frame);
  EXPECT_FALSE(road.reader->Start(image, z.lines[0], z.lines[1], 45, false, label));  // beyond the vector store
  // The same image and lines read at 44, so each refusal around this call comes from the one thing
  // changed there.
  EXPECT_TRUE(road.reader->Start(image, z.lines[0], z.lines[1], 44, false, label));
  StringLine empty{};
  EXPECT_FALSE(road.reader->Start(image, empty, z.lines[1], 44, false, label));
  EXPECT_FALSE(road.reader->Start(image, z.lines[1], z.lines[0], 44, false, label));  // lines swapped
  road.switches.Read(kPassports, false);
  EXPECT_FALSE(road.reader->Start(image, z.lines[0], z.lines[1], 44, false, label));
}

TEST(PassPortReaderTest, ScaleVectorsBetweenTheLines) {
  Point a[3] = {{10, 10}, {20, 11}, {30, 12}};
  Point b[2] = {{11, 40}, {21, 42}};
  StringLine from{}, to{};
  from.centres = a, from.centreCount = 3;
  to.centres = b, to.centreCount = 2;
  Vector storage[4];
  VariableLengthVirtualArray<Vector> v{storage, 0};
  // Vector k runs from centre k of `from` to centre k of `to`, and a line that has run out keeps
  // giving its last centre. Vector 2 is (21 - 30, 42 - 12), and vector 3 repeats it because both
  // lines have ended.
  ASSERT_TRUE(PassPortZoneReader::CalcScaleVectors(from, to, 4, v));
  ASSERT_EQ(v.length, 4u);
  EXPECT_EQ(v[0], (Vector{1, 30}));
  EXPECT_EQ(v[1], (Vector{1, 31}));
  EXPECT_EQ(v[2], (Vector{-9, 30}));  // the lower line's last centre
  EXPECT_EQ(v[3], (Vector{-9, 30}));
  // With no centre there is no last one to repeat, so the call fails and leaves the output empty.
  to.centreCount = 0;
  EXPECT_FALSE(PassPortZoneReader::CalcScaleVectors(from, to, 4, v));
  EXPECT_EQ(v.length, 0u);
}

// The decode entry on camera-like zones: the line search, the grouping and the reader.
TEST(PassPortReaderTest, Td3ZonesThroughTheDecodeEntry) {
  struct Case {
    const char* name;
    ZoneOptions o;
    bool upsideDown;
  };
  ZoneOptions plain, tilted3, tilted15, perspective, blurred, uneven, turned;
  tilted3.angle = 3;
  tilted15.angle = 15;
  tilted15.height = 13;
  perspective.tiltX = 25;
  blurred.blur = 1.1;
  blurred.noise = 12;
  uneven.gradient = 0.5;
  turned.angle = 180;
  const Case cases[] = {{"plain", plain, false},       {"3 degrees", tilted3, false}, {"15 degrees", tilted15, false},
                        {"perspective", perspective, false}, {"blur and noise", blurred, false},
                        {"uneven light", uneven, false}, {"upside down", turned, true}};
  for (const Case& c : cases) {
    Road road;
    // Has to follow the construction of Road, which turns the setting off.
    if (c.upsideDown) road.UpsideDown(true);
    Zone zone = RenderZone(kTd3, c.o);
    // Created after the rendering and read before the assertions, so that only the decode is
    // counted.
    testkit::AllocationCounter counter;
    const bool read = road.Read(zone.frame);
    const std::size_t allocations = counter.Count();
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(road.read[0], Joined(kTd3)) << c.name;
    EXPECT_EQ(road.symbologies[0], 42) << c.name;
    EXPECT_LE(allocations, road.read.size()) << c.name;  // the collected strings only
  }
}

// Digits count as themselves, A to Z as 10 to 35, and the filler as 0.
int Value(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0; }
// The weights start again at 7 with each field. D23145890 gives 91 + 6 + 3 + 7 + 12 + 5 + 56 + 27
// + 0 = 207, so '7'.
char Check(const std::string& field) {
  static const int w[3] = {7, 3, 1};
  int s = 0;
  for (std::size_t i = 0; i < field.size(); ++i) s += Value(field[i]) * w[i % 3];
  return static_cast<char>('0' + s % 10);
}

// Passport zones of random holders, numbers and dates, each photographed at its own angle, blur and
// light: every label read is exactly the printed zone; the share read is reported.
TEST(PassPortReaderTest, GeneratedZones) {
  // The fixed seed repeats the zones from run to run. The distributions are defined by the
  // standard library in use, so another one may draw other zones and read a different number.
  std::mt19937 random(20261214);
  auto pick = [&](const char* set, int n) {
    std::string s;
    const int size = static_cast<int>(std::string(set).size());
    for (int i = 0; i < n; ++i) s += set[std::uniform_int_distribution<int>(0, size - 1)(random)];
    return s;
  };
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const char* digits = "0123456789";
  Road road;
  int read = 0;
  const int zones = 200;
  for (int z = 0; z < zones; ++z) {
    std::string line1 = "P<" + pick(letters, 3) + pick(letters, 6) + "<<" + pick(letters, 5);
    line1.resize(44, '<');
    const std::string number = pick(letters, 2) + pick(digits, 7);
    // Picks only dates that exist: births in month 01 or 09 on days 10 to 19, expiries in months
    // 10 to 12 on days 20 to 29.
    const std::string birth = pick("0123456", 1) + pick(digits, 1) + "0" + pick("19", 1) + "1" + pick("0123456789", 1);
    const std::string expiry = "3" + pick(digits, 1) + "1" + pick("012", 1) + "2" + pick("0123456789", 1);
    std::string personal = pick(digits, 8);
    personal.resize(14, '<');
    std::string line2 = number + Check(number) + pick(letters, 3) + birth + Check(birth) + pick("MF<", 1) + expiry +
                        Check(expiry) + personal + Check(personal);
    // The composite runs over number, birth, and expiry with personal number, each with its check
    // digit. It skips nationality at 10 to 12 and sex at 20, and becomes the 44th character.
    line2 += Check(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 22));
    ZoneOptions o;
    o.angle = std::uniform_real_distribution<double>(-8, 8)(random);
    o.blur = std::uniform_real_distribution<double>(0.5, 1.0)(random);
    o.noise = std::uniform_real_distribution<double>(3, 10)(random);
    o.gradient = std::uniform_real_distribution<double>(0, 0.4)(random);
    Zone zone = RenderZone({line1, line2}, o);
    if (!road.Read(zone.frame)) continue;
    ++read;
    // Every label delivered is the print: a zone the reader cannot settle is refused, never misread.
    EXPECT_EQ(road.read[0], line1 + line2);
  }
  std::printf("generated zones read: %d of %d\n", read, zones);
  // 175 here: 24 of the prints hold '0'/'O' places whose swaps their check digits cannot see.
  EXPECT_GE(read, 165);
}

}  // namespace
}  // namespace passport_reader_test
}  // namespace DEC2DZarn
