#include "imagefile/image_io.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace testkit {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Samples of a decoded image before conversion to 10-bit.
struct Raw {
  int width = 0, height = 0;
  int max = 255;  // full-scale value of `samples`
  std::vector<std::uint16_t> samples;
};

// Colour to grey on the stored (gamma-encoded) values with Rec. 601 weights, like JPEG's Y.
unsigned Luma(unsigned r, unsigned g, unsigned b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

// libpng reports errors by longjmp, so nothing with a destructor is created in this frame after
// setjmp: the buffers are plain pointers that the error path frees.
bool ReadPng(std::FILE* f, Raw& raw) {
  // Quiet: a refused file is reported by the return value, not on stderr.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  png_byte* volatile buf = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    delete[] rows;
    delete[] buf;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (width == 0 || height == 0 || width > 16384 || height > 16384) png_error(png, "size");
  png_set_expand(png);  // palette to RGB, 1/2/4-bit grey to 8-bit, tRNS to alpha
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  const int bytes = depth == 16 ? 2 : 1, channels = (type & PNG_COLOR_MASK_COLOR) ? 3 : 1;
  if (png_get_channels(png, info) != channels || png_get_rowbytes(png, info) != width * bytes * channels)
    png_error(png, "layout");
  raw.width = static_cast<int>(width);
  raw.height = static_cast<int>(height);
  raw.max = depth == 16 ? 65535 : 255;
  raw.samples.resize(static_cast<std::size_t>(width) * height);
  const std::size_t stride = static_cast<std::size_t>(width) * bytes * channels;
  buf = new png_byte[stride * height];
  rows = new png_bytep[height];
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = buf + y * stride;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  auto sample = [&](std::size_t k) -> unsigned { return bytes == 2 ? buf[2 * k] << 8 | buf[2 * k + 1] : buf[k]; };
  for (std::size_t i = 0; i < raw.samples.size(); ++i) {
    raw.samples[i] = static_cast<std::uint16_t>(
        channels == 1 ? sample(i) : Luma(sample(3 * i), sample(3 * i + 1), sample(3 * i + 2)));
  }
  delete[] rows;
  delete[] buf;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool ReadJpeg(std::FILE* f, Raw& raw) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.output_message = [](j_common_ptr) {};
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 1 || cinfo.output_width > 16384 || cinfo.output_height > 16384) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  raw.width = static_cast<int>(cinfo.output_width);
  raw.height = static_cast<int>(cinfo.output_height);
  raw.max = 255;
  raw.samples.resize(static_cast<std::size_t>(raw.width) * raw.height);
  JSAMPLE* line = static_cast<JSAMPLE*>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width));
  while (cinfo.output_scanline < cinfo.output_height) {
    const std::size_t y = cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &line, 1);
    for (int x = 0; x < raw.width; ++x) raw.samples[y * raw.width + x] = line[x];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Binary PGM: "P5", width, height, maxval (comments allowed), one whitespace, then samples,
// two bytes big-endian when maxval > 255.
bool ReadPgm(std::FILE* f, Raw& raw) {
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
  if (fields[0] < 1 || fields[1] < 1 || fields[0] > 16384 || fields[1] > 16384 || fields[2] < 1 || fields[2] > 65535)
    return false;
  raw.width = static_cast<int>(fields[0]);
  raw.height = static_cast<int>(fields[1]);
  raw.max = static_cast<int>(fields[2]);
  const std::size_t n = static_cast<std::size_t>(raw.width) * raw.height, bytes = raw.max > 255 ? 2 : 1;
  std::vector<unsigned char> buf(n * bytes);
  if (std::fread(buf.data(), 1, buf.size(), f) != buf.size()) return false;
  raw.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int v = bytes == 2 ? (buf[2 * i] << 8 | buf[2 * i + 1]) : buf[i];
    if (v > raw.max) return false;
    raw.samples[i] = static_cast<std::uint16_t>(v);
  }
  return true;
}

std::uint16_t To10Bit(unsigned v, int max) {
  switch (max) {
    case 255: return static_cast<std::uint16_t>(v * 4);
    case 1023: return static_cast<std::uint16_t>(v);
    case 65535: return static_cast<std::uint16_t>(v >> 6);
    default: return static_cast<std::uint16_t>((v * 2046u + static_cast<unsigned>(max)) / (2u * max));
  }
}

}  // namespace

bool LoadImageFile(const std::string& path, Frame& out) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  unsigned char sig[8] = {};
  const std::size_t got = std::fread(sig, 1, sizeof sig, f.get());
  std::rewind(f.get());
  Raw raw;
  bool ok = false;
  if (got == 8 && png_sig_cmp(sig, 0, 8) == 0) ok = ReadPng(f.get(), raw);
  else if (got >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) ok = ReadJpeg(f.get(), raw);
  else if (got >= 2 && sig[0] == 'P' && sig[1] == '5') ok = ReadPgm(f.get(), raw);
  if (!ok) return false;
  out.width = raw.width;
  out.height = raw.height;
  out.pixels.resize(raw.samples.size());
  for (std::size_t i = 0; i < raw.samples.size(); ++i) out.pixels[i] = To10Bit(raw.samples[i], raw.max);
  return true;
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

}  // namespace testkit
