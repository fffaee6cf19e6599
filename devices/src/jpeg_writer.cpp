/*
 * Encodes an 8-bit gray or RGB image in memory as a JPEG and delivers it byte by byte to a
 * callback. writeJpeg() gives libjpeg a Destination on its own stack; the hooks installed there
 * empty its buffer through Flush() when it fills and once more at the end. A libjpeg error jumps
 * back into writeJpeg(), which frees the compressor and returns false, but bytes already delivered
 * are not taken back.
 */
#include "devices/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace TooJpeg {
namespace {

// libjpeg's destination: a small buffer that is handed to the sink whenever it fills.
struct Destination {
  // Has to stay the first member: the hooks receive a pointer to it and cast that back to the
  // whole Destination.
  jpeg_destination_mgr mgr;
  WRITE_ONE_BYTE output;
  void* context;
  JOCTET buffer[4096];
};

void Flush(Destination& d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) d.output(d.buffer[i], d.context);
  d.mgr.next_output_byte = d.buffer;
  d.mgr.free_in_buffer = sizeof d.buffer;
}

struct ErrorManager {
  // First for the same reason: error_exit casts the pointer to it back to ErrorManager to reach
  // the jump buffer.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

}  // namespace

bool writeJpeg(WRITE_ONE_BYTE output, void* context, const void* pixels, unsigned short width,
               unsigned short height, bool isRGB, unsigned char quality, bool downsample, const char* comment) {
  if (output == nullptr || pixels == nullptr || width == 0 || height == 0) return false;
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.mgr);
  // libjpeg must not return from its error handler: the encoder is left by a jump.
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1); };
  err.mgr.output_message = [](j_common_ptr) {};
  Destination dest;
  dest.output = output;
  dest.context = context;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest.mgr.init_destination = [](j_compress_ptr c) {
    Destination& d = *reinterpret_cast<Destination*>(c->dest);
    d.mgr.next_output_byte = d.buffer;
    d.mgr.free_in_buffer = sizeof d.buffer;
  };
  dest.mgr.empty_output_buffer = [](j_compress_ptr c) -> boolean {
    Destination& d = *reinterpret_cast<Destination*>(c->dest);
    // libjpeg expects the entire buffer to be written here, whatever free_in_buffer says.
    Flush(d, sizeof d.buffer);
    return TRUE;
  };
  dest.mgr.term_destination = [](j_compress_ptr c) {
    Destination& d = *reinterpret_cast<Destination*>(c->dest);
    // Only the used part is left to send: with 4000 of 4096 bytes free, 96 go out.
    Flush(d, sizeof d.buffer - d.mgr.free_in_buffer);
  };
  cinfo.dest = &dest.mgr;
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = isRGB ? 3 : 1;
  cinfo.in_color_space = isRGB ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality == 0 ? 1 : quality > 100 ? 100 : quality, TRUE);
  // The defaults for RGB input store colour at half resolution in both directions; factors of 1
  // for each component keep it at full resolution.
  if (isRGB && !downsample) {
    for (int i = 0; i < cinfo.num_components; ++i) {
      cinfo.comp_info[i].h_samp_factor = 1;
      cinfo.comp_info[i].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&cinfo, TRUE);
  // A comment marker is only allowed between the start of compression and the first scanline.
  if (comment != nullptr) {
    jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment),
                      static_cast<unsigned>(std::strlen(comment)));
  }
  const std::size_t stride = static_cast<std::size_t>(width) * cinfo.input_components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(static_cast<const JSAMPLE*>(pixels) + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace TooJpeg
