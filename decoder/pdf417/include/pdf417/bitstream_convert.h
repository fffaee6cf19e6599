// Corrected PDF417, MicroPDF417 and CC-A data codewords into label data: text, byte and numeric
// compaction, ECI designators (dropped), Macro PDF417 blocks, the MicroPDF417-only codewords and
// the composite linkage, whose bytes go on to the composite-component decoder.
#pragma once

#include <cstdint>

#include "core/big_integer.h"
#include "core/containers.h"
#include "core/decoded_label.h"
#include "pdf417/cc_abc_decoder.h"

namespace DEC2DZarn {

class BitstreamConvert {
 public:
  static constexpr unsigned kBufferSize = 8192;

  BitstreamConvert() { initBitstreamConvert(); }

  // PDF417: skips the symbol length descriptor; linked when the first data codeword is 920.
  int convertNormalPDF(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, bool& linked);
  // MicroPDF417: the label's modifier receives the linkage marks.
  int convertMicroPDF(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, unsigned& modifier);
  // CC-A: base-928 groups of seven codewords into a bit stream.
  int convertCCA(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, unsigned& modifier);
  int convert(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, bool micro, unsigned& modifier,
              bool& linked);

  void initBitstreamConvert() { pairIndex_ = 0; }

  // Writes count (at most 16) bits of value at bit position, most significant bit of each word first.
  // CC-A codewords (base 928, groups of seven) into bits; false when a group overflows its bits.
  bool CCABitStream(const unsigned short* codewords, unsigned n, Array<unsigned short, 13>& bits, int& bitCount);
  static bool convertValueToBitString(Array<unsigned short, 13>& bits, int const& position, int const& count, unsigned value);

  static const char mixedCharSet[25];
  static const char punctuationCharSet[29];

 private:
  bool HasNext() const { return pos_ < count_; }
  unsigned short Peek(unsigned ahead = 0) const { return cw_[pos_ + ahead]; }
  void SetMode(unsigned short mode) {
    previous_ = current_;
    current_ = mode;
  }

  int convertTextMode2(bool firstCodeword, DecodedLabel& label);
  int ConvertByteMode901_2(DecodedLabel& label);
  int ConvertByteMode924_2(DecodedLabel& label);
  int ConvertByteMode913Shift2(DecodedLabel& label);
  int convertNumericMode2(DecodedLabel& label);
  int ConvertGLI925();
  int ConvertGLI926();
  int ConvertGLI927();
  int ConvertMacroPDFStart928();
  int ConvertMacroPDFOptionField923();
  int ConvertMacroPDFTerminater922();
  int ExcuteOnlyMicroPDFCodeWord(bool firstCodeword, DecodedLabel& label);

  int ConvertByteMode(DecodedLabel& label, bool wholeGroups);
  bool TextValue(unsigned value, DecodedLabel& label);
  bool CheckTextModeValue(unsigned from, unsigned to) const;
  bool CheckNumericValue(unsigned from, unsigned to) const;
  bool CheckGLICorrectness(unsigned count, unsigned collected) const;
  // Reads one numeric group (at most 15 data codewords) at the cursor into digits_.
  bool NumericGroup();
  bool CalcNumericValue(const unsigned short* group, unsigned k);
  bool Convert5CodeWordWithByteMode(const unsigned short* group, unsigned char (&bytes)[6]);
  bool InsertGS(DecodedLabel& label);
  int Finish(DecodedLabel& label);
  int CopyBuffer(DecodedLabel& label, unsigned bitCount);

  const unsigned short* cw_ = nullptr;
  unsigned count_ = 0;
  unsigned pos_ = 0;

  unsigned short current_ = 900;
  unsigned short previous_ = 900;
  unsigned subMode_ = 0;
  bool alphaShift_ = false;
  bool punctuationShift_ = false;
  unsigned pairIndex_ = 0;
  bool macro_ = false;
  std::uint32_t fileId_ = 0;
  std::uint32_t segmentIndex_ = 0;
  bool lastSegment_ = false;
  bool trailer_ = false;
  int lastGS_ = -1;
  bool linkage_ = false;

  unsigned short group_[15] = {};
  unsigned groupCount_ = 0;
  SignedBigInteger<10> value_;
  SignedBigInteger<10> factor_;
  SignedBigInteger<10> work_;
  char digits_[46] = {};
  unsigned digitCount_ = 0;

  unsigned modifier_ = 0;
  CC_ABC_Decoder composite_;
  char buffer_[kBufferSize] = {};
};

}  // namespace DEC2DZarn
