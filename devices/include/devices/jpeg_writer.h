// Baseline JPEG encoding with a byte sink, on libjpeg-turbo.
#pragma once

namespace TooJpeg {

// Receives the encoded bytes one at a time.
using WRITE_ONE_BYTE = void (*)(unsigned char byte, void* context);

// Encodes width x height pixels (8-bit grey, or RGB triplets when isRGB) as a baseline JPEG of the
// given quality (1-100; values outside are limited). Without downsample every colour component
// keeps full resolution. The comment, when given, goes into a COM segment. False when the image
// cannot be encoded (an empty image, no pixels, no sink).
bool writeJpeg(WRITE_ONE_BYTE output, void* context, const void* pixels, unsigned short width,
               unsigned short height, bool isRGB = true, unsigned char quality = 90, bool downsample = false,
               const char* comment = nullptr);

}  // namespace TooJpeg
