/*
 * Keeps records of elementWords words in a binary heap numbered from 1, the least by Compare at
 * slot 1; both Push forms sift up and Pop sifts down, swapping whole records.
 */
#include "core/binary_heap.h"

namespace DEC2DZarn {

void CommonBinaryHeap::Swap(std::uint32_t* a, std::uint32_t* b) {
  for (unsigned i = 0; i < elementWords; ++i) {
    const std::uint32_t t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

// Expects the new element already written just past the last one, as the other overload does.
void CommonBinaryHeap::Push() {
  unsigned k = ++count;
  while (k > 1) {
    if (Compare(At(k), At(k / 2)) >= 0) return;
    Swap(At(k), At(k / 2));
    k /= 2;
  }
}

void CommonBinaryHeap::Push(const void* element) {
  const std::uint32_t* from = static_cast<const std::uint32_t*>(element);
  std::uint32_t* to = elements + count * elementWords;
  for (unsigned i = 0; i < elementWords; ++i) to[i] = from[i];
  Push();
}

void CommonBinaryHeap::Pop() {
  if (count == 0) return;
  // The removed root stays readable just past the new count.
  Swap(At(1), At(count));
  --count;
  unsigned k = 1;
  while (2 * k + 1 <= count) {
    const unsigned c = Compare(At(2 * k + 1), At(2 * k)) < 0 ? 2 * k + 1 : 2 * k;
    if (Compare(At(c), At(k)) >= 0) return;
    Swap(At(c), At(k));
    k = c;
  }
  if (2 * k == count && Compare(At(2 * k), At(k)) < 0) Swap(At(2 * k), At(k));
}

}  // namespace DEC2DZarn
