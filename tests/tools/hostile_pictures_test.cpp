// Pictures made to hurt the host tools: headers that claim far more than the file holds, files
// that end early, progressive JPEGs that repeat their scans, a FIFO and a folder. Each tool runs
// under an address-space limit of 512 MB and must refuse the picture with its message and status,
// neither crashing nor blocking; a large real picture still reads under the same limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "imagefile/image_io.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOSTILE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_SANITIZED 1
#endif
#endif

namespace hostile_pictures_test {

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(std::string const& path, std::string const& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 16 x 16 grey JPEG whose frame header then claims width x height.
std::string ClaimingJpeg(bool progressive, unsigned width, unsigned height) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(16, 200);
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  unsigned char const sof = progressive ? 0xC2 : 0xC0;
  for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == sof) {
      bytes[i + 5] = static_cast<char>(height >> 8);
      bytes[i + 6] = static_cast<char>(height & 0xFF);
      bytes[i + 7] = static_cast<char>(width >> 8);
      bytes[i + 8] = static_cast<char>(width & 0xFF);
      return bytes;
    }
  }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

// A flat grey progressive JPEG of width x height, arithmetic-coded, so that a flat scan takes a few
// bytes and the file stays small.
std::string FlatProgressiveJpeg(unsigned width, unsigned height) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  cinfo.arith_code = TRUE;
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(width, 180);
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// The progressive JPEG with its last scan (an AC refinement over the whole image, with the tables
// before it) following `repeats` more times before the end of image: within every limit on size,
// coefficients and scan count, yet each repeat is another pass over every block. With `distinct`
// each repeat refines another band of coefficients (its header's Ss and Se changed), so that no two
// scans are alike.
std::string RepeatLastScan(std::string bytes, int repeats, bool distinct) {
  // Where each scan header starts and its entropy-coded data ends (at the first marker after it).
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::vector<std::size_t> starts, ends;
  for (std::size_t i = 2; i + 4 <= bytes.size() && at(i) == 0xFF && at(i + 1) != 0xD9;) {
    bool const scan = at(i + 1) == 0xDA;
    if (scan) starts.push_back(i);
    i += 2 + (at(i + 2) << 8 | at(i + 3));
    if (!scan) continue;
    while (i + 1 < bytes.size() && !(at(i) == 0xFF && at(i + 1) != 0 && (at(i + 1) & 0xF8) != 0xD0)) ++i;
    ends.push_back(i);
  }
  if (ends.size() < 2 || at(starts.back() + 4) != 1) {
    ADD_FAILURE() << "no scans of one component";
    return bytes;
  }
  std::size_t const from = ends[ends.size() - 2], header = starts.back() - from;
  std::string const last = bytes.substr(from, ends.back() - from);
  std::string repeated;
  int ss = 1, se = 62;  // the next distinct band: [1, 62] ... [1, 1], [2, 63] ... ([1, 63] is the scan itself)
  for (int k = 0; k < repeats; ++k) {
    std::string scan = last;
    if (distinct) {
      scan[header + 7] = static_cast<char>(ss);
      scan[header + 8] = static_cast<char>(se);
      if (--se < ss) {
        ++ss;
        se = 63;
      }
    }
    repeated += scan;
  }
  return bytes.insert(ends.back(), repeated);
}

// A white grey PNG of width x height of which only the first rows are written, cut to `keep` bytes.
void CutPng(std::string const& path, unsigned width, unsigned height, bool interlaced, long keep) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(width, 0xFF);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (interlaced) png_set_interlace_handling(png);
    for (int y = 0; y < 2000; ++y) png_write_row(png, row.data());
    png_write_flush(png);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  ASSERT_EQ(::truncate(path.c_str(), keep), 0);
}

class HostilePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/readerd-hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  std::string Path(std::string const& name) const { return dir_ + "/" + name; }

  // Runs COMMAND in the scratch folder with the address space limited, and a time limit so that a
  // tool that blocks fails the test instead of hanging it. The sanitizers reserve address space of
  // their own: under them the limit is left out.
  Result Run(std::string const& command) const {
#ifdef HOSTILE_SANITIZED
    std::string const limit = "";
#else
    std::string const limit = "ulimit -v 524288 && ";
#endif
    std::string const line = "cd '" + dir_ + "' && (" + limit + "exec timeout 60 " + command + ") </dev/null >'" +
                             dir_ + "/out' 2>'" + dir_ + "/err'";
    Result r;
    int const raw = std::system(line.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir_ + "/out");
    r.err = Slurp(dir_ + "/err");
    return r;
  }

  std::string dir_;
};

TEST_F(HostilePictures, AreRefusedWithinBoundedMemory) {
  Put(Path("progressive-30000.jpg"), ClaimingJpeg(true, 30000, 30000));
  Put(Path("progressive-12000.jpg"), ClaimingJpeg(true, 12000, 12000));
  Put(Path("baseline-16384.jpg"), ClaimingJpeg(false, 16384, 16384));
  Put(Path("deep-16384.pgm"), "P5\n16384 16384\n65535\n" + std::string(100, '\x7F'));
  Put(Path("cut-16384.pgm"), "P5\n16384 16384\n255\n" + std::string(100 * 16384, '\xC8'));
  CutPng(Path("cut-16384.png"), 16384, 16384, false, 5000);
  CutPng(Path("interlaced-16384.png"), 16384, 16384, true, 5000);
  ASSERT_EQ(::mkfifo(Path("fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(Path("folder.png").c_str(), 0700), 0);
  // The claims are the headers' only: the files are small.
  for (char const* name : {"progressive-30000.jpg", "progressive-12000.jpg", "baseline-16384.jpg"}) {
    struct stat st;
    ASSERT_EQ(::stat(Path(name).c_str(), &st), 0);
    EXPECT_LT(st.st_size, 2000) << name;
  }
  std::string const decode = READERD_DECODE, host = READERD_HOST;
  std::string const run = std::string(SCRIPTS_DIR) + "/run";
  char const* const pictures[] = {"progressive-30000.jpg", "progressive-12000.jpg", "baseline-16384.jpg",
                                  "deep-16384.pgm",        "cut-16384.pgm",         "cut-16384.png",
                                  "interlaced-16384.png",  "fifo.png",              "folder.png"};
  struct Tool {
    std::string command;
    std::string prefix;  // of its message
  } const tools[] = {
      {decode, "readerd-decode: cannot read "},
      {decode + " --as-is", "readerd-decode: cannot read "},
      {host, "cannot read "},
  };
  for (Tool const& tool : tools) {
    for (char const* picture : pictures) {
      SCOPED_TRACE(tool.command + " " + picture);
      Result const r = Run(tool.command + " " + picture);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(tool.prefix + picture), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("trigger pressed"), std::string::npos);
    }
  }
  // scripts/run looks at its pictures before it builds anything.
  Result const fifo = Run(run + " fifo.png");
  EXPECT_EQ(fifo.status, 1);
  EXPECT_NE(fifo.err.find("cannot read fifo.png"), std::string::npos) << fifo.err;
}

TEST_F(HostilePictures, RepeatedProgressiveScansAreRefused) {
  // 10,000 x 10,000 holds 191 MB of coefficients, under the limit, and 496 scans are under theirs;
  // the six scans an encoder writes read (the picture holds no code). One tool: the picture
  // library they share is what is tested, and every run fills the coefficient image.
  std::string const plain = FlatProgressiveJpeg(10000, 10000);
  struct Row {
    char const* name;
    int repeats;
    bool distinct;
    char const* message;
  } const rows[] = {
      {"progressive-10000.jpg", 0, false, "no code found: "},
      {"repeated-scan-10000.jpg", 490, false, "readerd-decode: cannot read "},
      {"distinct-scans-10000.jpg", 490, true, "readerd-decode: cannot read "},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    std::string const bytes = RepeatLastScan(plain, row.repeats, row.distinct);
    EXPECT_LT(bytes.size(), 20000u);
    Put(Path(row.name), bytes);
    Result const r = Run(std::string(READERD_DECODE) + " " + row.name);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, row.message + std::string(row.name) + "\n");
  }
}

TEST_F(HostilePictures, ALargeRealPictureStillReads) {
  // The Code 128 sample enlarged nine times (5,760 x 4,320), beyond the size kept whole.
  imagefile::Frame sample;
  ASSERT_TRUE(imagefile::LoadImageFile(std::string(SAMPLES_DIR) + "/code128.png", sample));
  int const k = 9, w = sample.width * k, h = sample.height * k;
  std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::string row(static_cast<std::size_t>(w), '\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = static_cast<char>(sample.At(x / k, y / k) >> 2);
    pgm += row;
  }
  Put(Path("large.pgm"), pgm);
  Result const r = Run(std::string(READERD_DECODE) + " --raw large.pgm");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "READERD-128\n") << r.err;
}

}  // namespace

}  // namespace hostile_pictures_test
