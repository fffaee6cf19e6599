// Reed-Solomon correction of one PDF417 or MicroPDF417 symbol's codewords, with the trust rule that
// doubts corrections leaning on the most erasures the corrector accepts and one retry that takes
// the padding run as known.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/reed_solomon.h"

namespace DEC2DZarn {

class PDFErrorDetection {
 public:
  static constexpr unsigned kCapacity = 2700;

  // True when the codewords were corrected and the correction is trusted; the list then holds only
  // its data codewords (n - ecCount).
  bool Start(unsigned ecCount, StackInterface<unsigned short>& codewords, StackInterface<unsigned short>& erasures);
  // The padding rule: after the first two equal mode codewords (900, 901 or 902) every data codeword
  // up to k - 1 is that value; erasures inside the filled run are dropped. False when there is no run.
  static bool SetFillers(unsigned k, StackInterface<unsigned short>& codewords, StackInterface<unsigned short>& erasures,
                         unsigned& runStart);

 private:
  bool Attempt(unsigned ecCount, StackInterface<unsigned short>& codewords, StackInterface<unsigned short>& erasures);
  static bool Trusted(unsigned ecCount, int erasureCount, int corrected);

  unsigned short savedCodewords_[kCapacity];
  unsigned short savedErasures_[kCapacity];
  int erasurePositions_[kCapacity];
  RSdecodingOfPDF417 rs_;
};

}  // namespace DEC2DZarn
