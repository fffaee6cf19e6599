/*
 * Checks that PNG, JPEG and PGM files load as frames of 10-bit grey, and that whatever cannot be
 * read is refused. The helpers write input files with libpng, libjpeg or raw bytes, so the
 * expected pixels follow from known samples and not from the loader's own writers. A test builds
 * samples, writes them under a temporary path, loads the path into a Frame, compares size and
 * pixels, then removes the file. Further tests run one reader over a series of files, send frames
 * through the project's writers and back, and walk a folder of images named by an environment
 * variable.
 */
#include "support/image_io.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagefile/load_frame.h"

namespace image_io_test {

namespace {

using imagefile::Frame;
using imagefile::LoadImageFile;

// The process id keeps test processes that run side by side off each other's files. Within one
// process the same name gives the same path, so a test that reuses a name must be done with the
// earlier file.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "image_io_" + std::to_string(getpid()) + "_" + name;
}

// The stream is a temporary that closes at the end of the statement, so the bytes have left its
// buffer before the caller loads the path. An existing file is replaced, and a failed write is not
// reported here.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG written with libpng itself; `format` is a png_image format, samples as libpng takes them.
bool WritePngWithLibpng(const std::string& path, int width, int height, png_uint_32 format, const void* samples) {
  png_image img;
  // libpng wants the whole control structure zeroed and its version set before the call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = width;
  img.height = height;
  img.format = format;
  // The first 0 keeps linear samples at 16 bits instead of converting them to 8; the second says
  // that rows are packed without padding.
  return png_image_write_to_file(&img, path.c_str(), 0, samples, 0, nullptr) != 0;
}

// Takes width * height samples, row after row from the top. Quality 100 keeps the coding loss
// small enough for the narrow tolerances of the tests.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey,
               bool progressive = false) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first. Quality and progression
  // come afterwards, since this call would overwrite them.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row.
  while (c.next_scanline < c.image_height) {
    // libjpeg's row type is not const, although the compressor only reads the samples.
    JSAMPROW row = const_cast<JSAMPLE*>(&grey[c.next_scanline * width]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // jpeg_finish_compress has handed its last bytes to the stream by now; closing it flushes them,
  // so a failed flush shows up in this result.
  return std::fclose(f) == 0;
}

// A CMYK JPEG of inks (four per pixel, 0 = none, 255 = full), stored as `space` (JCS_CMYK or
// JCS_YCCK). With an Adobe marker the samples are stored inverted, as Adobe's programs write them;
// without one (plain CMYK only) as they are.
bool WriteCmykJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& inks,
                   J_COLOR_SPACE space, bool adobe) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  // This must follow jpeg_set_defaults, which picks a colour space itself, and precede the next
  // line: for CMYK and YCCK it turns the Adobe marker on, so the caller's choice has to be set
  // after it.
  jpeg_set_colorspace(&c, space);
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
  while (c.next_scanline < c.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // row.size() is four samples per pixel times the width, so it also serves as the stride of
      // one line of inks.
      const std::uint8_t ink = inks[c.next_scanline * row.size() + i];
      row[i] = static_cast<JSAMPLE>(adobe ? 255 - ink : ink);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// Writes one set of ink patches in three storage forms and expects the same grey from each, so the
// loader has to tell inverted samples from plain ones. Half black shows the sum: K = 128 leaves
// 255 - 128 = 127 in R, G and B, and 127 * 4 = 508.
TEST(LoadImageFile, CmykJpegsReadAsTheGreyOfTheirInks) {
  // Flat 16 x 16 patches of inks side by side, and the grey their colour on white paper has
  // (Rec. 601 weights on R = (255 - C)(255 - K) / 255 and so on), in 10 bits.
  struct Patch {
    std::uint8_t c, m, y, k;
    int grey;
  } const patches[] = {
      {0, 0, 0, 0, 1020},       // paper
      {0, 0, 0, 255, 0},        // black
      {0, 0, 0, 128, 508},      // half black: 127
      {255, 0, 0, 0, 716},      // cyan: G + B = 0.701 * 255 = 179
      {0, 255, 0, 0, 420},      // magenta: R + B = 0.413 * 255 = 105
      {0, 0, 255, 0, 904},      // yellow: R + G = 0.886 * 255 = 226
      {255, 255, 255, 0, 0},    // rich black
      {0, 0, 255, 128, 452},    // yellow on half black: 0.886 * 127 = 113
  };
  // Eight patches of 16 pixels make a picture 128 wide. 16 x 16 is also the block that YCCK's
  // halved colour channels share, so no such block mixes two patches.
  const int n = static_cast<int>(sizeof patches / sizeof patches[0]), width = 16 * n, height = 16;
  std::vector<std::uint8_t> inks(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Column 35, for example, falls in patch 35 / 16 = 2.
      const Patch& p = patches[x / 16];
      std::uint8_t* at = &inks[(static_cast<std::size_t>(y) * width + x) * 4];
      at[0] = p.c;
      at[1] = p.m;
      at[2] = p.y;
      at[3] = p.k;
    }
  }
  struct Row {
    const char* name;
    J_COLOR_SPACE space;
    bool adobe;
  } const rows[] = {
      {"CMYK with an Adobe marker (inverted)", JCS_CMYK, true},
      {"CMYK without a marker", JCS_CMYK, false},
      {"YCCK (Adobe, inverted)", JCS_YCCK, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = TempPath("cmyk.jpg");
    ASSERT_TRUE(WriteCmykJpeg(path, width, height, inks, row.space, row.adobe));
    Frame f;
    ASSERT_TRUE(LoadImageFile(path, f));
    std::remove(path.c_str());
    ASSERT_EQ(width, f.width);
    ASSERT_EQ(height, f.height);
    // Samples the centre of each patch, away from edges where colour upsampling may blend
    // neighbours. The tolerance of 8 is two steps of an 8-bit sample.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(patches[i].grey, f.At(16 * i + 8, 8), 8) << "patch " << i;
  }
}

// One reader and one frame serve the whole series, so anything left over from an earlier picture
// would show as a difference from a fresh load of the same file.
TEST(PictureReader, ReadsPictureAfterPictureAsLoadImageFileDoes) {
  // Sizes up and down, every format, a picture beyond the kept size and refused files between:
  // each picture comes out as a reader of its own gives it, and a refusal leaves the frame.
  std::vector<std::string> paths;
  auto grey = [](int w, int h, int seed) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(w) * h);
    // The seed shifts the pattern so the pictures differ: seed 1 starts 11, 48 and seed 2 starts
    // 22, 59.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>((i * 37 + seed * 11) % 256);
    return v;
  };
  const std::string big = TempPath("seq_big.png"), small = TempPath("seq_small.png"), jpg = TempPath("seq.jpg"),
                    pgm = TempPath("seq.pgm"), huge = TempPath("seq_huge.pgm"), broken = TempPath("seq_broken.pgm");
  ASSERT_TRUE(WritePngWithLibpng(big, 640, 480, PNG_FORMAT_GRAY, grey(640, 480, 1).data()));
  ASSERT_TRUE(WritePngWithLibpng(small, 33, 7, PNG_FORMAT_GRAY, grey(33, 7, 2).data()));
  ASSERT_TRUE(WriteJpeg(jpg, 100, 60, grey(100, 60, 3), true));
  const std::vector<std::uint8_t> p = grey(50, 40, 4);
  WriteBytes(pgm, "P5 50 40 255\n" + std::string(p.begin(), p.end()));
  const std::vector<std::uint8_t> h = grey(4100, 3, 5);
  WriteBytes(huge, "P5 4100 3 255\n" + std::string(h.begin(), h.end()));
  // The header promises 640 * 480 = 307200 samples and only 1000 follow, so the failure comes
  // after the size has been read.
  WriteBytes(broken, "P5 640 480 255\n" + std::string(1000, 'x'));
  // Each broken file follows a good picture of another size, so a frame resized before the samples
  // were complete would be noticed. The large picture also returns after smaller ones, which
  // covers growing again.
  const std::string order[] = {big, small, broken, jpg, huge, big, pgm, broken, small, big};
  imagefile::PictureReader reader;
  Frame f;
  Frame last;
  for (const std::string& path : order) {
    SCOPED_TRACE(path);
    // The reference is loaded into a new frame on each turn, independent of the shared reader.
    Frame alone;
    const bool ok = LoadImageFile(path, alone);
    EXPECT_EQ(ok, reader.Load(path, f));
    if (!ok) {
      // last holds the most recent good picture, and a refused file must leave the shared frame
      // equal to it.
      EXPECT_EQ(last.width, f.width);
      EXPECT_EQ(last.pixels, f.pixels);
      continue;
    }
    EXPECT_EQ(alone.width, f.width);
    EXPECT_EQ(alone.height, f.height);
    EXPECT_EQ(alone.pixels, f.pixels);
    last = f;
  }
  for (const std::string& path : {big, small, jpg, pgm, huge, broken}) std::remove(path.c_str());
}

// Pins the exact scaling. An 8-bit sample is multiplied by 4, so 255 gives 1020 and not 1023; a
// 16-bit sample loses its low 6 bits, so 63 gives 0, 64 gives 1 and 40000 gives 625.
TEST(LoadImageFile, ConvertsEachFormatToTenBitGrey) {
  const std::vector<std::uint8_t> grey8 = {0, 1, 2, 127, 128, 200, 254, 255};  // 4 x 2
  const std::vector<std::uint16_t> grey16 = {0, 63, 64, 65535, 32768, 1000, 40000, 65472};
  // Pure red, green, blue, white, black, grey 100: Rec. 601 weights on the stored values.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 100, 100, 100};
  // Pairs of grey and alpha. The expected values are grey times 4 whatever the alpha, so even the
  // fully transparent first pixel reads as 40.
  const std::vector<std::uint8_t> grey_alpha = {10, 0, 20, 255, 30, 128, 40, 7};

  const std::string png8 = TempPath("grey8.png"), png16 = TempPath("grey16.png"), pngrgb = TempPath("rgb.png"),
                    pngga = TempPath("ga.png"), jpg = TempPath("flat.jpg"), pgm8 = TempPath("p8.pgm"),
                    pgm12 = TempPath("p12.pgm");
  ASSERT_TRUE(WritePngWithLibpng(png8, 4, 2, PNG_FORMAT_GRAY, grey8.data()));
  // This format makes libpng store 16-bit samples. The expected values are the stored samples
  // shifted down, with no gamma applied.
  ASSERT_TRUE(WritePngWithLibpng(png16, 4, 2, PNG_FORMAT_LINEAR_Y, grey16.data()));
  ASSERT_TRUE(WritePngWithLibpng(pngrgb, 6, 1, PNG_FORMAT_RGB, rgb.data()));
  ASSERT_TRUE(WritePngWithLibpng(pngga, 4, 1, PNG_FORMAT_GA, grey_alpha.data()));
  ASSERT_TRUE(WriteJpeg(jpg, 16, 8, std::vector<std::uint8_t>(16 * 8, 100)));
  // The samples are appended as single characters because a zero byte inside a literal would end
  // the string early. The comment line in the header has to be skipped.
  WriteBytes(pgm8, std::string("P5\n# a comment\n3 1\n255\n") + '\x00' + '\x7f' + '\xff');
  // A maxval above 255 means two bytes per sample, high byte first: 0x0FFF is 4095 and gives 1023,
  // 0x0800 is 2048 and gives 512.
  WriteBytes(pgm12, std::string("P5 2 1 4095 ") + '\x0f' + '\xff' + '\x08' + '\x00');

  struct Case {
    std::string path;
    int width, height;
    std::vector<int> want;
    // Lossless formats must match exactly; the JPEG may be off by 4, one step of an 8-bit sample.
    int tolerance;
  } cases[] = {
      {png8, 4, 2, {0, 4, 8, 508, 512, 800, 1016, 1020}, 0},
      {png16, 4, 2, {0, 0, 1, 1023, 512, 15, 625, 1023}, 0},
      {pngrgb, 6, 1, {76 * 4, 150 * 4, 29 * 4, 1020, 0, 400}, 0},
      {pngga, 4, 1, {40, 80, 120, 160}, 0},
      {jpg, 16, 8, std::vector<int>(16 * 8, 400), 4},
      {pgm8, 3, 1, {0, 508, 1020}, 0},
      {pgm12, 2, 1, {1023, 512}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Frame f;
    ASSERT_TRUE(LoadImageFile(c.path, f));
    EXPECT_EQ(c.width, f.width);
    EXPECT_EQ(c.height, f.height);
    // Stops the test on a size mismatch, since the loop below indexes both vectors by the same
    // count.
    ASSERT_EQ(c.want.size(), f.pixels.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(c.want[i], f.pixels[i], c.tolerance) << i;
    std::remove(c.path.c_str());
  }
}

TEST(LoadImageFile, PicturesBeyondTheKeptSizeAreAveragedDownAsTheyAreRead) {
  // What a whole-picture area average gives, on the stored values, then to 10 bits.
  auto expected = [](const std::vector<std::uint16_t>& raw, int w, int h, int sw, int sh, int shift) {
    // Averages the stored samples first and converts to 10 bits afterwards. Shifting 16-bit
    // samples down before averaging would drop low bits that can change the result.
    std::vector<std::uint16_t> v = imagefile::ScaleDown(raw, w, h, sw, sh);
    for (std::uint16_t& p : v) p = static_cast<std::uint16_t>(shift >= 0 ? p << shift : p >> -shift);
    return v;
  };
  struct Case {
    const char* name;
    int width, height;
    bool sixteen;  // 16-bit samples
    const char* format;
    // The longer side becomes 4096 and the other follows in proportion, rounded down: 37 * 4096 /
    // 5000 = 30.3 gives 30, and 23 * 4096 / 6001 = 15.7 gives 15.
    int keptWidth, keptHeight;
  } const cases[] = {
      {"wide PGM", 5000, 37, false, "pgm", 4096, 30},
      {"tall PGM, 16-bit", 37, 5000, true, "pgm", 30, 4096},
      {"wide PNG", 6001, 23, false, "png", 4096, 15},
      {"tall PNG, 16-bit", 23, 6001, true, "png", 15, 4096},
      {"interlaced PNG", 4500, 9, false, "png-interlaced", 4096, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> raw(static_cast<std::size_t>(c.width) * c.height);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const unsigned v = static_cast<unsigned>((i * 7919 + i / 13 * 31) % 256);
      // Multiplying by 257 spreads 0 to 255 over the full 16-bit range, since 255 * 257 = 65535.
      raw[i] = static_cast<std::uint16_t>(c.sixteen ? v * 257 : v);
    }
    // The second letter tells the formats apart: g for pgm, n for both png kinds.
    const std::string path = TempPath(std::string("large.") + (c.format[0] == 'p' && c.format[1] == 'g' ? "pgm" : "png"));
    if (std::string(c.format) == "pgm") {
      std::string bytes = "P5\n" + std::to_string(c.width) + " " + std::to_string(c.height) + (c.sixteen ? "\n65535\n" : "\n255\n");
      for (std::uint16_t v : raw) {
        if (c.sixteen) bytes += static_cast<char>(v >> 8);
        bytes += static_cast<char>(v & 0xFF);
      }
      WriteBytes(path, bytes);
    } else {
      // Uses libpng's row interface, because the simplified writer used above has no setting for
      // interlacing.
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(png);
      png_init_io(png, f);
      const bool interlaced = std::string(c.format) == "png-interlaced";
      png_set_IHDR(png, info, c.width, c.height, c.sixteen ? 16 : 8, PNG_COLOR_TYPE_GRAY,
                   interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      // With Adam7 this returns 7, and the whole picture is then passed once per pass; libpng
      // picks out the pixels that belong to each.
      const int passes = interlaced ? png_set_interlace_handling(png) : 1;
      std::vector<png_byte> row(static_cast<std::size_t>(c.width) * (c.sixteen ? 2 : 1));
      for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < c.height; ++y) {
          for (int x = 0; x < c.width; ++x) {
            const std::uint16_t v = raw[static_cast<std::size_t>(y) * c.width + x];
            if (c.sixteen) {
              // PNG stores 16-bit samples high byte first.
              row[2 * static_cast<std::size_t>(x)] = static_cast<png_byte>(v >> 8);
              row[2 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(v & 0xFF);
            } else {
              row[static_cast<std::size_t>(x)] = static_cast<png_byte>(v);
            }
          }
          png_write_row(png, row.data());
        }
      }
      png_write_end(png, nullptr);
      png_destroy_write_struct(&png, &info);
      // The file must be closed before it is loaded, or its tail could still sit in the stream's
      // buffer.
      ASSERT_EQ(std::fclose(f), 0);
    }
    Frame f;
    ASSERT_TRUE(LoadImageFile(path, f));
    EXPECT_EQ(c.keptWidth, f.width);
    EXPECT_EQ(c.keptHeight, f.height);
    const std::vector<std::uint16_t> want = expected(raw, c.width, c.height, c.keptWidth, c.keptHeight, c.sixteen ? -6 : 2);
    // No tolerance here: averaging during reading must equal averaging the whole picture at once.
    EXPECT_TRUE(want == f.pixels);
    // The same file cut short is refused.
    const std::string bytes = ReadBytes(path);
    // Three quarters of the file keeps the header whole but loses the end of the picture data, so
    // the refusal has to come from the samples running out.
    WriteBytes(path, bytes.substr(0, bytes.size() * 3 / 4));
    Frame cut;
    EXPECT_FALSE(LoadImageFile(path, cut));
    std::remove(path.c_str());
  }
  // A JPEG far beyond the kept size comes out of the decoder already halved, then averaged.
  const std::string jpg = TempPath("wide.jpg");
  ASSERT_TRUE(WriteJpeg(jpg, 9000, 16, std::vector<std::uint8_t>(9000 * 16, 100)));
  Frame f;
  ASSERT_TRUE(LoadImageFile(jpg, f));
  EXPECT_EQ(4096, f.width);
  // 16 * 4096 / 9000 = 7.28, rounded down.
  EXPECT_EQ(7, f.height);
  for (std::uint16_t p : f.pixels) ASSERT_NEAR(400, p, 4);
  // Progressive, its whole coefficient image within bounds: read as any other.
  ASSERT_TRUE(WriteJpeg(jpg, 5000, 40, std::vector<std::uint8_t>(5000 * 40, 100), true));
  ASSERT_TRUE(LoadImageFile(jpg, f));
  EXPECT_EQ(4096, f.width);
  // 40 * 4096 / 5000 = 32.77, rounded down.
  EXPECT_EQ(32, f.height);
  for (std::uint16_t p : f.pixels) ASSERT_NEAR(400, p, 4);
  std::remove(jpg.c_str());
}

// Covers paths that open but are not files of finite length: a plain read-only open of a FIFO
// waits for a writer, and /dev/zero never reaches an end.
TEST(LoadImageFile, RefusesWhatIsNoRegularFile) {
  const std::string fifo = TempPath("fifo.pgm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Frame f;
  EXPECT_FALSE(LoadImageFile(fifo, f));  // at once, without waiting for a writer
  std::remove(fifo.c_str());
  EXPECT_FALSE(LoadImageFile(testing::TempDir(), f));
  EXPECT_FALSE(LoadImageFile("/dev/zero", f));
}

TEST(LoadImageFile, WrittenFramesComeBack) {
  Frame f = testkit::Blank(0, 33, 7);
  // Steps of 31 modulo 1024 spread the 231 pixels over the 10-bit range with varied low bits,
  // which the PNG comparison below depends on.
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<std::uint16_t>(i * 31 % 1024);
  const std::string pgm = TempPath("frame.pgm"), png = TempPath("frame.png");
  ASSERT_TRUE(imagefile::WritePgm(f, pgm));
  ASSERT_TRUE(imagefile::WritePng(f, png));
  Frame exact, viewed;
  ASSERT_TRUE(LoadImageFile(pgm, exact));
  ASSERT_TRUE(LoadImageFile(png, viewed));
  EXPECT_EQ(f.pixels, exact.pixels);
  EXPECT_EQ(33, viewed.width);
  // The PNG comes back with the two low bits cleared, so 31 returns as 28, while the PGM above
  // keeps all ten bits.
  for (std::size_t i = 0; i < f.pixels.size(); ++i) EXPECT_EQ(f.pixels[i] & ~3, viewed.pixels[i]) << i;
  std::remove(pgm.c_str());
  std::remove(png.c_str());
}

TEST(LoadImageFile, RefusesBrokenFilesAndLeavesTheFrame) {
  const std::vector<std::uint8_t> grey(64 * 64, 77);
  const std::string good = TempPath("good.png");
  ASSERT_TRUE(WritePngWithLibpng(good, 64, 64, PNG_FORMAT_GRAY, grey.data()));
  const std::string png = ReadBytes(good);
  std::remove(good.c_str());
  // Each entry fails at a different point. The 2 x 2 PGM needs four samples and has three; the
  // byte 0x65 is 101, just above its maxval of 100.
  const std::string broken[] = {
      png.substr(0, png.size() / 2),               // truncated PNG
      png.substr(0, 40),                           // header only
      "\xFF\xD8\xFF\xE0 not really a jpeg",         // JPEG signature, garbage after
      std::string("P5\n2 2\n255\n") + "abc",       // PGM short of samples
      "P5\n99999999 1\n255\n",                     // absurd size
      std::string("P5 1 1 100 ") + '\x65',         // sample above maxval
      "P6\n1 1\n255\nabc",                          // colour PPM: not read
      "GIF89a",
      "",
  };
  // A frame that already has a size and pixels, so that a refusal which cleared or resized it
  // would be seen.
  const Frame before = testkit::Blank(5, 3, 2);
  int n = 0;
  for (const std::string& bytes : broken) {
    SCOPED_TRACE(n);
    // The trace above has already taken n, so the number in a failure message matches the one in
    // the file name.
    const std::string path = TempPath("broken" + std::to_string(n++));
    WriteBytes(path, bytes);
    // A new copy on each turn keeps one failing file from affecting the checks of the next.
    Frame f = before;
    EXPECT_FALSE(LoadImageFile(path, f));
    EXPECT_EQ(before.pixels, f.pixels);
    EXPECT_EQ(3, f.width);
    std::remove(path.c_str());
  }
  Frame f;
  EXPECT_FALSE(LoadImageFile(TempPath("missing.png"), f));
}

TEST(LoadImageFile, LoadsEveryCorpusImage) {
  const char* root = std::getenv("READERD_TESTDATA");
  // A null pointer cannot become a path, so an unset variable turns into an empty string. That
  // alone would leave the relative path corpus, which is why the next line tests root as well.
  const std::filesystem::path corpus = std::filesystem::path(root ? root : "") / "corpus";
  if (!root || !std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int loaded = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    // The match is exact, so other spellings such as .jpeg or .PNG are passed over.
    if (ext != ".png" && ext != ".jpg") continue;
    Frame f;
    EXPECT_TRUE(LoadImageFile(entry.path().string(), f)) << entry.path();
    EXPECT_EQ(static_cast<std::size_t>(f.width) * f.height, f.pixels.size());
    EXPECT_LE(*std::max_element(f.pixels.begin(), f.pixels.end()), 1023);
    ++loaded;
  }
  // Without this a corpus folder holding no matching images would pass unnoticed.
  EXPECT_GT(loaded, 0);
}

}  // namespace

}  // namespace image_io_test
