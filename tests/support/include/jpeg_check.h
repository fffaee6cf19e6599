// Reading back the JPEG images the reader sends: decoded by libjpeg, compared by pixels.
#pragma once

#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace testkit {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Decodes a grey JPEG with libjpeg; false when it does not decode or is not baseline grey.
inline bool DecodeGrey(const std::vector<unsigned char>& jpeg, std::vector<unsigned char>& pixels, unsigned& w,
                       unsigned& h) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
  const bool baseline = !cinfo.progressive_mode && cinfo.arith_code == FALSE;
  jpeg_start_decompress(&cinfo);
  w = cinfo.output_width;
  h = cinfo.output_height;
  pixels.assign(static_cast<std::size_t>(w) * h, 0);
  while (cinfo.output_scanline < h) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * w;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return grey && baseline;
}

inline double Psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  double se = 0;
  for (std::size_t i = 0; i < a.size(); ++i) se += (a[i] - b[i]) * (a[i] - b[i]);
  return se == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * a.size() / se);
}

}  // namespace testkit
