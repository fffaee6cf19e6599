#include "core/binary_heap.h"

namespace DEC2DZarn {

void CommonBinaryHeap::Swap(std::uint32_t* a, std::uint32_t* b) {
  for (unsigned i = 0; i < elementWords; ++i) {
    const std::uint32_t t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

namespace {

// Elements up to this size move through a hole: each level costs one copy instead of a swap.
constexpr unsigned kHoleWords = 16;

void Copy(std::uint32_t* to, const std::uint32_t* from, unsigned words) {
  for (unsigned i = 0; i < words; ++i) to[i] = from[i];
}

}  // namespace

void CommonBinaryHeap::Push() {
  unsigned k = ++count;
  if (elementWords > kHoleWords) {
    while (k > 1) {
      if (Compare(At(k), At(k / 2)) >= 0) return;
      Swap(At(k), At(k / 2));
      k /= 2;
    }
    return;
  }
  // The new element rises past every parent it sorts before; the parents move down.
  std::uint32_t rising[kHoleWords];
  Copy(rising, At(k), elementWords);
  while (k > 1 && Compare(rising, At(k / 2)) < 0) {
    Copy(At(k), At(k / 2), elementWords);
    k /= 2;
  }
  Copy(At(k), rising, elementWords);
}

void CommonBinaryHeap::Push(const void* element) {
  const std::uint32_t* from = static_cast<const std::uint32_t*>(element);
  std::uint32_t* to = elements + count * elementWords;
  for (unsigned i = 0; i < elementWords; ++i) to[i] = from[i];
  Push();
}

void CommonBinaryHeap::Pop() {
  if (count == 0) return;
  const unsigned last = count;
  if (elementWords > kHoleWords) {
    Swap(At(1), At(last));
    --count;
    unsigned k = 1;
    while (2 * k + 1 <= count) {
      const unsigned c = Compare(At(2 * k + 1), At(2 * k)) < 0 ? 2 * k + 1 : 2 * k;
      if (Compare(At(c), At(k)) >= 0) return;
      Swap(At(c), At(k));
      k = c;
    }
    if (2 * k == count && Compare(At(2 * k), At(k)) < 0) Swap(At(2 * k), At(k));
    return;
  }
  // The last element sinks from the top through a hole; the top goes where the last one was.
  std::uint32_t sinking[kHoleWords], top[kHoleWords];
  Copy(sinking, At(last), elementWords);
  Copy(top, At(1), elementWords);
  --count;
  unsigned k = 1;
  while (2 * k + 1 <= count) {
    const unsigned c = Compare(At(2 * k + 1), At(2 * k)) < 0 ? 2 * k + 1 : 2 * k;
    if (Compare(At(c), sinking) >= 0) break;
    Copy(At(k), At(c), elementWords);
    k = c;
  }
  if (2 * k == count && Compare(At(2 * k), sinking) < 0) {
    Copy(At(k), At(2 * k), elementWords);
    k = 2 * k;
  }
  Copy(At(k), sinking, elementWords);
  Copy(At(last), top, elementWords);
}

}  // namespace DEC2DZarn
