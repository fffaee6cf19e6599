#include "imagefile/image_io.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace imagefile {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint16_t To10Bit(unsigned v, int max) {
  switch (max) {
    case 255: return static_cast<std::uint16_t>(v * 4);
    case 1023: return static_cast<std::uint16_t>(v);
    case 65535: return static_cast<std::uint16_t>(v >> 6);
    default: return static_cast<std::uint16_t>((v * 2046u + static_cast<unsigned>(max)) / (2u * max));
  }
}

// Takes a picture's rows as the file yields them, into 10-bit samples. A picture within
// kMaxKeptSide a side is kept as it is; a larger one is area-averaged down to fit on the way in
// (horizontally, then vertically, rounding after each pass), so that memory follows what is kept,
// never what a header claims. The kept size is reserved once from the header (address space only:
// a file that ends early has touched only the rows it held), and the buffers belong to the caller,
// who keeps them from picture to picture.
class Rows {
 public:
  Rows(std::vector<std::uint16_t>& samples, std::vector<std::uint16_t>& row, std::vector<std::uint16_t>& across,
       std::vector<std::uint64_t>& sums)
      : samples_(samples), row_(row), across_(across), sums_(sums) {}

  void Start(int width, int height, int max) {
    width_ = width;
    height_ = height;
    max_ = max;
    keptWidth_ = width;
    keptHeight_ = height;
    reduce_ = width > kMaxKeptSide || height > kMaxKeptSide;
    if (reduce_) {
      bool const wide = width >= height;
      keptWidth_ = wide ? kMaxKeptSide : std::max(1, static_cast<int>(std::int64_t{width} * kMaxKeptSide / height));
      keptHeight_ = wide ? std::max(1, static_cast<int>(std::int64_t{height} * kMaxKeptSide / width)) : kMaxKeptSide;
      across_.resize(static_cast<std::size_t>(keptWidth_));
      sums_.assign(2 * static_cast<std::size_t>(keptWidth_), 0);
    }
    samples_.clear();
    samples_.reserve(static_cast<std::size_t>(keptWidth_) * static_cast<std::size_t>(keptHeight_));
    row_.resize(static_cast<std::size_t>(width));
  }
  std::uint16_t* Row() { return row_.data(); }
  // Takes the row just written to Row().
  void Commit() {
    if (reduce_) {
      Reduce();
    } else {
      for (std::uint16_t v : row_) samples_.push_back(To10Bit(v, max_));
    }
    ++taken_;
  }
  bool Complete() const {
    return taken_ == height_ &&
           samples_.size() == static_cast<std::size_t>(keptWidth_) * static_cast<std::size_t>(keptHeight_);
  }
  int Width() const { return keptWidth_; }
  int Height() const { return keptHeight_; }

 private:
  void Reduce() {
    int const n = width_, m = keptWidth_;
    for (int i = 0; i < m; ++i) {
      std::int64_t const lo = std::int64_t{i} * n, hi = lo + n;
      std::uint64_t sum = 0;
      for (std::int64_t k = lo / m; k < n && k * m < hi; ++k) {
        sum += static_cast<std::uint64_t>(std::min(hi, (k + 1) * m) - std::max(lo, k * m)) * row_[static_cast<std::size_t>(k)];
      }
      across_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((sum + static_cast<std::uint64_t>(n) / 2) / static_cast<std::uint64_t>(n));
    }
    // Source row k covers [k·sh, (k+1)·sh), output row i [i·h, (i+1)·h): with sh <= h one row
    // reaches into the current output row and at most the next.
    std::int64_t const h = height_, sh = keptHeight_;
    std::int64_t const lo = std::int64_t{taken_} * sh, hi = lo + sh;
    std::size_t const w = across_.size();
    for (std::int64_t i = current_; i <= current_ + 1 && i < sh && i * h < hi; ++i) {
      std::uint64_t const weight = static_cast<std::uint64_t>(std::min(hi, (i + 1) * h) - std::max(lo, i * h));
      std::uint64_t* sum = &sums_[static_cast<std::size_t>(i - current_) * w];
      for (std::size_t x = 0; x < w; ++x) sum[x] += weight * across_[x];
    }
    if (current_ < sh && (current_ + 1) * h <= hi) {
      for (std::size_t x = 0; x < w; ++x) {
        std::uint64_t const v = (sums_[x] + static_cast<std::uint64_t>(h) / 2) / static_cast<std::uint64_t>(h);
        samples_.push_back(To10Bit(static_cast<unsigned>(v), max_));
      }
      std::copy(sums_.begin() + static_cast<std::ptrdiff_t>(w), sums_.end(), sums_.begin());
      std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(w), sums_.end(), 0);
      ++current_;
    }
  }

  std::vector<std::uint16_t>& samples_;
  std::vector<std::uint16_t>& row_;
  std::vector<std::uint16_t>& across_;
  std::vector<std::uint64_t>& sums_;  // the current output row's sums, then the next one's
  int width_ = 0, height_ = 0, max_ = 255;
  int keptWidth_ = 0, keptHeight_ = 0;
  bool reduce_ = false;
  int taken_ = 0;
  std::int64_t current_ = 0;  // the output row being summed
};

// Colour to grey on the stored (gamma-encoded) values with Rec. 601 weights, like JPEG's Y.
unsigned Luma(unsigned r, unsigned g, unsigned b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

// An interlaced PNG comes whole only after its last pass: it is read at once, up to this size.
constexpr std::size_t kMaxInterlacedBytes = std::size_t{64} << 20;

// libpng reports errors by longjmp, so nothing with a destructor is created in this frame after
// setjmp: the buffers are plain pointers that the error path frees.
bool ReadPng(std::FILE* f, Rows& out) {
  // Quiet: a refused file is reported by the return value, not on stderr.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_byte* volatile buf = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    delete[] buf;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) png_error(png, "size");
  png_set_expand(png);  // palette to RGB, 1/2/4-bit grey to 8-bit, tRNS to alpha
  png_set_strip_alpha(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int bytes = depth == 16 ? 2 : 1, channels = (type & PNG_COLOR_MASK_COLOR) ? 3 : 1;
  const std::size_t stride = static_cast<std::size_t>(width) * bytes * channels;
  if (png_get_channels(png, info) != channels || png_get_rowbytes(png, info) != stride) png_error(png, "layout");
  if (passes > 1 && stride * height > kMaxInterlacedBytes) png_error(png, "interlaced size");
  out.Start(static_cast<int>(width), static_cast<int>(height), depth == 16 ? 65535 : 255);
  // Non-interlaced: one row at a time; interlaced: the whole image, then its rows.
  buf = new png_byte[passes > 1 ? stride * height : stride];
  if (passes > 1) {
    for (int pass = 0; pass < passes; ++pass) {
      for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, buf + y * stride, nullptr);
    }
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    png_byte const* row = passes > 1 ? buf + y * stride : buf;
    if (passes == 1) png_read_row(png, buf, nullptr);
    auto sample = [&](std::size_t k) -> unsigned { return bytes == 2 ? row[2 * k] << 8 | row[2 * k + 1] : row[k]; };
    std::uint16_t* to = out.Row();
    for (png_uint_32 x = 0; x < width; ++x) {
      to[x] = static_cast<std::uint16_t>(channels == 1 ? sample(x) : Luma(sample(3 * x), sample(3 * x + 1), sample(3 * x + 2)));
    }
    out.Commit();
  }
  png_read_end(png, nullptr);
  delete[] buf;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

// Quiet, but image data that ends early is refused, at the file's end or at a marker: the library
// would make up the missing rows.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) JpegFail(cinfo);
}

// A file of several scans (progressive ones) holds the whole image's coefficients, two bytes each,
// before the first row comes out: its size as the header gives it.
std::uint64_t JpegCoefficientBytes(jpeg_decompress_struct const& cinfo) {
  int maxH = 1, maxV = 1;
  for (int c = 0; c < cinfo.num_components; ++c) {
    maxH = std::max(maxH, cinfo.comp_info[c].h_samp_factor);
    maxV = std::max(maxV, cinfo.comp_info[c].v_samp_factor);
  }
  std::uint64_t total = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    std::uint64_t const h = static_cast<std::uint64_t>(cinfo.comp_info[c].h_samp_factor);
    std::uint64_t const v = static_cast<std::uint64_t>(cinfo.comp_info[c].v_samp_factor);
    std::uint64_t const across = (cinfo.image_width * h + 8 * maxH - 1) / (8 * static_cast<std::uint64_t>(maxH));
    std::uint64_t const down = (cinfo.image_height * v + 8 * maxV - 1) / (8 * static_cast<std::uint64_t>(maxV));
    total += across * ((down + v - 1) / v * v) * 64 * sizeof(JCOEF);
  }
  return total;
}
constexpr std::uint64_t kMaxJpegCoefficientBytes = std::uint64_t{192} << 20;

// A progressive file can repeat scans over the whole image for as long as it likes, each a pass
// over every block it covers, and libjpeg only warns about a scan that codes again what an earlier
// one coded. Such a repeat is refused; besides, what the scans cost together is bounded by the
// blocks they cover: sixteen passes over the largest coefficient image allowed (encoders write six
// to ten), and their number too.
constexpr int kMaxJpegScans = 500;
constexpr std::uint64_t kMaxJpegScanBlocks = 16 * kMaxJpegCoefficientBytes / (64 * sizeof(JCOEF));

struct JpegWork {
  jpeg_progress_mgr mgr;  // first: the library hands back a pointer to it
  int scan = 0;   // the library's number of the scan last judged
  int count = 0;  // scans judged
  std::uint64_t blocks = 0;
  std::uint64_t seen[kMaxJpegScans];  // what each scan so far coded: components, band and bits
};

// Called before each row of blocks is taken in, so a new scan is judged before any of its data.
void JpegProgress(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* work = reinterpret_cast<JpegWork*>(cinfo->progress);
  if (cinfo->input_scan_number == work->scan) return;
  if (cinfo->input_scan_number > kMaxJpegScans) JpegFail(common);
  // Band and bits as the header gave them (a byte each, four bits each), then the components.
  auto field = [](int value, unsigned mask, int at) { return static_cast<std::uint64_t>(value & mask) << at; };
  std::uint64_t what = field(cinfo->Ss, 0xFF, 10) | field(cinfo->Se, 0xFF, 18) | field(cinfo->Ah, 0xF, 26) |
                       field(cinfo->Al, 0xF, 30);
  for (int i = 0; i < cinfo->comps_in_scan; ++i) {
    jpeg_component_info const* c = cinfo->cur_comp_info[i];
    what |= std::uint64_t{1} << c->component_index;  // below MAX_COMPONENTS (10)
    work->blocks += std::uint64_t{c->width_in_blocks} * c->height_in_blocks;
  }
  std::uint64_t const* const seen = work->seen;
  std::uint64_t const* const end = seen + work->count;
  if (work->blocks > kMaxJpegScanBlocks || work->count == kMaxJpegScans || std::find(seen, end, what) != end) {
    JpegFail(common);
  }
  work->seen[work->count++] = what;
  work->scan = cinfo->input_scan_number;
}

// Inks off white paper, then grey as from RGB. Samples are 0 (no ink) .. 255 (full ink).
unsigned CmykGrey(unsigned c, unsigned m, unsigned y, unsigned k) {
  unsigned const paper = 255 - k;
  unsigned const r = (255 - c) * paper, g = (255 - m) * paper, b = (255 - y) * paper;  // 0..255²
  return (299 * r + 587 * g + 114 * b + 500 * 255) / (1000 * 255);
}

bool ReadJpeg(std::FILE* f, Rows& out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  JpegWork work;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.output_message = [](j_common_ptr) {};
  err.mgr.emit_message = JpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  work.mgr.progress_monitor = JpegProgress;
  cinfo.progress = &work.mgr;
  cinfo.mem->max_memory_to_use = static_cast<long>(kMaxJpegCoefficientBytes + (std::uint64_t{32} << 20));
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Checked before decompression starts, which for a file of several scans allocates the whole
  // coefficient image.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxPictureSide ||
      cinfo.image_height > kMaxPictureSide ||
      (jpeg_has_multiple_scans(&cinfo) && JpegCoefficientBytes(cinfo) > kMaxJpegCoefficientBytes)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The library makes no grey of CMYK: it hands over the inks (YCCK turned to CMYK), and an Adobe
  // marker says they are stored inverted, as Adobe's programs write them.
  bool const cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  unsigned const flip = cmyk && cinfo.saw_Adobe_marker ? 255 : 0;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
  // A picture far larger than is kept comes out of the decoder already scaled down by 2, 4 or 8.
  unsigned denominator = 1;
  while (denominator < 8 && (cinfo.image_width + denominator - 1) / denominator > 2 * kMaxKeptSide) denominator *= 2;
  while (denominator < 8 && (cinfo.image_height + denominator - 1) / denominator > 2 * kMaxKeptSide) denominator *= 2;
  cinfo.scale_num = 1;
  cinfo.scale_denom = denominator;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != (cmyk ? 4 : 1)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  out.Start(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), 255);
  JSAMPLE* line = static_cast<JSAMPLE*>((*cinfo.mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
      static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(cinfo.output_components)));
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, &line, 1);
    std::uint16_t* to = out.Row();
    if (cmyk) {
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
        JSAMPLE const* p = line + 4 * static_cast<std::size_t>(x);
        to[x] = static_cast<std::uint16_t>(CmykGrey(p[0] ^ flip, p[1] ^ flip, p[2] ^ flip, p[3] ^ flip));
      }
    } else {
      for (JDIMENSION x = 0; x < cinfo.output_width; ++x) to[x] = line[x];
    }
    out.Commit();
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Binary PGM: "P5", width, height, maxval (comments allowed), one whitespace, then samples,
// two bytes big-endian when maxval > 255, read a row at a time.
bool ReadPgm(std::FILE* f, Rows& out, std::vector<unsigned char>& buf) {
  long fields[3];
  int c = std::fgetc(f);
  if (c != 'P' || std::fgetc(f) != '5') return false;
  c = std::fgetc(f);
  for (long& v : fields) {
    for (;;) {
      if (c == '#') {
        while (c != '\n' && c != EOF) c = std::fgetc(f);
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        c = std::fgetc(f);
      } else {
        break;
      }
    }
    if (c < '0' || c > '9') return false;
    v = 0;
    while (c >= '0' && c <= '9' && v < 100000) {
      v = v * 10 + (c - '0');
      c = std::fgetc(f);
    }
  }
  if (!(c == ' ' || c == '\t' || c == '\r' || c == '\n')) return false;
  if (fields[0] < 1 || fields[1] < 1 || fields[0] > kMaxPictureSide || fields[1] > kMaxPictureSide || fields[2] < 1 ||
      fields[2] > 65535)
    return false;
  const int width = static_cast<int>(fields[0]), height = static_cast<int>(fields[1]), max = static_cast<int>(fields[2]);
  const std::size_t bytes = max > 255 ? 2 : 1;
  out.Start(width, height, max);
  buf.resize(static_cast<std::size_t>(width) * bytes);
  for (int y = 0; y < height; ++y) {
    if (std::fread(buf.data(), 1, buf.size(), f) != buf.size()) return false;
    std::uint16_t* to = out.Row();
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(x);
      const int v = bytes == 2 ? (buf[2 * i] << 8 | buf[2 * i + 1]) : buf[i];
      if (v > max) return false;
      to[x] = static_cast<std::uint16_t>(v);
    }
    out.Commit();
  }
  return true;
}

// Opens a regular file only: a FIFO or a device would block or never end. The check is made on
// what was opened, without waiting for a FIFO's writer.
std::FILE* OpenPicture(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return f;
}

}  // namespace

bool PictureReader::Load(const std::string& path, Frame& out) {
  File f(OpenPicture(path));
  if (!f) return false;
  unsigned char sig[8] = {};
  const std::size_t got = std::fread(sig, 1, sizeof sig, f.get());
  std::rewind(f.get());
  Rows rows(samples_, row_, across_, sums_);
  bool ok = false;
  if (got == 8 && png_sig_cmp(sig, 0, 8) == 0) ok = ReadPng(f.get(), rows);
  else if (got >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) ok = ReadJpeg(f.get(), rows);
  else if (got >= 2 && sig[0] == 'P' && sig[1] == '5') ok = ReadPgm(f.get(), rows, bytes_);
  if (!ok || !rows.Complete()) return false;
  out.width = rows.Width();
  out.height = rows.Height();
  out.pixels.swap(samples_);
  return true;
}

bool LoadImageFile(const std::string& path, Frame& out) {
  PictureReader reader;
  return reader.Load(path, out);
}

bool WritePgm(const Frame& frame, const std::string& path) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  std::fprintf(f.get(), "P5\n%d %d\n1023\n", frame.width, frame.height);
  std::vector<unsigned char> buf(frame.pixels.size() * 2);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const unsigned v = std::min<unsigned>(frame.pixels[i], kMaxSample);
    buf[2 * i] = static_cast<unsigned char>(v >> 8);
    buf[2 * i + 1] = static_cast<unsigned char>(v & 0xFF);
  }
  const bool ok = std::fwrite(buf.data(), 1, buf.size(), f.get()) == buf.size();
  return std::fclose(f.release()) == 0 && ok;
}

bool WritePng(const Frame& frame, const std::string& path) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(frame.width);
  img.height = static_cast<png_uint_32>(frame.height);
  img.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> buf(frame.pixels.size());
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<png_byte>(std::min<unsigned>(frame.pixels[i], kMaxSample) >> 2);
  return png_image_write_to_file(&img, path.c_str(), 0, buf.data(), frame.width, nullptr) != 0;
}

}  // namespace imagefile
