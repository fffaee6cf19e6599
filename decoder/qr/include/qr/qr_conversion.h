// Corrected QR Code, Model 1 and Micro QR data codewords to label data: the mode segments, ECI
// escapes with doubled backslashes, FNC1 as GS, structured append and the fixed-length check.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "qr/qr_codeword.h"

namespace DEC2DZarn {

// Most significant bit first over 8-bit codewords; running past the end is the stream's end.
class QRBitIterator {
 public:
  QRBitIterator(const std::uint16_t* data, unsigned count) : data_(data), count_(count) {}
  bool Read(unsigned bits, std::uint32_t& value);

 private:
  const std::uint16_t* data_;
  unsigned count_;
  unsigned position_ = 0;  // in bits
};

class DataStreamConversionForQRCode {
 public:
  explicit DataStreamConversionForQRCode(const QRSettings& settings)
      : settings_(settings) {}

  // Nonzero when the label holds the converted data.
  int Start(QRModel model, unsigned version, const VirtualArray<std::uint16_t>& data, DecodedLabel& label);

 private:
  bool Numeric(QRModel model, unsigned version, QRBitIterator& it, StackInterface<char>& out, bool& end) const;
  bool AlphaNumeric(QRModel model, unsigned version, QRBitIterator& it, StackInterface<char>& out) const;
  bool Binary(QRModel model, unsigned version, QRBitIterator& it, StackInterface<char>& out) const;
  bool Kanji(QRModel model, unsigned version, QRBitIterator& it, StackInterface<char>& out) const;
  bool Hanzi(QRModel model, unsigned version, QRBitIterator& it, StackInterface<char>& out) const;
  bool ECI(QRBitIterator& it, StackInterface<char>& out);
  bool FirstFNC1(StackInterface<char>& out);
  bool SecondFNC1(QRBitIterator& it, StackInterface<char>& out);
  static bool StructuredAppend(QRBitIterator& it, DecodedLabel& label);
  // `percent`: the segment's last character was a lone "%" (written as GS), which a second one
  // turns back into "%"; a GS from before the segment (a byte-mode FNC1) is left alone.
  bool PushForAlphaNumeric(char c, bool& percent, StackInterface<char>& out) const;
  static bool SetDoubleCharacter(char c, StackInterface<char>& out);
  bool Escaping() const { return (modifier_ & 1u) != 0; }

  const QRSettings& settings_;
  unsigned modifier_ = 0;  // of a QR Code label (a Micro QR label carries none)
};

}  // namespace DEC2DZarn
