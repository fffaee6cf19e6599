// readerd-decode on zint's own drawings, as a user makes them with zint's command line and reads them
// with every family on (the samples' command, and the few families it leaves off): every family zint
// writes and the reader reads, at 1.5 to 8 pixels a module, cropped as zint crops them (no white space
// of its own) and with paper round them. A label is never wrong. A drawing that does not read is a
// fault unless the table of known failures below names it, with the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <zint.h>

#include "run_tool.h"
#include "samples.h"

namespace zint_drawings_test {
namespace {

struct Family {
  const char* name;
  int symbology;
  const char* data;
  const char* expected;  // the label's data as readerd-decode prints it (\xHH for other bytes)
  int inputMode = DATA_MODE;
  int option1 = -1, option2 = 0;
  const char* primary = "";
  const char* alone = "";  // the main symbol without its add-on: a miss, not a wrong label
  const char* settings = "";  // read in a run of its own with this command too
};

// EAN/UPC composites are read with their switch on, which stops the plain EAN/UPC symbols reading:
// a run apart.
const char kCompositeEan[] = "set \"read\":{\"composite_ean\":true}";

// The samples' symbols, the drawings users reported unread and the kinds the samples leave out.
const Family kFamilies[] = {
    {"Code 128", BARCODE_CODE128, "READERD-128", "READERD-128"},
    {"Code 128 letters", BARCODE_CODE128, "ABCDEFGHIJ", "ABCDEFGHIJ"},
    {"Code 128 digits", BARCODE_CODE128, "0123456789012", "0123456789012"},
    {"GS1-128", BARCODE_GS1_128, "[01]09501101530003[17]261231[10]AB12", "01095011015300031726123110AB12", GS1_MODE},
    {"EAN-14", BARCODE_EAN14, "1234567890123", "0112345678901231"},
    {"NVE-18", BARCODE_NVE18, "12345678901234567", "00123456789012345675"},
    {"Code 39", BARCODE_CODE39, "HOST RUN 39", "HOST RUN 39"},
    {"Codabar", BARCODE_CODABAR, "A40156B", "40156"},
    {"Code 93", BARCODE_CODE93, "READER-93", "READER-93"},
    {"Code 11", BARCODE_CODE11, "123-45", "123-45", DATA_MODE, -1, 1},
    {"Interleaved 2 of 5", BARCODE_C25INTER, "01234567890128", "01234567890128"},
    {"ITF-14", BARCODE_ITF14, "1234567890123", "12345678901231"},
    {"Industrial 2 of 5", BARCODE_C25IND, "123456", "123456"},
    {"Matrix 2 of 5", BARCODE_C25STANDARD, "123456", "123456"},
    {"IATA 2 of 5", BARCODE_C25IATA, "123456", "123456"},
    {"MSI Plessey", BARCODE_MSI_PLESSEY, "1234567", "1234567", DATA_MODE, -1, 1},
    {"UK Plessey", BARCODE_PLESSEY, "12AB34", "12AB34EB"},
    {"Telepen numeric", BARCODE_TELEPEN_NUM, "1234567890", "1234567890"},
    {"Korean postal", BARCODE_KOREAPOST, "123456", "123-456"},
    {"Codablock F", BARCODE_CODABLOCKF, "Codablock F: rows of Code 128", "Codablock F: rows of Code 128"},
    {"EAN-13", BARCODE_EANX, "590123412345", "5901234123457"},
    {"EAN-13 + 5", BARCODE_EANX, "590123412345+12345", "590123412345712345", DATA_MODE, -1, 0, "", "5901234123457"},
    {"EAN-8", BARCODE_EANX, "9638507", "96385074"},
    {"UPC-A + 2", BARCODE_UPCA, "01234567890+12", "01234567890512", DATA_MODE, -1, 0, "", "012345678905"},
    {"UPC-A", BARCODE_UPCA, "01234567890", "012345678905"},
    {"UPC-E", BARCODE_UPCE, "0123456", "1234565"},
    {"GS1 DataBar", BARCODE_DBAR_OMN, "0950110153000", "0109501101530003"},
    {"GS1 DataBar Stacked", BARCODE_DBAR_STK, "0950110153000", "0109501101530003"},
    {"GS1 DataBar Stacked Omni", BARCODE_DBAR_OMNSTK, "0950110153000", "0109501101530003"},
    {"GS1 DataBar Limited", BARCODE_DBAR_LTD, "0950110153000", "0109501101530003"},
    {"GS1 DataBar Expanded", BARCODE_DBAR_EXP, "[01]09501101530003[10]AB", "010950110153000310AB", GS1_MODE},
    {"GS1 DataBar Expanded Stacked, 2 a row", BARCODE_DBAR_EXPSTK, "[01]09501101530003[10]AB", "010950110153000310AB",
     GS1_MODE, -1, 2},
    {"GS1 DataBar Expanded Stacked, 3 a row", BARCODE_DBAR_EXPSTK, "[01]09501101530003[10]AB", "010950110153000310AB",
     GS1_MODE, -1, 3},
    {"GS1 DataBar + CC-A", BARCODE_DBAR_OMN_CC, "[10]ABC123", "0109501101530003\\x1C10ABC123", GS1_MODE, 1, 0,
     "0950110153000"},
    {"GS1-128 + CC-A", BARCODE_GS1_128_CC, "[10]AB123", "0109501101530003\\x1C10AB123", GS1_MODE, 1, 0,
     "[01]09501101530003"},
    {"EAN-13 + CC-A", BARCODE_EANX_CC, "[10]AB123", "5901234123457\\x1C10AB123", GS1_MODE, 1, 0, "590123412345", "",
     kCompositeEan},
    {"GS1 DataBar Expanded + CC-A", BARCODE_DBAR_EXP_CC, "[10]AB123", "0109501101530003\\x1C10AB123", GS1_MODE, 1, 0,
     "[01]09501101530003"},
    {"QR Code", BARCODE_QRCODE, "https://example.com/readerd", "https://example.com/readerd"},
    {"Micro QR", BARCODE_MICROQR, "READERD", "READERD"},
    {"Data Matrix", BARCODE_DATAMATRIX, "Data Matrix sample", "Data Matrix sample"},
    {"PDF417", BARCODE_PDF417, "PDF417 sample of the reader", "PDF417 sample of the reader"},
    {"MicroPDF417", BARCODE_MICROPDF417, "MicroPDF417", "MicroPDF417"},
    {"Aztec Code", BARCODE_AZTEC, "AZ1", "AZ1"},
    {"Aztec Code, full range", BARCODE_AZTEC, "Aztec Code, full range", "Aztec Code, full range", DATA_MODE, -1, 6},
    {"Aztec runes", BARCODE_AZRUNE, "42", "042"},
    {"DotCode", BARCODE_DOTCODE, "DotCode 123", "DotCode 123"},
    {"MaxiCode", BARCODE_MAXICODE, "MaxiCode sample", "MaxiCode sample", DATA_MODE, 4},
    {"Han Xin", BARCODE_HANXIN, "Han Xin", "Han Xin"},
    {"Postnet", BARCODE_POSTNET, "12345678901", "12345678901"},
    {"Planet", BARCODE_PLANET, "12345678901", "12345678901"},
    {"Intelligent Mail", BARCODE_USPS_IMAIL, "01234567094987654321", "01234567094987654321"},
    {"Japan Post", BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205"},
    {"KIX", BARCODE_KIX, "2500GG30250", "2500GG30250"},
    {"Royal Mail 4-state", BARCODE_RM4SCC, "BX11LT1A", "BX11LT1A"},
    {"Mailmark", BARCODE_MAILMARK, "1100000000000XY11", "1100000000000XY11     "},
    {"Australia Post", BARCODE_AUSPOST, "96184209", "1196184209"},
};

// zint's scale: two pixels a module each (1.5 to 8 pixels).
const float kScales[] = {0.75F, 1, 1.5F, 2, 2.5F, 3, 4};
// Half-pixel modules the postal families were drawn unread at, tight: zint's raster rounds the last
// bar a pixel narrower there, and blurred it shows far lighter than the others.
const char* const kPostal[] = {"Postnet", "Planet", "Intelligent Mail", "Japan Post", "KIX",
                               "Royal Mail 4-state", "Mailmark", "Australia Post"};
const float kPostalScales[] = {1.25F, 1.75F, 2.25F};
// Paper round a drawing, in modules, left and right and above and below.
constexpr int kPaper = 10;

// What does not read today. A row covers the family's drawings from `fromPixels` to `toPixels` a
// module, tight, with paper or both; the reason is what keeps them from reading.
struct Known {
  const char* family;
  bool tight, paper;
  double fromPixels, toPixels;
  const char* reason;
};
// Reasons. At 1.5 px zint's raster draws the modules 1 and 2 pixels wide by turns (zxing-cpp reads
// those drawings). From 2 px a module every family reads, tight and on paper.
const char kUneven[] = "1.5 px: modules drawn 1 and 2 pixels wide by turns; not yet diagnosed";
const Known kKnown[] = {
    {"Code 128 letters", true, true, 1.5, 1.5, kUneven},
    {"Code 128 digits", true, true, 1.5, 1.5, kUneven},
    {"Codabar", true, true, 1.5, 1.5, kUneven},
    {"Code 93", true, true, 1.5, 1.5, kUneven},
    {"Code 11", true, true, 1.5, 1.5, kUneven},
    {"Industrial 2 of 5", true, false, 1.5, 1.5, kUneven},
    {"IATA 2 of 5", true, false, 1.5, 1.5, kUneven},
    {"Korean postal", true, true, 1.5, 1.5, kUneven},
    {"Codablock F", true, true, 1.5, 1.5, kUneven},
    {"EAN-13", true, true, 1.5, 1.5, kUneven},
    {"EAN-13 + 5", true, true, 1.5, 1.5, kUneven},
    {"EAN-8", true, true, 1.5, 1.5, kUneven},
    {"UPC-A + 2", true, true, 1.5, 1.5, kUneven},
    {"EAN-13 + CC-A", true, true, 1.5, 1.5, kUneven},
    {"UPC-A", true, true, 1.5, 1.5, kUneven},
    {"UPC-E", true, true, 1.5, 1.5, kUneven},
    {"GS1 DataBar", true, true, 1.5, 1.5, kUneven},
    {"GS1 DataBar Stacked", true, true, 1.5, 1.5, kUneven},
    {"GS1 DataBar Stacked Omni", true, true, 1.5, 1.5, kUneven},
    {"GS1 DataBar Limited", true, true, 1.5, 1.5, kUneven},
    {"GS1 DataBar + CC-A", true, true, 1.5, 1.5, kUneven},
    {"Aztec runes", true, false, 1.5, 1.5, kUneven},
    {"Han Xin", true, false, 1.5, 1.5, kUneven},
    {"Postnet", true, false, 1.5, 1.5, kUneven},
    {"Planet", true, false, 1.5, 1.5, kUneven},
    {"Intelligent Mail", true, false, 1.5, 1.5, kUneven},
    {"Japan Post", true, false, 1.5, 1.5, kUneven},
    {"KIX", true, false, 1.5, 1.5, kUneven},
    {"Royal Mail 4-state", true, false, 1.5, 1.5, kUneven},
    {"Mailmark", true, false, 1.5, 1.5, kUneven},
    {"Australia Post", true, false, 1.5, 1.5, kUneven},
};

bool Listed(const std::string& family, bool tight, double pixels, const char** reason) {
  for (const Known& k : kKnown) {
    if (family != k.family || !(tight ? k.tight : k.paper) || pixels < k.fromPixels - 1e-6 || pixels > k.toPixels + 1e-6)
      continue;
    *reason = k.reason;
    return true;
  }
  return false;
}

struct Drawing {
  const Family* family;
  double pixels;  // a module
  bool tight;
  std::string path;
};

// zint's PNG of the family at `scale`, written as its command line writes it.
bool Draw(const Family& f, float scale, bool tight, const std::string& path, std::string& error) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = f.symbology;
  z->input_mode = f.inputMode;
  z->option_1 = f.option1;
  z->option_2 = f.option2;
  z->scale = scale;
  z->whitespace_width = tight ? 0 : kPaper;
  z->whitespace_height = tight ? 0 : kPaper;
  std::snprintf(z->primary, sizeof z->primary, "%s", f.primary);
  std::snprintf(z->outfile, sizeof z->outfile, "%s", path.c_str());
  const int status = ZBarcode_Encode_and_Print(z, reinterpret_cast<const unsigned char*>(f.data),
                                               static_cast<int>(std::strlen(f.data)), 0);
  error = z->errtxt;
  ZBarcode_Delete(z);
  return status < ZINT_ERROR;
}

TEST(ZintDrawings, ReadTightAndOnPaperNeverWrong) {
  for (const Known& k : kKnown) {
    bool named = false;
    for (const Family& f : kFamilies) named = named || std::string(f.name) == k.family;
    EXPECT_TRUE(named) << "the known failures name no family " << k.family;
  }
  const std::string folder = ::testing::TempDir() + "zint_drawings_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  std::vector<Drawing> drawings;
  for (const Family& f : kFamilies) {
    std::vector<float> scales(std::begin(kScales), std::end(kScales));
    for (const char* postal : kPostal)
      if (std::string(f.name) == postal) scales.insert(scales.end(), std::begin(kPostalScales), std::end(kPostalScales));
    for (float scale : scales) {
      for (bool tight : {true, false}) {
        char name[64];
        std::snprintf(name, sizeof name, "/%d_%zu_%.2f_%s.png", f.symbology, static_cast<std::size_t>(&f - kFamilies),
                      2.0 * scale, tight ? "tight" : "paper");
        Drawing d{&f, 2.0 * scale, tight, folder + name};
        std::string error;
        ASSERT_TRUE(Draw(f, scale, tight, d.path, error)) << f.name << ": " << error;
        drawings.push_back(d);
      }
    }
  }
  // Every family on: the samples' command, and the add-ons and Aztec runes, which it leaves off.
  const std::string everyFamily = sampletest::Settings();
  ASSERT_FALSE(everyFamily.empty());
  const std::string more =
      "set \"read\":{\"aztec_runes\":true,\"upc_a_addon2\":true,\"upc_a_addon5\":true,\"ean13_addon2\":true,"
      "\"ean8_addon2\":true,\"ean8_addon5\":true,\"upc_e_addon2\":true,\"upc_e_addon5\":true}";
  std::string output;
  for (const char* settings : {"", kCompositeEan}) {
    std::string files;
    for (const Drawing& d : drawings)
      if (std::strcmp(d.family->settings, settings) == 0) files += " '" + d.path + "'";
    const std::string own = *settings != 0 ? " -c '" + std::string(settings) + "'" : std::string();
    output += tooltest::RunTool("-c '" + everyFamily + "' -c '" + more + "'" + own + files);
  }
  const auto labels = tooltest::Labels(output);
  std::set<std::string> nowRead;
  // What reads, a line a family: the pixels a module of each drawing read, tight | with paper.
  std::string table;
  for (const Family& f : kFamilies) {
    std::string tight, paper;
    for (const Drawing& d : drawings) {
      if (d.family != &f) continue;
      const auto found = labels.find(d.path);
      bool read = false;
      if (found != labels.end()) {
        for (const std::string& data : found->second) {
          if (*f.alone != 0 && data == f.alone) continue;
          EXPECT_EQ(data, f.expected) << "wrong label: " << f.name << " at " << d.pixels << " px, "
                                      << (d.tight ? "tight" : "on paper") << ", " << d.path;
          read = read || data == f.expected;
        }
      }
      char px[16];
      std::snprintf(px, sizeof px, " %g", d.pixels);
      (d.tight ? tight : paper) += read ? px : " -";
      const char* reason = "";
      if (Listed(f.name, d.tight, d.pixels, &reason)) {
        if (read) nowRead.insert(std::string(f.name) + px + " px" + (d.tight ? ", tight" : ", on paper"));
        continue;
      }
      EXPECT_TRUE(read) << "no code found: " << f.name << " at " << d.pixels << " px a module, "
                        << (d.tight ? "tight" : "on paper") << " (" << d.path << ")";
    }
    table += std::string(f.name) + ":" + tight + " |" + paper + "\n";
  }
  std::printf("pixels a module read (tight | on paper; - unread):\n%s", table.c_str());
  for (const std::string& n : nowRead) std::printf("listed as unread but now reads: %s\n", n.c_str());
  if (!HasFailure()) std::system(("rm -rf '" + folder + "'").c_str());
}

// DotCode drawn with its dots well apart: from some scales zint draws each dot under three quarters of
// its pitch (a 5-pixel dot every 7 pixels at 7 px a dot), so no neighbour lies within two dot sizes
// of a dot. Each drawing, tight and on paper, upright and turned a quarter.
TEST(ZintDrawings, DotCodeWithItsDotsWellApart) {
  struct Case {
    const char* data;
    float scale;  // zint's: two pixels a dot pitch each
    int degrees;  // turned by zint's own rotation
    bool asIsToo = true;  // also read unsoftened, every pixel as zint drew it
  };
  const Case kCases[] = {
      {"Hello World", 3.5F, 0}, {"ABC123abc", 3.5F, 0},
      {"DotCode 2026!", 3.5F, 0}, {"Hello World", 3.5F, 270}, {"A", 6, 0},
      {"Hello World", 6, 0},
      // Small dots drawn as diamonds, softened as a lens does: their outlines measure 3 or 5
      // pixels in one symbol.
      {"A", 3.5F, 0, false}, {"1234567890", 3.5F, 0, false}, {"x", 3.5F, 0, false},
      {"Hello 42", 3.25F, 0, false},
  };
  const std::string folder = ::testing::TempDir() + "zint_dotcode_apart_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  struct Drawn {
    const Case* c;
    bool tight;
    std::string path;
  };
  std::vector<Drawn> drawn;
  std::string files;
  for (const Case& c : kCases) {
    for (bool tight : {true, false}) {
      Drawn d{&c, tight, folder + "/dotcode_" + std::to_string(&c - kCases) + (tight ? "_tight" : "_paper") + ".png"};
      zint_symbol* z = ZBarcode_Create();
      z->symbology = BARCODE_DOTCODE;
      z->scale = c.scale;
      z->whitespace_width = tight ? 0 : kPaper;
      z->whitespace_height = tight ? 0 : kPaper;
      std::snprintf(z->outfile, sizeof z->outfile, "%s", d.path.c_str());
      const int status = ZBarcode_Encode_and_Print(z, reinterpret_cast<const unsigned char*>(c.data),
                                                   static_cast<int>(std::strlen(c.data)), c.degrees);
      const std::string error = z->errtxt;
      ZBarcode_Delete(z);
      ASSERT_LT(status, ZINT_ERROR) << c.data << ": " << error;
      files += " '" + d.path + "'";
      drawn.push_back(d);
    }
  }
  const std::string settings = "-c 'set \"read\":{\"dot_code\":true}'";
  for (const char* asIs : {"", " --as-is"}) {
    const auto labels = tooltest::Labels(tooltest::RunTool(settings + asIs + files));
    for (const Drawn& d : drawn) {
      if (*asIs != '\0' && !d.c->asIsToo) continue;
      const auto found = labels.find(d.path);
      EXPECT_TRUE(found != labels.end()) << "no code found: '" << d.c->data << "' at " << 2 * d.c->scale
                                         << " px a dot, " << d.c->degrees << " degrees, "
                                         << (d.tight ? "tight" : "on paper") << asIs;
      if (found == labels.end()) continue;
      for (const std::string& data : found->second) EXPECT_EQ(data, d.c->data) << d.path << asIs;
    }
  }
  if (!HasFailure()) std::system(("rm -rf '" + folder + "'").c_str());
}

// Codablock F drawn by zint at 2 px a module on 4 modules of paper, with its rows 4.5 modules high
// (zint's command line draws a batch's later symbols at the first one's height), turned 5-9 degrees by
// Pillow and blurred as a user's image tool does. The step along a row is the searched direction's,
// up to some 8 degrees off the bars': the chain of bar heights left such a low row within a few steps,
// and the rows found beside the first leant a degree or two across their neighbours.
TEST(ZintDrawings, CodablockLowRowsTurned) {
  const std::string python = PYTHON3;
  ASSERT_FALSE(python.empty() || python.find("NOTFOUND") != std::string::npos)
      << "Python 3 is missing: scripts/deps installs it";
  ASSERT_EQ(std::system(("'" + python + "' -c 'import PIL' 2>/dev/null").c_str()), 0)
      << "Pillow is missing for " << python << ": scripts/deps installs it (package python3-pil)";
  struct Case {
    double degrees;  // counter-clockwise, as Pillow turns
    double blur;     // Pillow's Gaussian blur, in pixels (0: sharp)
  };
  const Case kCases[] = {{-7, 0}, {-7, 0.5}, {-7, 0.8}, {-6, 0.8}, {5, 0.5}, {7, 0}, {7, 0.8}, {9, 0.8}};
  const char kData[] = "sE5O1ulzu1NSfvkFRPlJr1aF05PxqbiDsDmoL";
  const std::string folder = ::testing::TempDir() + "zint_codablock_low_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  const std::string drawing = folder + "/square.png";
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_CODABLOCKF;
  z->scale = 1;
  z->height = 40;
  z->whitespace_width = 4;
  z->whitespace_height = 4;
  std::snprintf(z->outfile, sizeof z->outfile, "%s", drawing.c_str());
  const int status = ZBarcode_Encode_and_Print(z, reinterpret_cast<const unsigned char*>(kData),
                                               static_cast<int>(std::strlen(kData)), 0);
  const std::string error = z->errtxt;
  ZBarcode_Delete(z);
  ASSERT_LT(status, ZINT_ERROR) << error;
  std::string jobs, files = " '" + drawing + "'";
  std::vector<std::string> paths;
  for (const Case& c : kCases) {
    char name[64];
    std::snprintf(name, sizeof name, "/turned_%g_%g.png", c.degrees, c.blur);
    paths.push_back(folder + name);
    char job[64];
    std::snprintf(job, sizeof job, " %g %g:", c.degrees, c.blur);
    jobs += drawing + job + paths.back() + "\n";
    files += " '" + paths.back() + "'";
  }
  {
    std::ofstream(folder + "/jobs.txt") << jobs;
  }
  ASSERT_EQ(std::system(("'" + python + "' '" TURN_AND_BLUR "' < '" + folder + "/jobs.txt'").c_str()), 0);
  const auto labels = tooltest::Labels(tooltest::RunTool("-c 'set \"read\":{\"codablock_f\":true}'" + files));
  for (std::size_t i = 0; i <= paths.size(); ++i) {
    const std::string& path = i == 0 ? drawing : paths[i - 1];
    const auto found = labels.find(path);
    if (found == labels.end()) {
      ADD_FAILURE() << "no code found: " << path;
      continue;
    }
    ASSERT_EQ(found->second.size(), 1u) << path;
    EXPECT_EQ(found->second[0], kData) << path;
  }
  if (!HasFailure()) std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace zint_drawings_test
