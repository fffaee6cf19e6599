// The document readers on built frames: travel-document zones of two or three lines, payment-slip
// bands, ISBN and classification lines, product keys and the common lines, their lines laid
// anywhere over a frame of at most 320 x 120. Nothing may be read outside the frame or a table, and
// a label read is never longer than its capacity nor empty.
// Header: width, height, reader, switches (JSON, Gaussian, hyphen), the first line's start and end
// (two signed bytes each, scaled by 2), the line pitch, the segment count, then the pixels (10-bit
// from two bytes each, the pattern repeated when short).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/decoded_label.h"
#include "fuzz_support.h"
#include "ocr/common_line_reader.h"
#include "ocr/isbn_reader.h"
#include "ocr/passport_reader.h"
#include "ocr/shuno_daiko_reader.h"
#include "ocr/product_key_reader.h"
#include "ocr/string_reader.h"

namespace {

using namespace DEC2DZarn;

// The document readers with the settings and working memory they share, built once and used for
// every input. Several settings are made from the addresses of on, json, any and font, and the
// entry point later writes json and font in place without rebuilding a reader, so the object has
// to stay where it is.
struct World {
  std::uint8_t on = 1, json = 0;
  FixedLengthNode any{0, {}, 0, 200};
  std::int32_t font = 0;
  OcrSettings ocr{};
  OcrG2SlotSettings slots{};
  std::vector<unsigned char> area = std::vector<unsigned char>(300000);
  // Declared after area because members are initialised in declaration order and this one needs
  // area's storage. The size given here must match the vector's.
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 300000});
  char isbnTables[ISBNLineReader::kTableBytes];
  TravelDocumentSettings travel;
  IsbnSettings isbn;
  PaymentSlipSettings payment;
  CommonLineSettings common;
  FontList* fonts;
  StringReader* strings;
  PassPortZoneReader* passport;
  ISBNLineReader* isbnReader;
  ShunoDaikoReader* paymentReader;
  ProductKeyLineReader* productKey;
  CommonLineTextReader* commonLine;
  World() {
    const SettingRef yes = SettingRef::Constant(&on);
    travel = TravelDocumentSettings{yes, SettingRef::Constant(&json), yes, yes, yes, yes};
    isbn = IsbnSettings{yes, yes};
    payment = PaymentSlipSettings{yes, SettingRef::Constant(&json)};
    common = CommonLineSettings{yes, yes, yes, yes, SettingRef::Constant(&any), SettingRef::Constant(&font), SettingRef()};
    // Set before the font list and the string reader are built from ocr; everything else in ocr
    // and slots keeps its default.
    ocr.insertingSpace = yes;
    // Construction order matters: the string reader takes the font list, and each document reader
    // takes the string reader.
    fonts = new FontList(ocr, slots);
    strings = new StringReader(scratch, ocr, slots, *fonts);
    passport = new PassPortZoneReader(scratch, *strings, travel);
    isbnReader = new ISBNLineReader(*strings, isbn, isbnTables);
    paymentReader = new ShunoDaikoReader(scratch, *strings, payment);
    productKey = new ProductKeyLineReader(scratch, *strings, true);
    commonLine = new CommonLineTextReader(scratch, *strings, common);
    // Checks the readers that were given the scratch area. The ISBN reader is not among them, as
    // its tables lie in isbnTables.
    FUZZ_CHECK(strings->Ready() && passport->Ready() && paymentReader->Ready() && productKey->Ready() &&
                   commonLine->Ready(),
               "a reader found no room in the scratch area");
  }
};

// Looks at the label only when the reader reported a read; after a failed read its contents do not
// matter.
void CheckLabel(bool read, const DecodedLabel& label) {
  if (read) {
    FUZZ_CHECK(label.DataLength() >= 1 && label.DataLength() <= DecodedLabel::kDataCapacity,
               "a label read empty or past its capacity");
  }
}

}  // namespace

// Turns a 14-byte header into settings and up to five lines of character centres, fills a frame
// from the remaining bytes, and hands both to the one reader the header picks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  World& w = *world;
  // The header takes 14 bytes and the pixel pattern needs at least two more; with fewer, the
  // modulus left - 1 further down could be zero.
  if (size < 16) return 0;
  const std::uint8_t* p = data;
  // A byte reaches 255 at most, so the width runs from 17 to 272 and the height from 17 to 120.
  const unsigned width = 17 + p[0] % 304, height = 17 + p[1] % 104;
  const unsigned reader = p[2] % 9;
  w.json = p[3] & 1u;
  const bool gaussian = (p[3] & 2u) != 0, hyphen = (p[3] & 4u) != 0;
  // The top five bits of the switches byte, so 0 to 31.
  w.font = (p[3] >> 3) % 41;
  // Gives -196 to 314, and x is doubled once more below, so lines can lie far outside the frame. A
  // byte of 10 becomes x = 160 or y = 80.
  auto coordinate = [](std::uint8_t v) { return static_cast<int>(static_cast<std::int8_t>(v)) * 2 + 60; };
  const Point start{coordinate(p[4]) * 2, coordinate(p[5])}, end{coordinate(p[6]) * 2, coordinate(p[7])};
  // Runs from -32 to 31. A negative pitch stacks the lines upwards, and bytes from -3 to 3 give 0,
  // which lays all lines on top of each other.
  const int pitch = static_cast<int>(static_cast<std::int8_t>(p[8])) / 4;
  // Characters per line, one row per reader and one column per line; the fourth and fifth lines
  // reuse the third column. A 0 means the count comes from the header, 1 to 50.
  static const unsigned kCounts[9][3] = {{44, 44, 0}, {36, 36, 0}, {30, 30, 30}, {39, 44, 0}, {5, 3, 9},
                                         {5, 5, 5},   {12, 0, 0},  {4, 4, 4},   {6, 5, 4}};
  const unsigned segments = 1 + p[9] % 5;
  // Up to five lines: the zone's lines one pitch apart, or a line's segments side by side.
  StringLine lines[5]{};
  std::vector<Point> centres[5];
  std::vector<char> flags[5];
  for (unsigned l = 0; l < 5; ++l) {
    unsigned count = kCounts[reader][l < 3 ? l : 2];
    if (count == 0) count = 1 + p[10 + (l & 3)] % 50;
    centres[l].resize(count);
    flags[l].assign(count, 0);
    const Point a{start.x, start.y + pitch * static_cast<int>(l)}, b{end.x, end.y + pitch * static_cast<int>(l)};
    for (unsigned i = 0; i < count; ++i) {
      // Centres are spread evenly with the first on a and the last on b: five centres from x = 0
      // to 100 fall on 0, 25, 50, 75 and 100. A single centre uses a divisor of 1 and sits on a.
      const int t = static_cast<int>(i), n = count > 1 ? static_cast<int>(count - 1) : 1;
      centres[l][i] = Point{a.x + (b.x - a.x) * t / n, a.y + (b.y - a.y) * t / n};
    }
    StringLine& line = lines[l];
    line.start = a;
    line.end = b;
    // The line only borrows the centre and flag arrays, so the vectors must not be resized after
    // this and must outlive the reader calls.
    line.centres = centres[l].data();
    line.centreCount = count;
    line.characterCount = count;
    line.blockFlags = reinterpret_cast<const bool*>(flags[l].data());
    line.blockFlagCount = count;
    // These two bits share their byte with the segment count, so changing the byte can alter all
    // three.
    line.startTouchesLarge = (p[9] & 64) != 0;
    line.endTouchesLarge = (p[9] & 128) != 0;
  }
  const std::uint8_t* pixels = data + 14;
  const std::size_t left = size - 14;
  std::vector<std::uint16_t> frame(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // k is at most left - 2, which keeps k + 1 inside the input. With an even left the repeat
    // shifts by one byte: for left = 6, k goes 0, 2, 4, 1, 3.
    const std::size_t k = (2 * i) % (left - 1);
    frame[i] = static_cast<std::uint16_t>(((pixels[k] << 8) | pixels[k + 1]) & 1023u);
  }
  GrayImage image{width, height, width, frame.data(), nullptr};
  auto stack = StackInterface<StringLine>::Over(lines, 5);
  // segments is 1 to 5, never more than the stack's capacity.
  for (unsigned i = 0; i < segments; ++i) stack.Push(lines[i]);
  // The common line readers get at most three of the lines.
  const VirtualArray<const StringLine> some{lines, segments < 3 ? segments : 3};

  static DecodedLabel label;
  switch (reader) {
    case 0:
    // Both two-line layouts share this call; the character count, 44 or 36, tells them apart.
    case 1: CheckLabel(w.passport->Start(image, lines[0], lines[1], lines[0].characterCount, gaussian, label), label); break;
    case 2:
      CheckLabel(w.passport->Start(image, lines[0], lines[1], lines[2], 30, gaussian, label), label);
      break;
    case 3: CheckLabel(w.paymentReader->Start(image, lines[0], lines[1], gaussian, label), label); break;
    case 4:
      // Both ISBN entry points run on the same stack and label, one after the other, so each label
      // is checked before the next call.
      CheckLabel(w.isbnReader->Start(image, stack, gaussian, label), label);
      CheckLabel(w.isbnReader->StartForJPN(image, stack, gaussian, label), label);
      break;
    case 5: CheckLabel(w.productKey->Start(image, stack, hyphen, gaussian, label), label); break;
    case 6:
      CheckLabel(w.commonLine->StartForJapaneseDrivingLicense(image, lines[0], gaussian, label), label);
      CheckLabel(w.commonLine->Start(image, some, gaussian, label), label);
      break;
    case 7:
      CheckLabel(w.commonLine->StartForJapanesePrivateNumber(image, lines[0], lines[1], lines[2], gaussian, label), label);
      break;
    default: CheckLabel(w.commonLine->StartForJapaneseStreetAddressCode(image, some, gaussian, label), label); break;
  }
  return 0;
}
