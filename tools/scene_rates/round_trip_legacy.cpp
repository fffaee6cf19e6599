// Round trips of MaxiCode (modes 2-6, the carrier message of modes 2 and 3) and Han Xin Code
// (numeric, text, byte, the two regions, two- and four-byte GB 18030): random data that changes
// code set or mode often; the label must be the data encoded.
#include <iconv.h>
#include <zint.h>

#include <string>

#include "rates.h"
#include "round_trip_2d.h"

namespace rates {
namespace {

using rt2d::Draw;

constexpr int kSamples = 4000;
const int kEcis[] = {3, 7, 26, 899, 1000};

// Modes 2 and 3 carry the postal code, country and service class first, each ended by GS (after
// the message header when the data starts with one); modes 4-6 carry data only.
Sample Maxi(int i, double size) {
  auto g = rt2d::Generator(i, size);
  rt2d::Palette p;
  p.controls = p.high = true;
  p.longestBytes = 8;
  Sample s;
  testkit::SceneOptions& o = s.options;
  o.symbology = BARCODE_MAXICODE;
  o.module = size;
  o.quiet_zone = 4;
  o.input_mode = DATA_MODE;
  const int mode = 2 + i % 5;
  o.option_1 = mode;
  std::string header;
  std::string postal, country, service;
  if (mode <= 3) {
    for (int n = Draw(g, mode == 2 ? 1 : 1, mode == 2 ? 9 : 6); n > 0; --n)
      postal += static_cast<char>(mode == 2 || Draw(g, 0, 1) ? '0' + Draw(g, 0, 9) : 'A' + Draw(g, 0, 25));
    country = std::to_string(Draw(g, 100, 999));
    service = std::to_string(Draw(g, 100, 999));
    o.primary = postal + country + service;
    if (Draw(g, 0, 2) == 0) header = std::string("[)>\x1E" "01\x1D") + static_cast<char>('0' + Draw(g, 0, 9)) +
                                     static_cast<char>('0' + Draw(g, 0, 9));
    if (mode == 3) postal.resize(6, ' ');
  } else if (mode == 4 && i % 3 == 0) {
    o.eci = kEcis[Draw(g, 0, sizeof kEcis / sizeof kEcis[0] - 1)];
  }
  o.data = header + rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, 140)), p);
  if (!rt2d::Fit(o, 40) || o.data.size() < header.size()) {
    header.clear();
    o.data = "0";
  }
  if (mode <= 3) {
    s.expected = header + postal + '\x1D' + country + '\x1D' + service + '\x1D' + o.data.substr(header.size());
  } else {
    s.expected = o.data;
  }
  return s;
}

const Register maxicode{[] {
  Family f;
  f.name = "rt_maxicode";
  f.settings = "\"read\":{\"maxi_code\":true}";
  f.sizes = {3, 3.5};
  f.samples = kSamples;
  f.make = Maxi;
  return f;
}()};

// Text from one character set into another (empty when a byte names no character).
std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  char* at = &out[0];
  std::size_t left = text.size(), room = out.size();
  const bool ok = iconv(cd, &in, &left, &at, &room) != static_cast<std::size_t>(-1) && left == 0;
  iconv_close(cd);
  if (!ok) return {};
  out.resize(out.size() - room);
  return out;
}

std::string Utf8(const std::string& gb) { return Convert("UTF-8", "GB18030", gb); }

// GB 18030 characters: GB 2312 from both regions and its symbol rows, two-byte characters beyond
// it, and four-byte characters of the basic and the supplementary planes.
std::string Hanzi(std::mt19937& g) {
  std::string s;
  for (int n = Draw(g, 1, 8); n > 0; --n) {
    switch (Draw(g, 0, 5)) {
      case 0: s += static_cast<char>(Draw(g, 0xB0, 0xD6)); s += static_cast<char>(Draw(g, 0xA1, 0xFE)); break;
      case 1: s += static_cast<char>(Draw(g, 0xD8, 0xF7)); s += static_cast<char>(Draw(g, 0xA1, 0xFE)); break;
      case 2:
        s += static_cast<char>(Draw(g, 0, 1) ? 0xA1 : 0xA3);
        s += static_cast<char>(Draw(g, 0xA1, 0xFE));
        break;
      case 3: {
        s += static_cast<char>(Draw(g, 0x81, 0xA0));
        const int second = Draw(g, 0x40, 0xFD);
        s += static_cast<char>(second == 0x7F ? 0xFE : second);
        break;
      }
      case 4:
        s += static_cast<char>(0x81);
        s += static_cast<char>(Draw(g, 0x30, 0x35));
        s += static_cast<char>(Draw(g, 0x81, 0xFE));
        s += static_cast<char>(Draw(g, 0x30, 0x39));
        break;
      case 5:
        s += static_cast<char>(Draw(g, 0x90, 0x93));
        s += static_cast<char>(Draw(g, 0x30, 0x39));
        s += static_cast<char>(Draw(g, 0x81, 0xFE));
        s += static_cast<char>(Draw(g, 0x30, 0x39));
        break;
    }
  }
  return s;
}

// By the index: bytes of every value, text with GB 18030 characters (zint takes UTF-8 and writes
// GB 18030, which the label carries), bytes under an ECI, and bytes with GB 18030 characters that
// zint packs into the double- and four-byte modes.
Sample HanXin(int i, double size) {
  auto g = rt2d::Generator(i, size);
  rt2d::Palette p;
  p.controls = p.high = true;
  p.longestDigits = 30;
  Sample s;
  testkit::SceneOptions& o = s.options;
  o.symbology = BARCODE_HANXIN;
  o.module = size;
  o.quiet_zone = 4;
  o.option_1 = 1 + i / 4 % 4;
  o.input_mode = DATA_MODE;
  const int kind = i % 4;
  if (kind == 2) o.eci = kEcis[Draw(g, 0, sizeof kEcis / sizeof kEcis[0] - 1)];
  if (kind == 1 || kind == 3) {
    // Text and characters in turns; the whole is kept only where iconv takes every piece.
    p.controls = p.high = kind == 3;
    std::string gb;
    const int length = Draw(g, 1, 120);
    while (static_cast<int>(gb.size()) < length) {
      std::string piece = Draw(g, 0, 1) ? Hanzi(g) : rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, 20)), p);
      if (kind == 1 && Utf8(piece).empty()) continue;
      gb += piece;
    }
    if (kind == 1) {
      o.input_mode = UNICODE_MODE;
      o.data = Utf8(gb);
    } else {
      o.option_3 = ZINT_FULL_MULTIBYTE;
      o.data = gb;
    }
  } else {
    o.data = rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, 160)), p);
  }
  if (!rt2d::Fit(o, 130)) {
    o.input_mode = DATA_MODE;
    o.data = "0";
  }
  // zint writes UTF-8 input as GB 18030: what the symbol holds.
  s.expected = o.input_mode == UNICODE_MODE ? Convert("GB18030", "UTF-8", o.data) : o.data;
  return s;
}

const Register hanxin{[] {
  Family f;
  f.name = "rt_hanxin";
  f.settings = "\"read\":{\"chinese_sensible_code\":true}";
  f.sizes = {2.5, 3};
  f.samples = kSamples;
  f.make = HanXin;
  return f;
}()};

}  // namespace
}  // namespace rates
