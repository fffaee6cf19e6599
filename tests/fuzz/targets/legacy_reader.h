// The legacy engine targets' view of an input: bytes in order, 0 once it is used up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "legacy/engine.h"

namespace legacy_fuzz {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  int Byte() { return at < size ? data[at++] : 0; }
  // A value from -span to span.
  int Signed(int span) { return Byte() % (2 * span + 1) - span; }
};

// The target's own engine state, bound for every input (nothing else binds one here).
inline void BindOwnEngine() {
  static legacy::EngineState state;
  legacy::BindEngine(&state);
}

}  // namespace legacy_fuzz
