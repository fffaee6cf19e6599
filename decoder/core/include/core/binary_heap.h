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

// Pushes all n elements of a[] and pops them all, the same comparisons and swaps in the same order
// as a BinaryHeap does, so equal elements end where the heap leaves them; the comparison is inlined
// instead of called through the heap's virtual function and the element swapped whole.
template <typename T, typename Compare>
void HeapSortInPlace(T* a, unsigned n, Compare compare) {
  auto swap = [a](unsigned i, unsigned j) {  // 1-based
    const T t = a[i - 1];
    a[i - 1] = a[j - 1];
    a[j - 1] = t;
  };
  auto cmp = [a, &compare](unsigned i, unsigned j) { return compare(&a[i - 1], &a[j - 1]); };
  for (unsigned count = 1; count <= n; ++count) {
    for (unsigned k = count; k > 1 && cmp(k, k / 2) < 0; k /= 2) swap(k, k / 2);
  }
  for (unsigned count = n; count > 0;) {
    swap(1, count);
    --count;
    unsigned k = 1;
    bool settled = false;
    while (2 * k + 1 <= count) {
      const unsigned c = cmp(2 * k + 1, 2 * k) < 0 ? 2 * k + 1 : 2 * k;
      if (cmp(c, k) >= 0) {
        settled = true;
        break;
      }
      swap(c, k);
      k = c;
    }
    if (!settled && 2 * k == count && cmp(2 * k, k) < 0) swap(2 * k, k);
  }
}

}  // namespace DEC2DZarn
