// The records the legacy engine's parts share: the image descriptor, the result codes and the
// result table (the values themselves live in the engine state, legacy_core/engine_core.h). The table's
// functions are here, below the symbologies that register their labels in it.
#pragma once

#include <cstdint>

namespace legacy {

struct DecodeImageInfo {
  const std::uint16_t* orig_image;
  int orig_width;
  int orig_row_skip;
  int orig_height;
  std::uint16_t max_value;
  const std::uint16_t* image;
  int row_skip;
  int width;
  int height;
};


// The engine's result and finder codes, bytes: below 0x80 a decoded label.
constexpr int kResultMaxiCode = 23;
constexpr int kResultMaxiCodeAppended = 24;  // one symbol of a structured append
constexpr int kFinderAztec = 40;             // a finder only: the engine does not decode Aztec Code
constexpr int kResultChina = 53;
constexpr int kResultNone = 0x81;
// The bit every code that is not a decoded label carries.
constexpr int kResultFailedBit = 0x80;
// The label type a read Han Xin symbol registers (its sub-type is kResultChina).
constexpr int kLabelTypeChina = 28;

// The largest image the engine addresses.
constexpr int kMaxImageWidth = 1280;
constexpr int kMaxImageHeight = 1024;

struct LABEL_DATA_st {
  std::uint8_t type;
  std::uint8_t sub_type;
  char aim_id[4];
  unsigned char* data;
  int length;
};

struct STRUCT_APPEND_st {
  int type;
  int mode;
  int id;
  void* data;
  int index;
  int total;
  int offset;
  int state;
  int appended;
  int extra[4];
};

struct MULTIPLE_LABEL_st {
  int code_type;
  STRUCT_APPEND_st struct_append;
  int label_kind;
  int label_status;
  int x[4];
  int y[4];
  LABEL_DATA_st component;
  LABEL_DATA_st result;
};

constexpr int kMultipleLabels = 20;
constexpr int kLabelDataBytes = 8000;
constexpr int kComponentBytes = 123;


void reset_multiple_label();
void force_reset_multiple();
int init_struct_append(STRUCT_APPEND_st* sa);
void invalidate_multiple_label(MULTIPLE_LABEL_st* label);
void set_result2multiple_label(MULTIPLE_LABEL_st* label, const STRUCT_APPEND_st* sa, const int* xs, const int* ys,
                               unsigned char* data, int length, const char* aim, int code_type, int type, int sub_type);
int determine_multiple_label_status(MULTIPLE_LABEL_st* label);
int register_multiple_label_data(MULTIPLE_LABEL_st* label);
void copy_multiple_label(MULTIPLE_LABEL_st* dst, const MULTIPLE_LABEL_st* src);
void set_aim_codeID(const char* aim, int length, int eci);

}  // namespace legacy
