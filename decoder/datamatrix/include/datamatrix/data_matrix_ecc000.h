// ECC 000-140: the module placement tables, the master random stream, the header, the
// convolutional codes with their sequential (Fano) decoder, the six text formats and the CRC.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "datamatrix/data_matrix_codeword.h"

namespace DEC2DZarn {

class ECC000 {
 public:
  static constexpr unsigned kSizes = 21;        // data areas 7, 9, ..., 47
  static constexpr unsigned kMaxArea = 47 * 47;  // bits of the largest stream
  static constexpr unsigned kStreamBytes = (kMaxArea + 7) / 8;
  static const std::uint8_t masterRandom[kStreamBytes];

  // Module index (row x n + column of the data area) of every stream bit; null for another n.
  static const std::uint16_t* Placement(unsigned n);

  // Reads the n x n data area (true: the symbol's dark colour) into the XORed byte stream.
  static bool CalcDataStream(unsigned n, const VirtualTable<bool>& area, bool mirrored, DataStreamForDataMatrix& stream);
  // The ideal symbol ((n + 2) squared, true where light in the image) of the data area from the
  // received-order stream in quality (not yet XORed).
  static void CalcCompleteBinarizationTable(unsigned n, const std::uint8_t* quality, bool mirrored, bool negative,
                                            VirtualTable<bool>& table);
};

// Bits most significant first over the bytes of a stream.
class BitIterator {
 public:
  BitIterator(const std::uint16_t* data, unsigned bytes, unsigned bits) : data_(data), bytes_(bytes), bits_(bits) {}
  // False past the stream's last bit.
  bool Read(unsigned count, std::uint32_t& value);
  // count bits, least significant first.
  bool ReadLsbFirst(unsigned count, std::uint32_t& value);
  unsigned Position() const { return position_; }
  void Skip(unsigned count) { position_ += count; }

 private:
  const std::uint16_t* data_;
  unsigned bytes_;
  unsigned bits_;
  unsigned position_ = 0;
};

struct FanoData {
  unsigned m = 0;  // memory
  unsigned k = 0;  // input bits per step
  unsigned n = 0;  // output bits per step
  int w = 0;       // disagreement penalty
  int delta = 0;   // threshold spacing
  std::uint32_t generator[4] = {};
  bool Initialize(unsigned code);
};

class ConvolutionErrorCorrect {
 public:
  static constexpr unsigned kMaxSteps = 1045;
  static constexpr unsigned kBudgetPerStep = 400;  // Fano moves allowed per trellis step

  // Decodes the stream after the 19 header bits of an n x n data area with code 0-11 into
  // decoded (bytes, first symbol most significant); with quality, the re-encoded stream behind
  // its header goes into qualityBuffer and corrected counts the bytes that differ.
  bool Start(const DataStreamForDataMatrix& stream, unsigned n, unsigned code, bool quality,
             std::uint16_t* decoded, unsigned& decodedBytes, std::uint8_t* qualityBuffer, unsigned& corrected);
  unsigned moves = 0;  // Fano moves of the last decode

 private:
  unsigned Branch(std::uint32_t state, unsigned input) const;  // output symbol
  int Metric(unsigned received, unsigned output) const;
  // Branches from the node ranked by metric (ties by value); rank r answers the r-th best.
  unsigned RankedInput(std::uint32_t state, unsigned received, unsigned rank, int& metric) const;
  std::uint32_t Next(std::uint32_t state, unsigned input) const;

  FanoData code_;
  std::uint16_t received_[kMaxSteps] = {};
  std::uint8_t input_[kMaxSteps] = {};
  std::uint8_t rank_[kMaxSteps] = {};
  std::uint32_t state_[kMaxSteps + 1] = {};
  std::int32_t metric_[kMaxSteps + 1] = {};
};

class DataStreamConversionForECC000 {
 public:
  // Answers 1 with the label's data and identifier written, 0 on any failure.
  int Start(const DataStreamForDataMatrix& stream, unsigned n, bool quality, std::uint8_t* qualityBuffer,
            DecodedLabel& label, unsigned& corrected);

  // 0-5 the format of ECC 000, 6 + code for a convolutional code; false when unreadable.
  static bool GetErrorLevel(unsigned n, BitIterator& it, unsigned& level, unsigned& format);
  static char GetBaseXXCharacter(unsigned value, bool digitsOnly);
  static bool CheckCRC(const char* text, unsigned format, unsigned value, unsigned count);
  static void SetCRC_Register(unsigned bit, unsigned& reg);
  bool DevelopText(unsigned format, unsigned count, BitIterator& it, char* text) const;

  ConvolutionErrorCorrect convolution;

 private:
  std::uint16_t decoded_[ECC000::kStreamBytes] = {};
  char text_[512] = {};
};

}  // namespace DEC2DZarn
