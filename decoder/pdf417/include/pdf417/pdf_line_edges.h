// The stacked-code line reader's first two steps on one scan line: bilinear samples along it, and
// the edges between its elements.
#pragma once

#include <cstdint>

#include "core/value_types.h"

namespace DEC2DZarn {

// Samples the line from (x, y) in 1/65536 pixel steps (dx, dy), at most maxSamples of them, as
// levels 0..1023 (inverted when negative); returns how many lie inside the frame (0 when none) and
// in first the step of the first of them. wide lets a host with wide lanes take eight samples at a
// time (the same samples).
unsigned PdfSampleLine(const GrayImage& image, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                       unsigned maxSamples, bool negative, unsigned& first, std::uint16_t* samples,
                       bool wide = true);

// The element edges of n samples (levels 0..1023, n at most kPdfMaxLineSamples) in 1/256 sample:
// element k lies between edges[k] and edges[k + 1]. Returns the index of the last edge (the line's
// end); firstDark tells whether element 0 is dark. prefix and squares are work areas of n + 1
// entries; edges holds kPdfMaxLineSamples + 1. wide lets a host with vector lanes test eight
// positions at a time (the same edges).
constexpr unsigned kPdfMaxLineSamples = 2048;
unsigned PdfFindEdges(const std::uint16_t* samples, unsigned n, std::int32_t* prefix, std::uint32_t* squares,
                      std::int32_t* edges, bool& firstDark, bool wide = true);

}  // namespace DEC2DZarn
