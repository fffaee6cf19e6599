/*
 * Builds label records and stores them in the frame's table. set_result2multiple_label fills a
 * record that borrows the caller's data pointer, and register_multiple_label_data copies the bytes
 * into the engine state's buffers for the next free entry, so the borrowed data must live until
 * then. Kind 5 with status 11 marks a record that may be registered. The table's count alone
 * decides which entries are in use.
 */
#include <cstring>

#include "legacy_core/engine_core.h"
#include "legacy_core/engine_state.h"

namespace legacy {

// The frame's result table: MaxiCode and Han Xin Code register their labels in it, the driver above
// them resets and reads it.

void reset_multiple_label() { EngineCore().multiple_label_count = 0; }
void force_reset_multiple() { EngineCore().multiple_label_count = 0; }

int init_struct_append(STRUCT_APPEND_st* sa) {
  std::memset(sa, 0, sizeof *sa);
  sa->data = nullptr;
  sa->type = kResultNone;
  sa->state = kResultNone;
  return kResultNone;
}

// Clears the pointers, lengths and append flag; the other fields keep their values.
void invalidate_multiple_label(MULTIPLE_LABEL_st* label) {
  label->result.data = nullptr;
  label->result.length = 0;
  label->component.data = nullptr;
  label->component.length = 0;
  label->struct_append.appended = 0;
  label->struct_append.data = nullptr;
}

void set_result2multiple_label(MULTIPLE_LABEL_st* label, const STRUCT_APPEND_st* sa, const int* xs, const int* ys,
                               unsigned char* data, int length, const char* aim, int code_type, int type, int sub_type) {
  invalidate_multiple_label(label);
  for (int i = 0; i < 4; ++i) {
    label->x[i] = xs[i];
    label->y[i] = ys[i];
  }
  label->code_type = code_type;
  label->label_kind = 5;
  label->label_status = 11;
  label->struct_append = *sa;
  label->struct_append.data = nullptr;
  label->result.type = static_cast<std::uint8_t>(type);
  label->result.sub_type = static_cast<std::uint8_t>(sub_type);
  label->result.data = data;
  label->result.length = length;
  // Four bytes are copied whatever the text's length, so aim must have four readable bytes.
  std::memcpy(label->result.aim_id, aim, 4);
  label->component.type = kResultNone;
  label->component.sub_type = kResultNone;
  label->component.length = 0;
  std::memset(label->component.aim_id, 0, 4);
  // Kind 2 makes register_multiple_label_data refuse a failed read.
  if ((type & kResultFailedBit) != 0) label->label_kind = 2;
}

int determine_multiple_label_status(MULTIPLE_LABEL_st* /*label*/) { return 0; }

namespace {

// A destination that has a buffer receives the bytes; one without takes the source pointer, and
// both then share the data.
void CopyData(LABEL_DATA_st& dst, const LABEL_DATA_st& src, int capacity) {
  dst.type = src.type;
  dst.sub_type = src.sub_type;
  std::memcpy(dst.aim_id, src.aim_id, 4);
  dst.length = src.length;
  if (dst.data != nullptr) {
    if (src.length > 0 && src.length <= capacity && src.data != nullptr) std::memcpy(dst.data, src.data, src.length);
  } else {
    dst.data = src.data;
  }
}

}  // namespace

void copy_multiple_label(MULTIPLE_LABEL_st* dst, const MULTIPLE_LABEL_st* src) {
  dst->code_type = src->code_type;
  dst->label_kind = src->label_kind;
  dst->label_status = src->label_status;
  for (int i = 0; i < 4; ++i) {
    dst->x[i] = src->x[i];
    dst->y[i] = src->y[i];
  }
  // The destination's own append pointer survives the structure copy.
  void* keep = dst->struct_append.data;
  dst->struct_append = src->struct_append;
  dst->struct_append.data = keep;
  CopyData(dst->component, src->component, kComponentBytes);
  CopyData(dst->result, src->result, kLabelDataBytes);
}

int register_multiple_label_data(MULTIPLE_LABEL_st* label) {
  if (label->label_kind != 5 || label->label_status != 11) return -1;
  // A record longer than the table's buffers is refused, never cut or written past them.
  if (label->result.length < 0 || label->result.length > kLabelDataBytes || label->component.length < 0 ||
      label->component.length > kComponentBytes) {
    return -1;
  }
  // A full table sets the caller's status to 14, so the same record fails the first check if
  // offered again unchanged.
  if (EngineCore().multiple_label_count >= kMultipleLabels) {
    label->label_status = 14;
    return -1;
  }
  MULTIPLE_LABEL_st& e = EngineCore().multiple_label[EngineCore().multiple_label_count];
  // The buffers must be set before the copy: on a null pointer CopyData would store the caller's
  // instead.
  e.result.data = EngineCore().ans_DATA16[EngineCore().multiple_label_count];
  e.component.data = EngineCore().ans_DATA16_1d[EngineCore().multiple_label_count];
  copy_multiple_label(&e, label);
  ++EngineCore().multiple_label_count;
  return 0;
}

void set_aim_codeID(const char* /*aim*/, int /*length*/, int /*eci*/) {}

}  // namespace legacy
