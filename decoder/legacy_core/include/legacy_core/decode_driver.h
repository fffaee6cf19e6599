// The decode driver's line records: the symbologies a line try runs and the decode regions that
// accept finder positions. The driver's functions are above the symbologies (legacy/decode_driver.h).
#pragma once

#include "legacy_core/runlength.h"
#include "legacy_core/engine_state.h"

namespace legacy {

struct DECODE_EXEC_STATUS_st {
  unsigned char flag[10];  // 0 QR, 2 MaxiCode, 3 Aztec, 4 PDF417, 5 MicroPDF417, 7 Data Matrix, 8 Han Xin
};

struct DecodeRegion {
  int x[4];
  int y[4];
};

}  // namespace legacy
