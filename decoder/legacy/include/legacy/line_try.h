// One line try of the legacy engine: the per-try enables from the settings, the line's
// run-lengths, and the decode driver's finder searches and decoders on it.
#pragma once

#include <cstdint>

#include "legacy/decode_driver.h"
#include "legacy_core/geometry.h"

namespace legacy {

struct NEW_DECODE_INFO_st {
  unsigned char region_id;
  DECODE_EXEC_STATUS_st enables;
  unsigned char laplacian;
  int x0, y0, x1, y1;
};

struct tagGrayImage_t {
  const std::uint16_t* samples;
  int width;
  int height;
  NEW_DECODE_INFO_st* info;
  DECODE_EXEC_STATUS_st* handled;
};

tagGrayImage_t* GetGrayImage();
// The segment the common search starts its three parallel lines on so that the middle one runs on
// p1-p2; p1-p2 itself when that start would leave a width x height image.
void COM_centred_start(const POINT_st* p1, const POINT_st* p2, int width, int height, POINT_st* start,
                       POINT_st* end);
unsigned char decmulti_all_next(const DECODE_EXEC_STATUS_st* enables, DECODE_EXEC_STATUS_st* completed,
                                PICLINE_INFO* line);
unsigned char decmulti_all(const DECODE_EXEC_STATUS_st* enables, DECODE_EXEC_STATUS_st* completed, PICLINE_INFO* line);
int TryDecodeOnLineForFix2DEx(tagGrayImage_t* g, int x1, int y1, int x2, int y2);
int TryDecodeOnLineEx(tagGrayImage_t* g, int x1, int y1, int x2, int y2);

// Han Xin Code's share of the driver: the finder search on the segment and the decoder.
int search_finder_CHINA(const POINT_st* start, const POINT_st* end, int laplacian);
unsigned char decode_china(int kind);

}  // namespace legacy
