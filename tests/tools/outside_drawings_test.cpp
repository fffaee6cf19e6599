// readerd-decode on pictures other tools make: zint's command line draws every linear, DataBar and
// stacked family the reader has, at 2 to 8 pixels a module on 4 or 10 modules of paper, and Pillow
// turns them 0.5 to 10 degrees either way and blurs them (0.5 and 0.8 px) as a user's image tool
// does. Large drawings are fitted into the frame by readerd-decode itself. zxing-cpp reads the same
// files as the measure of what is readable, and the same symbols drawn square are read beside them.
// A label is never wrong; each cell reads at least the share its line in outside_floors.txt holds.
// The drawings (and zxing-cpp's verdicts on them) are kept in the build tree from run to run.
#include <gtest/gtest.h>

#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include "imagefile/image_io.h"
#include "samples.h"
#include "run_tool.h"

namespace outside_drawings_test {
namespace {

using tooltest::Shell;

// Bumped whenever zxing-cpp's verdicts or the drawings change for the same names in a way the kept
// drawings' folder name does not show (it holds a digest of the Pillow script and both tools' versions).
const char kDrawingVersion[] = "v1";

enum class Kind {
  kCode128, kGs1_128, kCode39, kCodabar, kCode11, kInterleaved, kItf14, kTwoOfFive, kMsi, kUkPlessey,
  kTelepen, kKorean, kEan13, kEan13AddOn5, kEan8, kUpcA, kUpcAAddOn2, kUpcE, kDataBar, kDataBarLimited,
  kDataBarExpanded, kDataBarComposite, kText
};

struct Family {
  const char* key;    // its lines in the floors file
  const char* name;
  const char* zint;   // zint's command-line options that choose it
  Kind kind;
  int shortest, longest;  // data length (characters the generator makes), within the factory's length limits
  ZXing::BarcodeFormats peer;  // what zxing-cpp reports for it; None where it reads none of it
};

using F = ZXing::BarcodeFormat;
const ZXing::BarcodeFormats kNone = F::None;
const ZXing::BarcodeFormats kUpcEan = F::EAN13 | F::EAN8 | F::UPCA | F::UPCE;

const Family kFamilies[] = {
    {"code128", "Code 128", "-b CODE128", Kind::kCode128, 4, 14, F::Code128},
    {"gs1_128", "GS1-128", "-b GS1_128 --gs1", Kind::kGs1_128, 1, 8, F::Code128},
    {"code39", "Code 39", "-b CODE39", Kind::kCode39, 4, 12, F::Code39},
    {"code93", "Code 93", "-b CODE93", Kind::kCode39, 4, 14, F::Code93},
    {"codabar", "Codabar", "-b CODABAR", Kind::kCodabar, 4, 12, F::Codabar},
    {"code11", "Code 11", "-b CODE11 --vers=1", Kind::kCode11, 4, 10, kNone},
    {"i2of5", "Interleaved 2 of 5", "-b C25INTER", Kind::kInterleaved, 3, 7, F::ITF},
    {"itf14", "ITF-14", "-b ITF14", Kind::kItf14, 13, 13, F::ITF},
    {"industrial2of5", "Industrial 2 of 5", "-b C25IND", Kind::kTwoOfFive, 5, 10, kNone},
    {"iata2of5", "IATA 2 of 5", "-b C25IATA", Kind::kTwoOfFive, 5, 10, kNone},
    {"matrix2of5", "Matrix 2 of 5", "-b C25STANDARD", Kind::kTwoOfFive, 5, 10, kNone},
    {"msi", "MSI Plessey", "-b MSI_PLESSEY --vers=1", Kind::kMsi, 4, 10, kNone},
    {"uk_plessey", "UK Plessey", "-b PLESSEY", Kind::kUkPlessey, 4, 8, kNone},
    {"telepen_numeric", "Telepen numeric", "-b TELEPEN_NUM", Kind::kTelepen, 2, 6, kNone},
    {"korean", "Korean postal", "-b KOREAPOST", Kind::kKorean, 6, 6, kNone},
    {"ean13", "EAN-13", "-b EANX", Kind::kEan13, 12, 12, kUpcEan},
    {"ean13_addon5", "EAN-13 + 5", "-b EANX", Kind::kEan13AddOn5, 12, 12, kUpcEan},
    {"ean8", "EAN-8", "-b EANX", Kind::kEan8, 7, 7, kUpcEan},
    {"upca", "UPC-A", "-b UPCA", Kind::kUpcA, 11, 11, kUpcEan},
    {"upca_addon2", "UPC-A + 2", "-b UPCA", Kind::kUpcAAddOn2, 11, 11, kUpcEan},
    {"upce", "UPC-E", "-b UPCE", Kind::kUpcE, 6, 6, kUpcEan},
    {"databar", "GS1 DataBar", "-b DBAR_OMN", Kind::kDataBar, 12, 12, F::DataBar},
    {"databar_stacked", "GS1 DataBar Stacked", "-b DBAR_STK", Kind::kDataBar, 12, 12, F::DataBar},
    {"databar_stacked_omni", "GS1 DataBar Stacked Omni", "-b DBAR_OMNSTK", Kind::kDataBar, 12, 12, F::DataBar},
    {"databar_limited", "GS1 DataBar Limited", "-b DBAR_LTD", Kind::kDataBarLimited, 12, 12, kNone},
    // The GTIN (zint's primary) is one a group, the composite's batch one a symbol.
    {"databar_cc_a", "GS1 DataBar + CC-A", "-b DBAR_OMN_CC --gs1 --mode=1", Kind::kDataBarComposite, 1, 8, kNone},
    {"databar_expanded", "GS1 DataBar Expanded", "-b DBAR_EXP --gs1", Kind::kDataBarExpanded, 1, 10,
     F::DataBarExpanded},
    {"databar_expanded_stacked2", "GS1 DataBar Expanded Stacked, 2 a row", "-b DBAR_EXPSTK --gs1 --cols=2",
     Kind::kDataBarExpanded, 1, 10, F::DataBarExpanded},
    {"databar_expanded_stacked3", "GS1 DataBar Expanded Stacked, 3 a row", "-b DBAR_EXPSTK --gs1 --cols=3",
     Kind::kDataBarExpanded, 1, 10, F::DataBarExpanded},
    {"codablock_f", "Codablock F", "-b CODABLOCKF", Kind::kText, 10, 40, kNone},
    {"pdf417", "PDF417", "-b PDF417", Kind::kText, 10, 60, F::PDF417},
    {"micro_pdf417", "MicroPDF417", "-b MICROPDF417", Kind::kText, 5, 20, kNone},
};

// The cells: pixels a module, modules of paper, turn bands (the angles a cell's symbols take in
// turn) and blurs. Every symbol of a (family, size, paper) is drawn square too, at every blur.
const int kPixels[] = {2, 3, 5, 8};
const int kPaper[] = {4, 10};
struct Band {
  const char* name;
  double angles[4];
};
const Band kBands[] = {
    {"0.5-1", {0.5, -0.5, 1, -1}},
    {"2-3", {2, -3, 3, -2}},
    {"5-10", {5, -7, 10, -10}},
};
const double kBlurs[] = {0, 0.5, 0.8};
const char* const kBlurNames[] = {"sharp", "0.5", "0.8"};
constexpr int kBandCount = sizeof kBands / sizeof kBands[0];
constexpr int kBlurCount = sizeof kBlurs / sizeof kBlurs[0];
// Symbols a (family, size, paper); each band gives every angle to one of them.
constexpr int kSymbols = 4;

// --- Data and what the readers print for it ---------------------------------------------------

struct Symbol {
  std::string input;     // zint's data
  std::string expected;  // what readerd-decode prints
  std::string peer;      // what zxing-cpp's text holds, after Peer() below
  std::string alone;     // the main symbol without its add-on: a miss, not a wrong label
};

// A small deterministic generator: the same symbols on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  unsigned Next(unsigned n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state_ >> 33) % n);
  }
  std::string From(const char* alphabet, int length) {
    std::string s;
    const unsigned size = static_cast<unsigned>(std::strlen(alphabet));
    for (int i = 0; i < length; ++i) s.push_back(alphabet[Next(size)]);
    return s;
  }

 private:
  std::uint64_t state_;
};

std::uint64_t Hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}

// The GS1 mod-10 check digit of a digit string (EAN, UPC, GTIN, ITF-14).
char Gs1Check(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// UPC-E's six digits (number system 0) as the UPC-A they stand for, without its check digit.
std::string UpcEToUpcA(const std::string& six) {
  const char last = six[5];
  if (last <= '2') return "0" + six.substr(0, 2) + last + "0000" + six.substr(2, 3);
  if (last == '3') return "0" + six.substr(0, 3) + "00000" + six.substr(3, 2);
  if (last == '4') return "0" + six.substr(0, 4) + "00000" + six.substr(4, 1);
  return "0" + six.substr(0, 5) + "0000" + last;
}

// UK Plessey's two check characters: the remainder of the data's bits (each hexadecimal digit least
// significant bit first) by x^8 + x^7 + x^6 + x^5 + x^3 + 1, as two hexadecimal digits.
std::string PlesseyCheck(const std::string& hex) {
  static const int kGrid[9] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
  std::vector<int> bits(hex.size() * 4 + 8, 0);
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const int v = std::isdigit(static_cast<unsigned char>(hex[i])) ? hex[i] - '0' : hex[i] - 'A' + 10;
    for (int b = 0; b < 4; ++b) bits[4 * i + b] = (v >> b) & 1;
  }
  for (std::size_t i = 0; i < hex.size() * 4; ++i)
    if (bits[i])
      for (int j = 0; j < 9; ++j) bits[i + j] ^= kGrid[j];
  std::string check;
  for (int nibble = 0; nibble < 2; ++nibble) {
    int v = 0;
    for (int b = 0; b < 4; ++b) v |= bits[hex.size() * 4 + 4 * nibble + b] << b;
    check.push_back("0123456789ABCDEF"[v]);
  }
  return check;
}

const char kDigits[] = "0123456789";
const char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char kPrintable[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-.:/+";

// `primary`: a composite's GTIN (13 digits, zint's primary data).
Symbol MakeSymbol(const Family& f, Rng& rng, const std::string& primary) {
  const int length = f.shortest + static_cast<int>(rng.Next(static_cast<unsigned>(f.longest - f.shortest + 1)));
  Symbol s;
  switch (f.kind) {
    case Kind::kCode128:
      s.input = s.expected = s.peer = rng.From(kPrintable, length);
      break;
    case Kind::kGs1_128:
    case Kind::kDataBarExpanded: {
      const std::string gtin = "0" + rng.From(kDigits, 12);
      const std::string batch = rng.From(kUpperDigits, length);
      s.input = "[01]" + gtin + Gs1Check(gtin) + "[10]" + batch;
      s.expected = s.peer = "01" + gtin + Gs1Check(gtin) + "10" + batch;
      break;
    }
    case Kind::kCode39:
      s.input = s.expected = s.peer = rng.From("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.", length);
      break;
    case Kind::kCodabar: {
      const std::string inner = rng.From("0123456789-", length);
      s.input = "A" + inner + "B";
      s.expected = s.peer = inner;
      break;
    }
    case Kind::kCode11:
      s.input = s.expected = rng.From("0123456789-", length);
      break;
    case Kind::kInterleaved:
      s.input = s.expected = s.peer = rng.From(kDigits, 2 * length);
      break;
    case Kind::kItf14: {
      const std::string digits = rng.From(kDigits, 13);
      s.input = digits;
      s.expected = s.peer = digits + Gs1Check(digits);
      break;
    }
    case Kind::kTwoOfFive:
    case Kind::kMsi:
      s.input = s.expected = rng.From(kDigits, length);
      break;
    case Kind::kUkPlessey:
      s.input = rng.From("0123456789ABCDEF", length);
      s.expected = s.input + PlesseyCheck(s.input);
      break;
    case Kind::kTelepen:
      s.input = s.expected = rng.From(kDigits, 2 * length);
      break;
    case Kind::kKorean:
      s.input = rng.From(kDigits, 6);
      s.expected = s.input.substr(0, 3) + "-" + s.input.substr(3);
      break;
    case Kind::kEan13:
      // Not a leading 0: that EAN-13 is a UPC-A, and reads as one.
      s.input = rng.From("123456789", 1) + rng.From(kDigits, length - 1);
      s.expected = s.peer = s.input + Gs1Check(s.input);
      break;
    case Kind::kEan13AddOn5:
    case Kind::kUpcAAddOn2: {
      const bool ean = f.kind == Kind::kEan13AddOn5;
      const std::string main = (ean ? rng.From("123456789", 1) : std::string()) + rng.From(kDigits, length - ean);
      const std::string addOn = rng.From(kDigits, ean ? 5 : 2);
      s.input = main + "+" + addOn;
      s.alone = main + Gs1Check(main);
      s.expected = s.peer = s.alone + addOn;
      break;
    }
    case Kind::kDataBarComposite: {
      const std::string batch = rng.From(kUpperDigits, length);
      s.input = "[10]" + batch;
      s.expected = "01" + primary + Gs1Check(primary) + "\\x1C10" + batch;
      break;
    }
    case Kind::kEan8:
    case Kind::kUpcA: {
      s.input = rng.From(kDigits, length);
      s.expected = s.peer = s.input + Gs1Check(s.input);
      break;
    }
    case Kind::kUpcE: {
      // Number system 0; the last digit 5-9 after a manufacturer digit that is not 0.
      const std::string six = rng.From(kDigits, 4) + rng.From("123456789", 1) + rng.From("56789", 1);
      const char check = Gs1Check(UpcEToUpcA(six));
      s.input = "0" + six;
      s.expected = six + check;
      s.peer = "0" + six + check;
      break;
    }
    case Kind::kDataBar:
    case Kind::kDataBarLimited: {
      const std::string gtin = (f.kind == Kind::kDataBarLimited ? rng.From("01", 1) : rng.From(kDigits, 1)) +
                               rng.From(kDigits, 12);
      s.input = gtin;
      s.expected = s.peer = "01" + gtin + Gs1Check(gtin);
      break;
    }
    case Kind::kText:
      s.input = s.expected = s.peer = rng.From(kAlnum, length);
      break;
  }
  if (f.peer == kNone) s.peer.clear();
  return s;
}

// zxing-cpp's text in the form readerd-decode prints: no bracketed AIs or group separators, an
// add-on without the space before it, a DataBar's GTIN with its AI, Codabar without start and stop
// characters.
std::string Peer(const Family& f, std::string text) {
  std::string plain;
  for (char c : text)
    if (c != '(' && c != ')' && c != '\x1D' && c != ' ') plain.push_back(c);
  if (f.kind == Kind::kDataBar && plain.size() == 14) plain = "01" + plain;
  const auto startStop = [](char c) { return std::strchr("ABCDabcd", c) != nullptr; };
  if (f.kind == Kind::kCodabar && plain.size() >= 2 && startStop(plain.front()) && startStop(plain.back()))
    plain = plain.substr(1, plain.size() - 2);
  return plain;
}

// --- Running the tools ---------------------------------------------------------------------------

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

sigjmp_buf peerAborted;
void OnPeerAbort(int) { siglongjmp(peerAborted, 1); }

// What zxing-cpp reads in the picture (formats of the family only). Debian's zxing-cpp keeps its
// assertions, and one of them fails on some DataBar pictures: that picture is not read by it.
std::string PeerRead(const std::string& path, ZXing::BarcodeFormats formats) {
  imagefile::Frame frame;
  if (!imagefile::LoadImageFile(path, frame)) return "";
  std::vector<std::uint8_t> grey(frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(std::min(1023, int{frame.pixels[i]}) >> 2);
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  struct sigaction guard {}, previous {};
  guard.sa_handler = OnPeerAbort;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGABRT, &guard, &previous);
  std::string text;
  if (sigsetjmp(peerAborted, 1) == 0) {
    const ZXing::Result r = ZXing::ReadBarcode({grey.data(), frame.width, frame.height, ZXing::ImageFormat::Lum}, hints);
    if (r.isValid()) text = ZXing::TextUtfEncoding::ToUtf8(r.text());
  }
  sigaction(SIGABRT, &previous, nullptr);
  return text;
}

// --- The check ----------------------------------------------------------------------------------

// One (family, size, paper): its symbols, drawn by zint into `folder` (NN.png), and every turned
// and blurred picture made of them.
struct Group {
  const Family* family;
  int pixels, paper;
  std::vector<Symbol> symbols;
  std::string folder;  // relative to the cache
};

// A picture's name in its group: symbol, angle (0: square) and blur.
std::string PictureName(const Group& g, int symbol, double angle, int blur) {
  char name[96];
  std::snprintf(name, sizeof name, "%s/%02d_a%g_b%s.png", g.folder.c_str(), symbol + 1, angle, kBlurNames[blur]);
  return name;
}

// Reads of a cell: ours, wrong labels of ours, zxing-cpp's.
struct Tally {
  int symbols = 0, read = 0, wrong = 0, peer = 0;
};

// A line of the floors file: least share read, in percent, square then each band, each blur.
struct Floors {
  int square[kBlurCount];
  int turned[kBandCount][kBlurCount];
};

std::string FloorKey(const std::string& family, int pixels, int paper) {
  return family + " " + std::to_string(pixels) + " " + std::to_string(paper);
}

std::map<std::string, Floors> ReadFloors(const std::string& path, std::vector<std::string>& errors) {
  std::map<std::string, Floors> floors;
  std::ifstream file(path);
  if (!file) errors.push_back("cannot read " + path);
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string family;
    int pixels = 0, paper = 0;
    Floors f{};
    fields >> family >> pixels >> paper;
    for (int& v : f.square) fields >> v;
    for (auto& band : f.turned)
      for (int& v : band) fields >> v;
    std::string rest;
    if (!fields || (fields >> rest)) {
      errors.push_back(path + ":" + std::to_string(number) + ": not FAMILY PIXELS PAPER and twelve shares");
      continue;
    }
    floors[FloorKey(family, pixels, paper)] = f;
  }
  return floors;
}

// The floors file's head, also written above the measured shares.
const char kFloorsHeader[] =
    "# Floors of the outside check (readerd_decode_outside_test): the least share, in percent, of a cell's\n"
    "# symbols that readerd-decode reads. A line a family, pixels a module and modules of paper; the twelve\n"
    "# shares are the symbols drawn square, then turned 0.5-1, 2-3 and 5-10 degrees (either way), each sharp,\n"
    "# blurred 0.5 px and blurred 0.8 px. Set to what the decoders read when the check was written: raise a\n"
    "# floor when a mend reads more (the test writes the measured shares in this form), never lower one\n"
    "# without the cause.\n"
    "#                                    square       0.5-1 degrees   2-3 degrees     5-10 degrees\n"
    "# family                   px paper sharp 0.5 0.8 sharp 0.5 0.8 sharp 0.5 0.8 sharp 0.5 0.8\n";

int Percent(int part, int whole) { return whole == 0 ? 0 : (200 * part + whole) / (2 * whole); }

TEST(OutsideDrawings, TurnedAndBlurredReadAtLeastTheFloorsNeverWrong) {
  const std::string zint = ZINT_CLI, python = PYTHON3;
  ASSERT_FALSE(zint.empty() || zint.find("NOTFOUND") != std::string::npos)
      << "zint's command line is missing: scripts/deps installs it (package zint; configure again after)";
  ASSERT_FALSE(python.empty() || python.find("NOTFOUND") != std::string::npos)
      << "Python 3 is missing: scripts/deps installs it";
  int status = 0;
  const std::string pillow = Shell(Quote(python) + " -c 'import PIL; print(PIL.__version__)' 2>/dev/null", status);
  ASSERT_EQ(status, 0) << "Pillow is missing for " << python << ": scripts/deps installs it (package python3-pil)";

  // The kept drawings: a folder a set of drawing tools (Pillow's and zint's versions, the script), the
  // others' removed.
  std::string tools;
  {
    std::ifstream script(TURN_AND_BLUR);
    std::ostringstream text;
    text << script.rdbuf();
    tools = text.str() + pillow + Shell(Quote(zint) + " --version 2>&1", status);
  }
  char version[64];
  std::snprintf(version, sizeof version, "%s_%016llx", kDrawingVersion, static_cast<unsigned long long>(Hash(tools)));
  const std::string root = OUTSIDE_CACHE;
  const std::string cache = root + "/" + version;
  if (!Exists(cache)) {
    ASSERT_EQ(std::system(("mkdir -p " + Quote(root) + " && find " + Quote(root) +
                           " -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} + && mkdir " + Quote(cache))
                              .c_str()),
              0);
  }

  // The symbols and their drawings: a zint run per group, then one Pillow run for every picture that
  // is not kept from an earlier run.
  std::vector<Group> groups;
  std::string jobs;
  std::vector<std::string> drawn;  // groups drawn in this run: their stamp is written when Pillow is done
  for (const Family& f : kFamilies) {
    for (int pixels : kPixels) {
      for (int paper : kPaper) {
        Group g{&f, pixels, paper, {}, ""};
        Rng rng(Hash(std::string(f.key) + "/" + std::to_string(pixels) + "/" + std::to_string(paper)));
        const std::string primary = f.kind == Kind::kDataBarComposite ? rng.From(kDigits, 13) : std::string();
        std::string lines;
        for (int i = 0; i < kSymbols; ++i) {
          g.symbols.push_back(MakeSymbol(f, rng, primary));
          lines += g.symbols.back().input + "\n";
        }
        char scale[16];
        std::snprintf(scale, sizeof scale, "%g", pixels / 2.0);
        std::string options = std::string(f.zint) + " --scale=" + scale + " --whitesp=" + std::to_string(paper) +
                              " --vwhitesp=" + std::to_string(paper);
        if (!primary.empty()) options += " --primary=" + primary;
        char folder[160];
        std::snprintf(folder, sizeof folder, "%s_%dpx_%dq_%016llx", f.key, pixels, paper,
                      static_cast<unsigned long long>(Hash(options + "\n" + lines)));
        g.folder = folder;
        const std::string dir = cache + "/" + g.folder;
        if (!Exists(dir + "/done")) {
          ASSERT_EQ(std::system(("rm -rf " + Quote(dir) + " && mkdir -p " + Quote(dir)).c_str()), 0);
          {
            std::ofstream data(dir + "/data.txt");
            data << lines;
          }
          const std::string command = Quote(zint) + " --batch " + options + " -o " + Quote(dir + "/~~.png") +
                                      " -i " + Quote(dir + "/data.txt") + " 2>&1";
          const std::string said = Shell(command, status);
          // zint's warnings (a height not as its standard asks) still draw the symbol.
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 5) << command << ": " << said;
          for (int i = 0; i < kSymbols; ++i) {
            char source[32];
            std::snprintf(source, sizeof source, "/%02d.png", i + 1);
            ASSERT_TRUE(Exists(dir + source)) << command << " drew no " << source;
            std::vector<double> angles{0};
            for (const Band& b : kBands) angles.push_back(b.angles[i % 4]);
            for (double angle : angles) {
              jobs += dir + source + " " + std::to_string(angle);
              for (int b = 0; b < kBlurCount; ++b)
                jobs += " " + std::to_string(kBlurs[b]) + ":" + cache + "/" + PictureName(g, i, angle, b);
              jobs += "\n";
            }
          }
          drawn.push_back(dir);
        }
        groups.push_back(std::move(g));
      }
    }
  }
  // Groups of other data (a generator changed) are not kept.
  std::set<std::string> live{"jobs.txt"};
  for (const Group& g : groups) live.insert(g.folder);
  std::istringstream kept(Shell("ls " + Quote(cache), status));
  for (std::string name; std::getline(kept, name);) {
    if (live.count(name) == 0) {
      ASSERT_EQ(std::system(("rm -rf " + Quote(cache + "/" + name)).c_str()), 0);
    }
  }
  if (!jobs.empty()) {
    const std::string list = cache + "/jobs.txt";
    {
      std::ofstream out(list);
      out << jobs;
    }
    const std::string command = Quote(python) + " " + Quote(TURN_AND_BLUR) + " < " + Quote(list) + " 2>&1";
    const std::string said = Shell(command, status);
    ASSERT_EQ(status, 0) << command << ": " << said;
    for (const std::string& dir : drawn) std::ofstream(dir + "/done") << "drawn\n";
  }

  // readerd-decode with every family on (the samples' command and the add-ons), a run a family.
  const std::string everyFamily = sampletest::Settings();
  ASSERT_FALSE(everyFamily.empty());
  const std::string more =
      "set \"read\":{\"upc_a_addon2\":true,\"upc_a_addon5\":true,\"ean13_addon2\":true,"
      "\"ean8_addon2\":true,\"ean8_addon5\":true,\"upc_e_addon2\":true,\"upc_e_addon5\":true}";
  std::map<std::string, std::vector<std::string>> labels;
  for (const Family& f : kFamilies) {
    std::string files;
    for (const Group& g : groups) {
      if (g.family != &f) continue;
      for (int i = 0; i < kSymbols; ++i)
        for (int b = 0; b < kBlurCount; ++b) {
          files += " " + PictureName(g, i, 0, b);
          for (const Band& band : kBands) files += " " + PictureName(g, i, band.angles[i % 4], b);
        }
    }
    const std::string output = Shell("cd " + Quote(cache) + " && " + std::string(READERD_DECODE) + " -c " +
                                       Quote(everyFamily) + " -c " + Quote(more) + files + " 2>/dev/null",
                                   status);
    // 1: some picture held no code. Anything else (a crash) is a fault of its own.
    ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1))
        << "readerd-decode ended with status " << status << " on " << f.name;
    for (auto& [picture, data] : tooltest::Labels(output)) labels[picture] = data;
  }

  // zxing-cpp's verdict on each picture: kept beside the drawings of a group once made.
  std::map<std::string, bool> peerRead;
  for (const Group& g : groups) {
    if (g.family->peer == kNone) continue;
    const std::string kept = cache + "/" + g.folder + "/zxing.txt";
    std::ifstream in(kept);
    std::string name;
    int verdict = 0;
    std::map<std::string, bool> verdicts;
    while (in >> name >> verdict) verdicts[name] = verdict != 0;
    bool changed = false;
    for (int i = 0; i < kSymbols; ++i)
      for (int b = 0; b < kBlurCount; ++b) {
        std::vector<double> angles{0};
        for (const Band& band : kBands) angles.push_back(band.angles[i % 4]);
        for (double angle : angles) {
          const std::string picture = PictureName(g, i, angle, b);
          if (verdicts.count(picture) == 0) {
            verdicts[picture] = Peer(*g.family, PeerRead(cache + "/" + picture, g.family->peer)) == g.symbols[i].peer;
            changed = true;
          }
          peerRead[picture] = verdicts[picture];
        }
      }
    if (changed) {
      std::ofstream out(kept);
      for (const auto& [picture, verdict] : verdicts) out << picture << " " << (verdict ? 1 : 0) << "\n";
    }
  }

  std::vector<std::string> errors;
  const std::map<std::string, Floors> floors = ReadFloors(OUTSIDE_FLOORS, errors);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  std::set<std::string> measured;
  std::ostringstream table, measuredFloors, aims;
  table << "Reads a cell of " << kSymbols << " symbols: ours/zxing-cpp's (zxing-cpp '-' where it reads none of\n"
        << "the family), !N: N wrong labels of ours. Square: the same symbols drawn square.\n";
  measuredFloors << kFloorsHeader;
  int above = 0;
  for (const Family& f : kFamilies) {
    table << "\n" << f.name << " (" << f.key << ")\n  px paper |   square: sharp   0.5   0.8 |";
    for (const Band& band : kBands) table << " " << band.name << " deg: sharp   0.5   0.8 |";
    table << "\n";
    Tally familySquare, familyTurned;
    for (const Group& g : groups) {
      if (g.family != &f) continue;
      const std::string key = FloorKey(f.key, g.pixels, g.paper);
      measured.insert(key);
      // [0]: square, [1 + band]: turned.
      Tally cells[1 + kBandCount][kBlurCount];
      for (int i = 0; i < kSymbols; ++i)
        for (int b = 0; b < kBlurCount; ++b)
          for (int c = 0; c <= kBandCount; ++c) {
            const double angle = c == 0 ? 0 : kBands[c - 1].angles[i % 4];
            const std::string picture = PictureName(g, i, angle, b);
            Tally& t = cells[c][b];
            ++t.symbols;
            bool read = false;
            const auto found = labels.find(picture);
            if (found != labels.end())
              for (const std::string& data : found->second) {
                if (!g.symbols[i].alone.empty() && data == g.symbols[i].alone) continue;
                if (data == g.symbols[i].expected) {
                  read = true;
                } else {
                  ++t.wrong;
                  ADD_FAILURE() << "wrong label: " << f.name << " at " << g.pixels << " px, paper " << g.paper
                                << ", turned " << angle << ", blur " << kBlurNames[b] << ": read \"" << data
                                << "\", drawn \"" << g.symbols[i].expected << "\" (" << cache << "/" << picture << ")";
                }
              }
            t.read += read;
            const auto peer = peerRead.find(picture);
            t.peer += peer != peerRead.end() && peer->second;
          }
      char row[64];
      std::snprintf(row, sizeof row, "  %2d %5d |           ", g.pixels, g.paper);
      table << row;
      char head[64];
      std::snprintf(head, sizeof head, "%-26s %2d %3d ", f.key, g.pixels, g.paper);
      measuredFloors << head;
      const auto floor = floors.find(key);
      if (floor == floors.end()) ADD_FAILURE() << "outside_floors.txt has no line " << key;
      for (int c = 0; c <= kBandCount; ++c) {
        if (c > 0) table << "            ";
        for (int b = 0; b < kBlurCount; ++b) {
          const Tally& t = cells[c][b];
          Tally& whole = c == 0 ? familySquare : familyTurned;
          whole.symbols += t.symbols;
          whole.read += t.read;
          whole.wrong += t.wrong;
          whole.peer += t.peer;
          char cell[32];
          if (f.peer == kNone)
            std::snprintf(cell, sizeof cell, "%d/-", t.read);
          else
            std::snprintf(cell, sizeof cell, "%d/%d", t.read, t.peer);
          std::string shown = cell;
          if (t.wrong > 0) shown += "!" + std::to_string(t.wrong);
          char padded[32];
          std::snprintf(padded, sizeof padded, " %5s", shown.c_str());
          table << padded;
          const int share = Percent(t.read, t.symbols);
          char shown3[8];
          std::snprintf(shown3, sizeof shown3, " %3d", share);
          measuredFloors << shown3;
          const char* where = c == 0 ? "square" : kBands[c - 1].name;
          if (floor != floors.end()) {
            const int least = c == 0 ? floor->second.square[b] : floor->second.turned[c - 1][b];
            EXPECT_GE(share, least) << f.name << " at " << g.pixels << " px, paper " << g.paper << ", " << where
                                    << (c == 0 ? "" : " degrees") << ", blur " << kBlurNames[b] << ": read "
                                    << t.read << " of " << t.symbols;
            above += share > least;
          }
          // The aims: at least 98 % where zxing-cpp reads every symbol, and no more than a point
          // below the same symbols square.
          if (c > 0) {
            const int square = Percent(cells[0][b].read, cells[0][b].symbols);
            if ((t.peer == t.symbols && share < 98) || share < square - 1)
              aims << "  " << f.key << " " << g.pixels << " px, paper " << g.paper << ", " << where
                   << " degrees, blur " << kBlurNames[b] << ": " << t.read << "/" << t.symbols << " (square "
                   << cells[0][b].read << ", zxing-cpp " << (f.peer == kNone ? "-" : std::to_string(t.peer)) << ")\n";
          }
        }
        table << " |";
      }
      table << "\n";
      measuredFloors << "\n";
    }
    char total[160];
    std::snprintf(total, sizeof total, "  all: square %d/%d, turned %d/%d (%d %%), wrong %d, zxing-cpp turned %s\n",
                  familySquare.read, familySquare.symbols, familyTurned.read, familyTurned.symbols,
                  Percent(familyTurned.read, familyTurned.symbols), familySquare.wrong + familyTurned.wrong,
                  f.peer == kNone ? "-" : (std::to_string(familyTurned.peer) + "/" + std::to_string(familyTurned.symbols)).c_str());
    table << total;
  }
  for (const auto& [key, f] : floors)
    if (measured.count(key) == 0) ADD_FAILURE() << "outside_floors.txt names a cell this check does not make: " << key;
  std::printf("%s\nCells short of the aims (98 %% where zxing-cpp reads all; no more than a point below square):\n%s",
              table.str().c_str(), aims.str().empty() ? "  none\n" : aims.str().c_str());
  std::printf("%d cells read above their floor\n", above);
  // The measured shares in the floors file's form, to raise the floors from.
  const std::string figures = root + "/measured_floors.txt";
  std::ofstream(figures) << measuredFloors.str();
  std::ofstream(root + "/table.txt") << table.str() << "\nCells short of the aims:\n" << aims.str();
  std::printf("measured shares in the floors' form: %s\n", figures.c_str());
}

// The helpers that say what a drawing must read as, on the worked examples of their rules.
TEST(OutsideDrawings, CheckCharactersOfTheDrawnData) {
  struct Case {
    const char* data;
    std::string (*rule)(const std::string&);
    const char* want;
  };
  const Case cases[] = {
      {"0950110153000", [](const std::string& d) { return std::string(1, Gs1Check(d)); }, "3"},
      {"590123412345", [](const std::string& d) { return std::string(1, Gs1Check(d)); }, "7"},
      {"9638507", [](const std::string& d) { return std::string(1, Gs1Check(d)); }, "4"},
      {"1234567890123", [](const std::string& d) { return std::string(1, Gs1Check(d)); }, "1"},
      {"123456", UpcEToUpcA, "01234500006"},
      {"123453", UpcEToUpcA, "01230000045"},
      {"123454", UpcEToUpcA, "01234000005"},
      {"123450", UpcEToUpcA, "01200000345"},
      {"123456", [](const std::string& d) { return std::string(1, Gs1Check(UpcEToUpcA(d))); }, "5"},
      {"12AB34", PlesseyCheck, "EB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.data), c.want) << c.data;
}

}  // namespace
}  // namespace outside_drawings_test
