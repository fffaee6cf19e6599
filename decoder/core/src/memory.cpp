/*
 * Plain byte-loop helpers for filling, copying, comparing and shifting raw memory, and for
 * reaching single bits of a word. Delete and Insert treat a buffer as a fixed number of equal
 * elements and shift them through CopyElement, so its size never changes. Callers own the buffers;
 * nothing is allocated here.
 */
#include "core/memory.h"

namespace DEC2DZarn {

void* Memory::Set(void* destination, int byte, unsigned length) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  for (unsigned i = 0; i < length; ++i) d[i] = static_cast<unsigned char>(byte);
  return destination;
}

// False means that length characters were written without a terminator, so destination is then no
// C string.
bool Memory::StringCopy(char* destination, unsigned length, const char* source) {
  for (unsigned i = 0; i < length; ++i) {
    destination[i] = source[i];
    if (source[i] == '\0') return true;
  }
  return false;
}

bool Memory::MemoryCopy(void* destination, unsigned destinationSize, const void* source, unsigned length) {
  // An oversized request is refused whole, with destination untouched.
  if (length > destinationSize) return false;
  unsigned char* d = static_cast<unsigned char*>(destination);
  const unsigned char* s = static_cast<const unsigned char*>(source);
  for (unsigned i = 0; i < length; ++i) d[i] = s[i];
  return true;
}

namespace {
void CopyElement(unsigned char* to, const unsigned char* from, unsigned elementSize) {
  for (unsigned i = 0; i < elementSize; ++i) to[i] = from[i];
}
}  // namespace

void Memory::Delete(void* array, unsigned totalBytes, unsigned elementSize, unsigned index) {
  if (elementSize == 0) return;
  unsigned char* a = static_cast<unsigned char*>(array);
  const unsigned count = totalBytes / elementSize;
  if (index >= count) return;
  // Runs upwards so that each element is read before it is overwritten: with four elements and
  // index 1, 2 moves to 1, 3 to 2, and slot 3 is zeroed.
  for (unsigned i = index; i + 1 < count; ++i) {
    CopyElement(a + i * elementSize, a + (i + 1) * elementSize, elementSize);
  }
  Set(a + (count - 1) * elementSize, 0, elementSize);
}

void Memory::Insert(void* array, unsigned totalBytes, unsigned elementSize, unsigned index, const void* element) {
  if (elementSize == 0) return;
  unsigned char* a = static_cast<unsigned char*>(array);
  const unsigned count = totalBytes / elementSize;
  if (index >= count) return;
  // Runs downwards for the same reason, and the last element drops out. The new element is read
  // after the shift, so it must not point at a slot past index.
  for (unsigned i = count - 1; i > index; --i) {
    CopyElement(a + i * elementSize, a + (i - 1) * elementSize, elementSize);
  }
  CopyElement(a + index * elementSize, static_cast<const unsigned char*>(element), elementSize);
}

int Memory::BiggerCompare(const void* a, const void* b, unsigned length) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  for (unsigned i = 0; i < length; ++i) {
    // Bytes compare as unsigned and the first difference decides, giving -255 to 255.
    if (x[i] != y[i]) return static_cast<int>(x[i]) - static_cast<int>(y[i]);
  }
  return 0;
}

int Memory::SmallerCompare(const void* a, const void* b, unsigned length) { return -BiggerCompare(a, b, length); }

void Memory::SetBit(unsigned& word, unsigned n, bool value) {
  const unsigned bit = 1u << (n & 31);
  if (value) {
    word |= bit;
  } else {
    word &= (0xFFFFu - bit);
  }
}

// The bit number wraps at 32, so 33 reads bit 1.
unsigned Memory::GetBit(unsigned word, unsigned n) { return (word >> (n & 31)) & 1u; }

}  // namespace DEC2DZarn
