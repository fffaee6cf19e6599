// Byte and bit helpers shared by the decoders.
#pragma once

namespace DEC2DZarn {

class Memory {
 public:
  static void* Set(void* destination, int byte, unsigned length);
  // Copies source up to and including its zero, at most length bytes; true when the zero was
  // copied (false leaves the destination unterminated; length 0 copies nothing).
  static bool StringCopy(char* destination, unsigned length, const char* source);
  // Copies length bytes when they fit destinationSize; otherwise copies nothing and answers false.
  static bool MemoryCopy(void* destination, unsigned destinationSize, const void* source, unsigned length);
  // Removes element index; later elements move down, the last is zero-filled.
  static void Delete(void* array, unsigned totalBytes, unsigned elementSize, unsigned index);
  // Opens element index; later elements move up, the last falls off.
  static void Insert(void* array, unsigned totalBytes, unsigned elementSize, unsigned index, const void* element);
  // a[i] - b[i] (unsigned bytes) at the first difference, 0 when equal.
  static int BiggerCompare(const void* a, const void* b, unsigned length);
  static int SmallerCompare(const void* a, const void* b, unsigned length);
  // Clearing a bit also clears bits 16-31: modifier and option words use bits 0-15 only.
  static void SetBit(unsigned& word, unsigned n, bool value);
  static unsigned GetBit(unsigned word, unsigned n);
};

}  // namespace DEC2DZarn
