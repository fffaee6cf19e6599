// The two pick-line stacks of the postal pipeline (the result and a scratch line), the pixel walk
// of the line being sampled and the stack being filled. The storage belongs to the decoder.
#pragma once

#include "core/containers.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

struct PickLineToolSet {
  static constexpr unsigned kCapacity = 1232;

  StackInterface<PickLineElement> pick;
  StackInterface<PickLineElement> scratch;
  PtrLineSegment line;
  StackInterface<PickLineElement>* current;

  PickLineToolSet(PickLineElement* pickStorage, PickLineElement* scratchStorage)
      : pick(StackInterface<PickLineElement>::Over(pickStorage, kCapacity)),
        scratch(StackInterface<PickLineElement>::Over(scratchStorage, kCapacity)),
        line(),
        current(nullptr) {}
};

}  // namespace DEC2DZarn
