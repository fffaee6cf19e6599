// A binary heap over an array owned elsewhere, with a virtual comparator. It is 1-based in its
// arithmetic and compares count with no capacity: callers bound their pushes. Pushing n elements
// in place and popping them all sorts the array in reverse compare order.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

class CommonBinaryHeap {
 public:
  std::uint32_t* elements;
  unsigned elementWords;
  unsigned count;

  CommonBinaryHeap(std::uint32_t* elements, unsigned elementWords) : elements(elements), elementWords(elementWords), count(0) {}
  virtual ~CommonBinaryHeap() = default;
  // Negative when a belongs nearer the top than b.
  virtual int Compare(const std::uint32_t* a, const std::uint32_t* b) const = 0;

  // The caller has written the new element at index count.
  void Push();
  void Push(const void* element);
  // The removed top stays readable just past the heap, at index count.
  void Pop();
  void Swap(std::uint32_t* a, std::uint32_t* b);

 protected:
  std::uint32_t* At(unsigned oneBased) const { return elements + (oneBased - 1) * elementWords; }
};

template <typename T>
class BinaryHeap : public CommonBinaryHeap {
  static_assert(sizeof(T) % sizeof(std::uint32_t) == 0, "heap elements are whole words");

 public:
  using CompareFunction = int (*)(const T*, const T*);
  unsigned capacity;
  CompareFunction compare;

  BinaryHeap(T* storage, unsigned capacity, CompareFunction compare)
      : CommonBinaryHeap(reinterpret_cast<std::uint32_t*>(storage), sizeof(T) / sizeof(std::uint32_t)),
        capacity(capacity),
        compare(compare) {}
  int Compare(const std::uint32_t* a, const std::uint32_t* b) const override {
    return compare(reinterpret_cast<const T*>(a), reinterpret_cast<const T*>(b));
  }
  // The word-wise heap's push and pop with the element type known: the same comparisons and swaps
  // in the same order, the comparison called directly and the element swapped whole.
  void Push() {
    T* a = Data();
    for (unsigned k = ++count; k > 1 && compare(&a[k - 1], &a[k / 2 - 1]) < 0; k /= 2) SwapWhole(a[k - 1], a[k / 2 - 1]);
  }
  void Push(const void* element) {
    Data()[count] = *static_cast<const T*>(element);
    Push();
  }
  void Pop() {
    if (count == 0) return;
    T* a = Data();
    SwapWhole(a[0], a[count - 1]);
    const unsigned n = --count;
    unsigned k = 1;
    while (2 * k + 1 <= n) {
      const unsigned c = compare(&a[2 * k], &a[2 * k - 1]) < 0 ? 2 * k + 1 : 2 * k;
      if (compare(&a[c - 1], &a[k - 1]) >= 0) return;
      SwapWhole(a[c - 1], a[k - 1]);
      k = c;
    }
    if (2 * k == n && compare(&a[2 * k - 1], &a[k - 1]) < 0) SwapWhole(a[2 * k - 1], a[k - 1]);
  }
  // Guarded push for users that take elements from outside data: false when full.
  bool PushBounded(const T& element) {
    if (count >= capacity) return false;
    Push(&element);
    return true;
  }

 private:
  T* Data() const { return reinterpret_cast<T*>(elements); }
  static void SwapWhole(T& a, T& b) {
    const T t = a;
    a = b;
    b = t;
  }
};

// Pushes all n elements of a[] and pops them all, the same comparisons in the same order as a
// BinaryHeap does, so equal elements end where the heap leaves them; the comparison is inlined
// instead of called through the heap's virtual function. The element being sifted is held aside
// and written once where it settles: each of the heap's swaps then moves one element, not two.
template <typename T, typename Compare>
void HeapSortInPlace(T* a, unsigned n, Compare compare) {
  if (n < 2) return;
  // 1-based positions, as the heap counts them (no pointer before the array: a may be null when n is 0).
  auto h = [a](unsigned i) -> T& { return a[i - 1]; };
  for (unsigned count = 2; count <= n; ++count) {
    unsigned k = count;
    if (compare(&h(k), &h(k / 2)) >= 0) continue;
    const T t = h(k);
    do {
      h(k) = h(k / 2);
      k /= 2;
    } while (k > 1 && compare(&t, &h(k / 2)) < 0);
    h(k) = t;
  }
  for (unsigned count = n; count > 1;) {
    const T t = h(count);
    h(count) = h(1);
    --count;
    unsigned k = 1;
    for (;;) {
      unsigned c;
      if (2 * k + 1 <= count) {
        c = compare(&h(2 * k + 1), &h(2 * k)) < 0 ? 2 * k + 1 : 2 * k;
      } else if (2 * k == count) {
        c = 2 * k;
      } else {
        break;
      }
      if (compare(&h(c), &t) >= 0) break;
      h(k) = h(c);
      k = c;
      if (c == count) break;  // the lone last child: nothing below it
    }
    h(k) = t;
  }
}

}  // namespace DEC2DZarn
