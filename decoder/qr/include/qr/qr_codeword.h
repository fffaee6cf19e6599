// From module tables to corrected codewords for QR Code Model 2, Model 1 and Micro QR: function
// modules and codeword placement, unmasking, the codeword stream, erasure candidates and
// Reed-Solomon correction block by block.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/containers.h"
#include "core/reed_solomon.h"
#include "qr/qr_format.h"

namespace DEC2DZarn {

// Codewords of a symbol; after correction count is the number of data codewords.
struct DataStreamForQRCode {
  static constexpr unsigned kCapacity = 4096;
  std::uint16_t codewords[kCapacity];
  unsigned count;
};

struct BitAndLuminance {
  bool bit;  // binarized module, true = light
  std::uint16_t luminance;
};

enum class QRModel { kModel1 = 0, kModel2 = 1, kMicro = 2 };

inline unsigned QRSymbolSize(QRModel model, unsigned version) {
  return model == QRModel::kMicro ? 2 * version + 9 : 4 * version + 17;
}

// Builds the bit-sequence table: -1 for function modules and remainder bits, otherwise the
// module's bit index into the codeword stream (codeword b / 8, mask 128 >> b % 8).
class CalcDataSequenceSubroutineForQRCode {
 public:
  bool StartForModel2(unsigned version, const QRFormatInformation& format, VariableSizeVirtualTable<int>& table,
                      unsigned& count);
  bool StartForModel1(unsigned version, const QRFormatInformation& format, VariableSizeVirtualTable<int>& table,
                      unsigned& count);
  // The same, with the bit positions QRCodewordLayer::CalcBitPositions(mirrored, table, count,
  // positions) gives written while the table is (every bit shows once in these tables).
  bool StartForModel2(unsigned version, const QRFormatInformation& format, VariableSizeVirtualTable<int>& table,
                      unsigned& count, std::uint16_t* positions, bool mirrored);
  bool StartForModel1(unsigned version, const QRFormatInformation& format, VariableSizeVirtualTable<int>& table,
                      unsigned& count, std::uint16_t* positions, bool mirrored);
  bool StartForMicro(unsigned version, const MicroQRFormatInformation& format, VariableSizeVirtualTable<int>& table,
                     unsigned& count);

  static void SetFunctionPatternModel2(unsigned version, VariableSizeVirtualTable<int>& table);
  static void SetFunctionPatternModel1(unsigned version, VariableSizeVirtualTable<int>& table);
  static void SetFunctionPatternMicro(unsigned version, VariableSizeVirtualTable<int>& table);

 private:
  // With positions, each placed bit's module index there as well (mirrored: read transposed).
  void SetDataSequencePatternModel2(const int* map, unsigned codewords, VariableSizeVirtualTable<int>& table,
                                    std::uint16_t* positions = nullptr, bool mirrored = false) const;
  void SetDataSequencePatternModel1(unsigned codewords, VariableSizeVirtualTable<int>& table,
                                    std::uint16_t* positions = nullptr, bool mirrored = false) const;
  void SetDataSequencePatternMicro(unsigned data, unsigned codewords, bool halfLast,
                                   VariableSizeVirtualTable<int>& table) const;

  int interleave_[DataStreamForQRCode::kCapacity];
};

// Erasure candidates: codewords by rising contrast, up to the first of ordinary contrast.
class CalcErasureIndexSubroutine {
 public:
  static constexpr unsigned kMaxCandidates = 4096;
  bool Start(bool negative, const VariableLengthVirtualArray<BitAndLuminance>& bits,
             VariableLengthVirtualArray<unsigned short>& candidates);

 private:
  struct Contrast {
    std::uint32_t index;
    std::int32_t contrast;
  };
  Contrast work_[kMaxCandidates];
};

// The module-reading steps the QR decoder runs on a sampled symbol.
class QRCodewordLayer {
 public:
  static constexpr unsigned kBlockCapacity = 256;

  static bool MaskCondition(unsigned mask, unsigned i, unsigned j);
  // The mask's conditions along row i: bit j % 12 for column j (the masks repeat every 12 modules).
  static unsigned MaskRow(unsigned mask, unsigned i);
  static void Masking(bool mirrored, unsigned mask, const VirtualTable<bool>& in, VariableSizeVirtualTable<bool>& out);
  static void MaskingForMicro(bool mirrored, unsigned mask, const VirtualTable<bool>& in,
                              VariableSizeVirtualTable<bool>& out);
  static bool CalcDataStream(bool mirrored, const VirtualTable<int>& sequence, const VirtualTable<bool>& unmasked,
                             unsigned count, DataStreamForQRCode& stream);
  // Masking then CalcDataStream in one pass, without the unmasked table: the modules as sampled,
  // the stream as those two leave it (false where CalcDataStream refuses).
  static bool CalcMaskedDataStream(bool mirrored, unsigned mask, const VirtualTable<int>& sequence,
                                   const VirtualTable<bool>& modules, unsigned count, DataStreamForQRCode& stream);
  // The sides up to which CalcMaskedDataStreamAt reads by positions, and the positions' length.
  static constexpr unsigned kPositionSide = 192;
  static constexpr unsigned kPositions = 8 * DataStreamForQRCode::kCapacity;
  // Where each of the 8 * count stream bits lies among the modules (index y * n + x of the module
  // the sequence table puts it on, read plain or mirrored; n * n where no cell holds it); false
  // for a table CalcMaskedDataStream refuses or one over kPositionSide, or when a bit shows twice.
  static bool CalcBitPositions(bool mirrored, const VirtualTable<int>& sequence, unsigned count,
                               std::uint16_t* positions);
  // CalcMaskedDataStream by those positions (built from the same table, orientation and count):
  // the modules unmasked into dark (n * n + 1 bytes, 1 = dark) a row at a time, then each codeword
  // gathered from its eight bits.
  static bool CalcMaskedDataStreamAt(bool mirrored, unsigned mask, const std::uint16_t* positions,
                                     const VirtualTable<int>& sequence, const VirtualTable<bool>& modules,
                                     unsigned count, std::uint8_t* dark, DataStreamForQRCode& stream);
  static bool CalcBitAndLuminance(const VirtualTable<int>& sequence, const VirtualTable<bool>& modules,
                                  const CommonLuminanceMap& map, unsigned count, bool mirrored,
                                  VariableLengthVirtualArray<BitAndLuminance>& bits, unsigned capacity);
  // CalcBitAndLuminance by the bit positions CalcBitPositions gives for the same table, orientation
  // and count: each bit read where it lies (the table itself read where the shapes differ).
  static bool CalcBitAndLuminanceAt(const std::uint16_t* positions, const VirtualTable<int>& sequence,
                                    const VirtualTable<bool>& modules, const CommonLuminanceMap& map, unsigned count,
                                    bool mirrored, VariableLengthVirtualArray<BitAndLuminance>& bits,
                                    unsigned capacity);

  // One block of n codewords, k of them data; true when corrected.
  bool CorrectErrors(std::uint16_t* block, unsigned n, unsigned k, unsigned p, int& corrected);
  bool CorrectErrors(int* erasures, unsigned erasureCount, std::uint16_t* block, unsigned n, unsigned k, unsigned p,
                     int& corrected);

  bool CorrectDataStreamModel2(unsigned version, const QRFormatInformation& format, DataStreamForQRCode& stream);
  bool CorrectDataStreamModel2(unsigned version, const QRFormatInformation& format,
                               const VariableLengthVirtualArray<unsigned short>& candidates,
                               DataStreamForQRCode& stream);
  bool CorrectDataStreamModel1(unsigned version, const QRFormatInformation& format, DataStreamForQRCode& stream);
  bool CorrectDataStreamMicro(unsigned version, const MicroQRFormatInformation& format, DataStreamForQRCode& stream);

  CalcDataSequenceSubroutineForQRCode dataSequence;
  CalcErasureIndexSubroutine erasureIndex;
  // The erasure retries let the corrector refuse a correction that cannot pass before its root
  // search (the same answers; tests switch it off to compare).
  bool refuseEarly = true;

 private:
  // Restores the pad alternation after the first pad codeword; the position of that codeword or
  // -1 when no data codeword is a pad codeword.
  static int RestorePad(std::uint16_t* block, unsigned k);
  // CorrectErrors with erasures, the retry after the pad sequence only when padRetry is set. With
  // known set, syndromes_ holds the received block's syndromes (and, once padKnown_, padSyndromes_
  // the pad-restored block's, or padValid_ is false).
  bool CorrectErrors(int* erasures, unsigned erasureCount, std::uint16_t* block, unsigned n, unsigned k, unsigned p,
                     bool padRetry, bool known, int& corrected);
  bool CorrectBlockWithCandidates(std::uint16_t* stream, unsigned dataStart, unsigned ecStart, unsigned k, unsigned e,
                                  unsigned p, const VariableLengthVirtualArray<unsigned short>& candidates);

  RSdecodingOfQRcode rs_;
  std::uint16_t block_[kBlockCapacity];
  std::uint16_t backup_[kBlockCapacity];
  int erasures_[kBlockCapacity];
  int erasureBackup_[kBlockCapacity];
  // The erasure loop corrects one received block (and one pad-restored block) again and again.
  int syndromes_[kBlockCapacity];
  int padSyndromes_[kBlockCapacity];
  bool padKnown_ = false;
  bool padValid_ = false;
};

}  // namespace DEC2DZarn
