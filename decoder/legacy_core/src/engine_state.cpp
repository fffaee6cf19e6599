#include "legacy_core/engine_state.h"

namespace legacy {

DecodeImageInfo decode_image_info = {nullptr, 640, 0, 480, 1000, nullptr, 0, 640, 480};
int decodePhase = 0;

}  // namespace legacy
