/*
 * Turns arbitrary bytes into a grey frame of a MaxiCode symbol with its settings commands, and
 * packs a header and modules back into such bytes. The header is read first, the symbol is drawn
 * upright into a raster, and each frame pixel is then mapped back into that raster. Blur follows,
 * and noise comes last. The raster, the label mask and the blur's copy are static buffers reused
 * from call to call, so frames must be built one at a time.
 */
#include "maxicode_frame.h"

#include <algorithm>
#include <cmath>

#include "frame_builder.h"

namespace fuzz {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
// Symbol space, in modules, as printed: row r's hexagon centres at y = 1/sqrt3 + r sqrt3/2, column
// c's at x = c + 1/2 (odd rows half a module further right); the bullseye over row 16, column 14.5.
constexpr double kRowPitch = kSqrt3 / 2, kRow0 = 1 / kSqrt3;
// The extra half module holds the shifted odd rows: 30.5 wide, and 32 row pitches plus one
// hexagon's height, about 28.87, high.
constexpr double kSymbolWidth = kMaxiCols + 0.5, kSymbolHeight = (kMaxiRows - 1) * kRowPitch + 2 / kSqrt3;
constexpr double kBullX = 14.5, kBullY = kSymbolHeight / 2;
// Modules of plain paper round the symbol; beyond them the frame shows the darker or lighter
// ground.
constexpr double kQuiet = 3;
// The bullseye: a light centre 2/sqrt3 across, then five rings of equal width to 9 modules across.
constexpr double kCentre = 1 / kSqrt3, kRing = (9 - 2 / kSqrt3) / 10;

// The symbol as printed, drawn once an input into a raster of kRes cells a module: the frame's
// samples look it up (a sample costs a lookup, not a walk over nearby hexagons).
constexpr int kRes = 8;
// 30.5 x 8 + 2 = 246 cells; the two extra cover the fraction cut off by the cast and a little
// spread at the edge.
constexpr int kRasterWidth = static_cast<int>(kSymbolWidth * kRes) + 2;
constexpr int kRasterHeight = static_cast<int>(kSymbolHeight * kRes) + 2;

struct Raster {
  std::uint8_t cells[kRasterHeight][kRasterWidth];

  // Paints the cells whose centres lie in a shape, within the box (u0, v0) - (u1, v1).
  template <typename Inside>
  void Paint(double u0, double v0, double u1, double v1, Inside inside) {
    // Clamped to the raster, because the outermost hexagons can reach past it once spread widens
    // them.
    const int i0 = std::max(0, static_cast<int>(std::floor(u0 * kRes))), i1 = std::min(kRasterWidth - 1, static_cast<int>(u1 * kRes));
    const int j0 = std::max(0, static_cast<int>(std::floor(v0 * kRes))), j1 = std::min(kRasterHeight - 1, static_cast<int>(v1 * kRes));
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        // The shape answers 1 for dark, 0 for light and -1 to leave the cell as it is, so later
        // shapes can overpaint earlier ones or let them show.
        const int dark = inside((i + 0.5) / kRes, (j + 0.5) / kRes);
        if (dark >= 0) cells[j][i] = static_cast<std::uint8_t>(dark);
      }
    }
  }

  // Hexagons go first and the bullseye over them. The order matters for the mode that paints light
  // zones, which must cover hexagons already drawn.
  void Draw(const std::uint8_t* modules, std::size_t bits, double spread, int bullseye) {
    std::fill(&cells[0][0], &cells[0][0] + sizeof cells, std::uint8_t{0});
    // Half the width between flat sides. Neighbours' centres are one module apart, so at zero
    // spread a gap of 1 - 0.866 = 0.134 stays, and a spread of 5/64 or more closes it.
    const double apothem = kSqrt3 / 4 + spread;
    // Spread goes down to -32/64, where 0.433 - 0.5 is negative: the hexagons vanish and only the
    // bullseye is left.
    if (apothem > 0) {
      // Distance from centre to corner, 0.5 without spread, so the box given to Paint holds the
      // whole hexagon.
      const double reach = apothem * 2 / kSqrt3;
      for (int r = 0; r < kMaxiRows; ++r) {
        for (int c = 0; c < kMaxiCols; ++c) {
          const std::size_t bit = static_cast<std::size_t>(r) * kMaxiCols + static_cast<std::size_t>(c);
          // The range test must come first: modules is null when the input ends with its header,
          // and bits is then 0.
          if (bit >= bits || ((modules[bit / 8] >> (bit % 8)) & 1) == 0) continue;
          const double x = c + ((r & 1) != 0 ? 1.0 : 0.5), y = kRow0 + r * kRowPitch;
          Paint(x - reach, y - reach, x + reach, y + reach, [&](double u, double v) {
            const double dx = u - x, dy = v - y;  // pointy top: vertical flat sides
            // One test for each pair of parallel sides: the offset is projected on the normals at
            // 0, 60 and 120 degrees.
            return std::fabs(dx) <= apothem && std::fabs(0.5 * dx + 0.5 * kSqrt3 * dy) <= apothem &&
                           std::fabs(-0.5 * dx + 0.5 * kSqrt3 * dy) <= apothem
                       ? 1
                       : -1;
          });
        }
      }
    }
    if (bullseye == 1) return;
    // Without spread this is 0.577 + 5 x 0.785 = 4.5, half of the nine modules. Negative spread
    // thins the rings but does not shrink the painted disc.
    const double outer = kCentre + 5 * kRing + std::max(0.0, spread);
    const double width = bullseye == 3 ? kRing / 2 : kRing;
    Paint(kBullX - outer, kBullY - outer, kBullX + outer, kBullY + outer, [&](double u, double v) {
      const double d = std::hypot(u - kBullX, v - kBullY);
      if (d > outer) return -1;
      for (int k = 0; k < 3; ++k) {
        // The dark rings start at radii 0.577, 2.146 and 3.715; at full width the last ends at
        // 4.5.
        const double inner = kCentre + 2 * k * kRing;
        if (d >= inner - spread && d <= inner + width + spread) return 1;
      }
      return bullseye == 2 ? 0 : -1;  // light zones painted over the hexagons, or left as they are
    });
  }

  bool Dark(double u, double v) const {
    // Tested before the cast, which truncates toward zero: -0.1 would otherwise land in column 0.
    // Outside the raster all is light.
    if (!(u >= 0 && v >= 0)) return false;
    const int i = static_cast<int>(u * kRes), j = static_cast<int>(v * kRes);
    return i < kRasterWidth && j < kRasterHeight && cells[j][i] != 0;
  }
};

// Three-by-three box blur of the whole frame (the border rows and columns stay).
void Blur(std::vector<std::uint16_t>& f, int w, int h) {
  static std::vector<std::uint16_t> copy;
  // Sums must come from the unblurred samples, as f is overwritten while the loop runs.
  copy = f;
  for (int y = 1; y + 1 < h; ++y) {
    for (int x = 1; x + 1 < w; ++x) {
      std::uint32_t sum = 0;
      for (int j = -1; j <= 1; ++j) {
        const std::uint16_t* p = copy.data() + static_cast<std::size_t>(y + j) * w + x;
        sum += std::uint32_t{p[-1]} + p[0] + p[1];
      }
      f[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(sum / 9);
    }
  }
}

}  // namespace

MaxiHeader ReadMaxiHeader(const std::uint8_t* data, std::size_t size) {
  std::uint8_t b[kMaxiHeaderSize] = {};
  // Bytes a short input lacks stay zero, so even an empty one gives a valid header.
  std::copy(data, data + std::min(size, kMaxiHeaderSize), b);
  MaxiHeader h;
  h.width = 160 + b[0] % 97;
  h.height = 160 + b[1] % 97;
  h.module = (32 + b[2] % 65) / 16.0;
  h.angle = (b[3] | b[4] << 8) % 360;
  // Division truncates toward zero, so bytes -3 to 3 all mean no offset; the range is -32 to 31.
  h.dx = static_cast<std::int8_t>(b[5]) / 4;
  h.dy = static_cast<std::int8_t>(b[6]) / 4;
  h.tiltX = static_cast<std::int8_t>(b[7]);
  h.tiltY = static_cast<std::int8_t>(b[8]);
  h.ink = b[9] * 2;
  h.paper = 300 + b[10] * 2;
  h.blur = b[11] & 3;
  h.noise = (b[11] >> 2) & 31;
  h.inverted = (b[11] & 0x80) != 0;
  h.spread = static_cast<std::int8_t>(b[12]) / 4;
  h.bullseye = b[13] & 3;
  h.redundancy = (b[13] >> 2) & 3;
  h.polarity = (b[13] >> 4) & 3;
  h.lookOn = (b[13] & 0x40) != 0;
  // Needs both bits, so it implies lookOn; bit 7 alone changes nothing.
  h.everySymbology = (b[13] & 0xC0) == 0xC0;
  h.seed = static_cast<std::uint16_t>(b[14] | b[15] << 8);
  return h;
}

void BuildMaxiInput(const std::uint8_t* data, std::size_t size, MaxiInput& out) {
  const MaxiHeader h = ReadMaxiHeader(data, size);
  static Raster d;
  d.Draw(size > kMaxiHeaderSize ? data + kMaxiHeaderSize : nullptr, size > kMaxiHeaderSize ? (size - kMaxiHeaderSize) * 8 : 0,
         h.spread / 64.0, h.bullseye);
  out.width = h.width;
  out.height = h.height;
  const int ink = h.inverted ? h.paper : h.ink, paper = h.inverted ? h.ink : h.paper;
  // Two parts paper to one part ink: levels 800 and 120 give (1600 + 120) / 3 = 573.
  const int ground = (2 * paper + ink) / 3;
  out.frame.assign(static_cast<std::size_t>(h.width) * h.height, static_cast<std::uint16_t>(ground));
  static std::vector<std::uint8_t> label;  // pixels on the label or near it: noise goes there
  label.assign(out.frame.size(), 0);

  // Each sample is taken back into symbol space: turned back, scaled, then the tilt's division.
  const double a = h.angle * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  const double cx = h.width / 2.0 + h.dx, cy = h.height / 2.0 + h.dy;
  const double tx = h.tiltX / 4096.0, ty = h.tiltY / 4096.0;
  const auto place = [&](double px, double py, double& u, double& v) {
    const double u0 = (px * c + py * s) / h.module, v0 = (-px * s + py * c) / h.module;
    // The floor keeps the divisor from reaching zero or changing sign. With tiltX -128, u0 = 24
    // gives 1 - 0.75 = 0.25, and it is held there further out.
    const double w = std::max(0.25, 1 + tx * u0 + ty * v0);
    // Adding half the size puts the symbol's middle, u = 15.25, at the frame offset; the bullseye
    // at 14.5 lies slightly to the left.
    u = u0 / w + kSymbolWidth / 2;
    v = v0 / w + kSymbolHeight / 2;
  };
  for (int y = 0; y < h.height; ++y) {
    for (int x = 0; x < h.width; ++x) {
      double u, v;
      place(x + 0.5 - cx, y + 0.5 - cy, u, v);
      if (u < -kQuiet - 2 || v < -kQuiet - 2 || u > kSymbolWidth + kQuiet + 2 || v > kSymbolHeight + kQuiet + 2) continue;
      const std::size_t at = static_cast<std::size_t>(y) * h.width + x;
      label[at] = 1;
      // The band from 3 to 5 modules out keeps the ground level but is already marked, so it gets
      // noise.
      if (u < -kQuiet || v < -kQuiet || u > kSymbolWidth + kQuiet || v > kSymbolHeight + kQuiet) continue;
      // Four samples a pixel: edges come out grey, as a lens gives them.
      int dark = 0;
      for (int k = 0; k < 4; ++k) {
        place(x + 0.25 + 0.5 * (k & 1) - cx, y + 0.25 + 0.5 * (k >> 1) - cy, u, v);
        dark += d.Dark(u, v) ? 1 : 0;
      }
      // Mixes in quarter steps: one dark sample of four with ink 120 and paper 800 gives 630.
      out.frame[at] = static_cast<std::uint16_t>((dark * ink + (4 - dark) * paper) / 4);
    }
  }
  // Runs before the noise, which would otherwise be averaged away.
  for (int i = 0; i < h.blur; ++i) Blur(out.frame, h.width, h.height);
  if (h.noise != 0) {
    const std::uint32_t seed = 0x9E3779B9u ^ h.seed;
    const std::uint32_t span = 2u * static_cast<std::uint32_t>(h.noise) + 1;
    for (int y = 0; y < h.height; ++y) {
      for (int x = 0; x < h.width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * h.width + x;
        if (label[at] == 0) continue;
        // Scales a 16-bit draw to 0 to 2n, then shifts it to -n to n: for noise 6 the span is 13,
        // so 65535 gives 12 - 6 = 6.
        const int level = out.frame[at] + static_cast<int>(((NoiseAt(seed, x, y) >> 16) * span) >> 16) - h.noise;
        // Without the lower bound, ink 0 with noise -6 would wrap to a very bright sample.
        out.frame[at] = static_cast<std::uint16_t>(std::min(1023, std::max(0, level)));
      }
    }
  }

  // Four entries for a two-bit index, so no header value reads past the end.
  static const char* const kPolarity[] = {"POSITIVE", "NEGATIVE", "ALTERNATELY", "POSITIVE"};
  out.settings = "\x1bset \"detail_of_decoder\":{\"redundancy\":" + std::to_string(h.redundancy) +
                 "}\r\x1bset \"readable_medium\":{\"positive_and_negative_codes\":{\"decode_image\":{"
                 "\"nega_posi_of_image\":\"" + kPolarity[h.polarity] + "\"}}}\r";
  out.everySymbology = h.everySymbology;
  out.lookOn = h.lookOn;
}

// The inverse of ReadMaxiHeader for values in its ranges; others are wrapped or clamped rather
// than refused.
std::string EncodeMaxi(const MaxiHeader& h, const std::vector<std::uint8_t>& modules) {
  std::string bytes(kMaxiHeaderSize, '\0');
  bytes[0] = static_cast<char>((h.width - 160) % 97);
  bytes[1] = static_cast<char>((h.height - 160) % 97);
  // Rounded to sixteenths: module 4 stores 64 - 32 = 32. A module over 6 wraps, 6.0625 coming back
  // as 2.
  bytes[2] = static_cast<char>(std::max(0, static_cast<int>(h.module * 16 + 0.5) - 32) % 65);
  bytes[3] = static_cast<char>(h.angle & 0xFF);
  bytes[4] = static_cast<char>((h.angle >> 8) & 0xFF);
  // Must lie in -32 to 31: an offset of 32 becomes 128, which wraps and reads back as -32. The
  // spread below has the same limit.
  bytes[5] = static_cast<char>(static_cast<std::int8_t>(h.dx * 4));
  bytes[6] = static_cast<char>(static_cast<std::int8_t>(h.dy * 4));
  bytes[7] = static_cast<char>(static_cast<std::int8_t>(h.tiltX));
  bytes[8] = static_cast<char>(static_cast<std::int8_t>(h.tiltY));
  bytes[9] = static_cast<char>(std::min(255, h.ink / 2));
  bytes[10] = static_cast<char>(std::min(255, std::max(0, (h.paper - 300) / 2)));
  bytes[11] = static_cast<char>((h.blur & 3) | (std::min(31, h.noise) << 2) | (h.inverted ? 0x80 : 0));
  bytes[12] = static_cast<char>(static_cast<std::int8_t>(h.spread * 4));
  bytes[13] = static_cast<char>((h.bullseye & 3) | (h.redundancy & 3) << 2 | (h.polarity & 3) << 4 |
                                (h.lookOn ? 0x40 : 0) | (h.everySymbology ? 0xC0 : 0));
  bytes[14] = static_cast<char>(h.seed & 0xFF);
  bytes[15] = static_cast<char>(h.seed >> 8);
  std::string grid((kMaxiRows * kMaxiCols + 7) / 8, '\0');
  // 990 modules fill 124 bytes with two bits spare. A shorter list leaves paper, and a longer one
  // is cut.
  for (std::size_t i = 0; i < modules.size() && i < grid.size() * 8; ++i) {
    if (modules[i] != 0) grid[i / 8] = static_cast<char>(grid[i / 8] | (1 << (i % 8)));
  }
  return bytes + grid;
}

}  // namespace fuzz
