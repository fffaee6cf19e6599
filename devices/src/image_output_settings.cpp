/*
 * Copies the image output settings from the configuration tree into a plain struct and renders
 * such a struct as one line of text ended by a carriage return. The struct is a snapshot, so a
 * later change in the tree does not reach a transfer already using it.
 */
#include <cstdio>

#include "devices/image_format.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace image_format {

ImageOutputSettings CurrentSettings() {
  const auto& standard =
      zarn_configuration::RootAs<zarn_configuration::configuration::Handle>().output_of_image.for_standard;
  ImageOutputSettings s;
  s.xs = standard.windowing.x_s.Get();
  s.ys = standard.windowing.y_s.Get();
  s.xe = standard.windowing.x_e.Get();
  s.ye = standard.windowing.y_e.Get();
  s.skipX = standard.subsampling.skip_x.Get();
  s.skipY = standard.subsampling.skip_y.Get();
  s.bitPerPixel = static_cast<int>(standard.bit_per_pixel.Get());
  s.quality = standard.quality_of_jpeg.Get();
  s.format = static_cast<int>(standard.format.Get());
  s.transferMethod = static_cast<int>(standard.data_transfer_method.Get());
  return s;
}

std::string Report(const ImageOutputSettings& s) {
  static const char* const kFormats[] = {"RES0", "JPEG", "RES2", "BMP", "TIFF"};
  // An unknown format gives an empty name, which %-4s pads to four blanks so the columns stay
  // aligned.
  const char* format = s.format >= 0 && s.format < 5 ? kFormats[s.format] : "";
  // Takes the depth from the setting alone, so for JPEG it can differ from the 8 that BitsPerPixel
  // gives.
  const int bpp = static_cast<int>(SettingBitsPerPixel(s.bitPerPixel));
  char line[100];
  std::snprintf(line, sizeof line, ";Trim(%4d,%4d,%4d,%4d) Sub(%d,%d) Bp%2d Jq%3d Ff%-4s Tr%-4s Fl(%d,%d) Re%d\r",
                static_cast<int>(s.xs), static_cast<int>(s.ys), static_cast<int>(s.xe), static_cast<int>(s.ye),
                static_cast<int>(s.skipX), static_cast<int>(s.skipY), bpp, static_cast<int>(s.quality), format,
                s.transferMethod != 0 ? "ALL" : "PART", 0, 0, 0);
  return line;
}

}  // namespace image_format
