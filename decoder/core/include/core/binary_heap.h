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
  // Guarded push for users that take elements from outside data: false when full.
  bool PushBounded(const T& element) {
    if (count >= capacity) return false;
    Push(&element);
    return true;
  }
};

}  // namespace DEC2DZarn
