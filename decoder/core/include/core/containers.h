// Fixed-capacity containers. Each is a view over storage its owner declared (a member, a local
// array or a table carved from the scratch area); none allocates and none checks an index. Pushes
// come in a guarded form, which refuses when full, and an unguarded one for callers that have
// bounded the count by the capacity themselves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DEC2DZarn {

// The slot before p: an empty stack's top. Formed through an integer so that no out-of-bounds
// pointer arithmetic is written.
template <typename T>
T* SlotBefore(T* p) {
  return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(p) - sizeof(T));
}

// N elements stored inline, no count.
template <typename T, unsigned N>
struct Array {
  T element[N];

  static constexpr unsigned Capacity() { return N; }
  T& operator[](unsigned i) { return element[i]; }
  const T& operator[](unsigned i) const { return element[i]; }
  T* Data() { return element; }
  const T* Data() const { return element; }
};

// Visits first..last (inclusive) forwards (step +1) or backwards (step -1).
template <typename T>
struct ArrayIterator {
  T* first;
  T* last;
  T* current;
  int step;

  static ArrayIterator Forward(T* p, T* q) { return ArrayIterator{p, q, p, +1}; }
  static ArrayIterator Backward(T* q, T* p) { return ArrayIterator{q, p, q, -1}; }

  bool HasNext() const { return step * (current - last) <= 0; }
  // Index of the element under current, counting visits from 0.
  int Index() const { return static_cast<int>(step * (current - first)); }
  T& Next() {
    T& value = *current;
    current += step;
    return value;
  }
};

// Bounded stack; limit is the last usable slot (not one past it), top the newest element.
template <typename T>
struct StackInterface {
  T* first;
  T* limit;
  T* top;

  static StackInterface Over(T* storage, unsigned capacity) {
    return StackInterface{storage, storage + capacity - 1, SlotBefore(storage)};
  }
  template <unsigned N>
  static StackInterface Over(Array<T, N>& array) {
    return Over(array.element, N);
  }

  unsigned Count() const {
    return static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(top) - reinterpret_cast<std::uintptr_t>(SlotBefore(first))) /
                                 sizeof(T));
  }
  unsigned Capacity() const { return static_cast<unsigned>(limit - first + 1); }
  bool IsEmpty() const { return top == SlotBefore(first); }
  bool IsFull() const { return top == limit; }
  void Clear() { top = SlotBefore(first); }

  // Guarded push: false and unchanged when full.
  bool Push(const T& value) {
    if (top == limit) return false;
    PushUnguarded(value);
    return true;
  }
  // Unguarded push: the caller has proven the capacity sufficient.
  void PushUnguarded(const T& value) { *Advance() = value; }
  // Guarded slot for in-place filling: null when full.
  T* PushSlot() {
    if (top == limit) return nullptr;
    return Advance();
  }
  T* Advance() {
    top = IsEmpty() ? first : top + 1;
    return top;
  }
  bool Pop() {
    if (IsEmpty()) return false;
    top = (top == first) ? SlotBefore(first) : top - 1;
    return true;
  }

  T& operator[](unsigned i) { return first[i]; }
  const T& operator[](unsigned i) const { return first[i]; }
  T& Top() { return *top; }
  const T& Top() const { return *top; }
};

// Visits a ring from its newest element to its oldest.
template <typename T>
struct RingStackIterator {
  T* last;
  T* first;
  T* top;
  T* oldest;
  T* current;
  int step;
  bool empty;
  bool finished;

  void Next() {
    finished = (current == oldest);
    if (current == first) {
      current = last;
    } else {
      current += step;
    }
  }
  T& Current() const { return *current; }
};

// A ring that keeps the most recent pushes and overwrites the oldest; end is one past the last slot.
template <typename T>
struct RingStackInterface {
  T* first;
  T* end;
  T* top;
  unsigned count;
  // Named so that copies carry zeros rather than whatever a register held: a fresh handle is then the
  // same bytes whatever built it.
  unsigned spare;

  static RingStackInterface Over(T* storage, unsigned capacity) {
    return RingStackInterface{storage, storage + capacity, storage + capacity - 1, 0, 0};
  }
  template <unsigned N>
  static RingStackInterface Over(Array<T, N>& array) {
    return Over(array.element, N);
  }

  unsigned Capacity() const { return static_cast<unsigned>(end - first); }
  void Clear() { count = 0; }

  void Push(const T& value) {
    ++top;
    if (top == end) top = first;
    if (count < Capacity()) ++count;
    *top = value;
  }

  RingStackIterator<T> GetReverceIterator() const {
    RingStackIterator<T> it;
    it.last = end - 1;
    it.first = first;
    it.step = -1;
    if (count == 0) {
      it.top = it.current = it.oldest = nullptr;
      it.empty = it.finished = true;
      return it;
    }
    it.top = it.current = top;
    const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(count) - 1;
    it.oldest = (top - first >= back) ? top - back : top + ((end - first) - back);
    it.empty = it.finished = false;
    return it;
  }
};

// A fixed view; the handle's scratch area reaches each decoder as VirtualArray<unsigned char>.
template <typename T>
struct VirtualArray {
  T* data;
  unsigned count;

  T& operator[](unsigned i) { return data[i]; }
  const T& operator[](unsigned i) const { return data[i]; }
};

// A view whose producer sets length to what it wrote; the storage fits the largest length.
template <typename T>
struct VariableLengthVirtualArray {
  T* data;
  unsigned length;

  T& operator[](unsigned i) { return data[i]; }
  const T& operator[](unsigned i) const { return data[i]; }
};

// Row-major table; element (column i, row j) is data[i + j * columns].
template <typename T>
struct VirtualTable {
  T* data;
  unsigned size;
  unsigned columns;
  unsigned rows;

  T& At(unsigned column, unsigned row) { return data[column + row * columns]; }
  const T& At(unsigned column, unsigned row) const { return data[column + row * columns]; }
};

// A VirtualTable made with its largest shape and reshaped per symbol within it.
template <typename T>
struct VariableSizeVirtualTable : VirtualTable<T> {
  unsigned maxColumns;
  unsigned maxRows;

  static VariableSizeVirtualTable Over(T* storage, unsigned maxColumns, unsigned maxRows) {
    VariableSizeVirtualTable t;
    t.data = storage;
    t.size = maxColumns * maxRows;
    t.columns = maxColumns;
    t.rows = maxRows;
    t.maxColumns = maxColumns;
    t.maxRows = maxRows;
    return t;
  }
  // False (shape unchanged) when the shape exceeds the storage.
  bool Reshape(unsigned columns, unsigned rows) {
    if (columns > maxColumns || rows > maxRows) return false;
    this->columns = columns;
    this->rows = rows;
    this->size = columns * rows;
    return true;
  }
};

// The most bytes that SharedMemoryDistributor::Take<T>(n) uses: the elements and the widest
// alignment gap before them.
template <typename T>
constexpr unsigned CarvedBytes(unsigned n = 1) {
  return static_cast<unsigned>(n * sizeof(T) + alignof(T) - 1);
}

// Hands out work tables from one scratch area while the decoder handle is built.
struct SharedMemoryDistributor {
  unsigned char* base;
  unsigned size;
  unsigned offset;

  static SharedMemoryDistributor Over(const VirtualArray<unsigned char>& area, unsigned start = 0) {
    return SharedMemoryDistributor{area.data, area.count, start};
  }
  unsigned char* Current() const { return base + offset; }
  // Takes bytes at the current offset, aligned for T; null when they do not fit the area.
  template <typename T>
  T* Take(unsigned elements) {
    const unsigned align = alignof(T);
    const unsigned start = (offset + align - 1) / align * align;
    const unsigned bytes = elements * static_cast<unsigned>(sizeof(T));
    if (start > size || bytes > size - start) return nullptr;
    offset = start + bytes;
    return reinterpret_cast<T*>(base + start);
  }
};

}  // namespace DEC2DZarn
