// The whole codeword layer on one module matrix: format word, placement, unmasking, correction and
// conversion, plain or as the matrix's own mirror image.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qr/qr_codeword.h"
#include "qr/qr_conversion.h"
#include "qr/qr_tables.h"
#include "qr_symbols.h"

namespace qrtest {

using namespace DEC2DZarn;

// Holds what one decoding attempt passes along: tables has the modules and the sequence, stream
// the codewords, label the text. Both decoding methods reuse these, so a test can call them
// repeatedly but has to check a result before the next call. After a failed attempt label may
// still hold the text of an earlier one.
struct Fixture : ::testing::Test {
  FixedLengthNode anyLength{0, {}, 0, 0xFFFF};
  bool off = false;
  QRSettings settings{};
  std::unique_ptr<QRCodewordLayer> layer{new QRCodewordLayer()};
  std::unique_ptr<DataStreamForQRCode> stream{new DataStreamForQRCode()};
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};
  qrtest::Tables tables;

  Fixture() {
    settings.fixedLength = SettingRef::Constant(&anyLength);
    settings.ignoreEci = SettingRef::Constant(&off);
  }

  // The length is passed on, so zero bytes inside binary data do not end the text.
  std::string Text() const { return std::string(label->data, label->DataLength()); }

  // The whole codeword layer on one Model 2 matrix, read plain or as its own mirror image.
  bool DecodeModel2(const Matrix& m, bool mirrored) {
    tables.Load(m);
    std::uint16_t word = qrtest::TopLeftFormatWord(m, false);
    // A mirrored matrix shows the format bits in reverse order, so they are turned round before
    // the lookup.
    if (mirrored) word = QRFormatCodes::Reverse15(word);
    std::uint16_t codeword;
    unsigned corrected;
    // The format has to be known first: its level selects the sequence below and its mask the
    // unmasking.
    if (!QRFormatCodes::CalcModel2FormatBits(word, codeword, corrected)) return false;
    QRFormatInformation format{};
    QRFormatCodes::FillModel(codeword, corrected, format);
    // The side gives the version: 21 modules make (21 - 17) / 4 = 1.
    const unsigned version = static_cast<unsigned>(m.n - 17) / 4;
    unsigned count = 0;
    if (!layer->dataSequence.StartForModel2(version, format, tables.sequence, count)) return false;
    QRCodewordLayer::Masking(mirrored, format.mask, tables.modules, tables.unmasked);
    if (!QRCodewordLayer::CalcDataStream(mirrored, tables.sequence, tables.unmasked, count, *stream)) return false;
    if (!layer->CorrectDataStreamModel2(version, format, *stream)) return false;
    DataStreamConversionForQRCode conversion(settings);
    // Correction has cut the stream's count down to the data codewords, so the conversion never
    // meets error-correction codewords.
    return conversion.Start(QRModel::kModel2, version, VirtualArray<std::uint16_t>{stream->codewords, stream->count},
                            *label) != 0;
  }

  bool DecodeMicro(const Matrix& m, bool mirrored) {
    tables.Load(m);
    std::uint16_t word = qrtest::TopLeftFormatWord(m, true);
    if (mirrored) word = QRFormatCodes::Reverse15(word);
    std::uint16_t codeword;
    unsigned corrected;
    if (!QRFormatCodes::CalcMicroFormatBits(word, codeword, corrected)) return false;
    MicroQRFormatInformation format{};
    QRFormatCodes::FillMicro(codeword, corrected, format);
    // Here the version comes from the format word, so the side has to confirm it: version 3 needs
    // 15 modules. Without this a misread word would lay out a sequence for another size.
    if (static_cast<int>(2 * format.version + 9) != m.n) return false;
    unsigned count = 0;
    if (!layer->dataSequence.StartForMicro(format.version, format, tables.sequence, count)) return false;
    QRCodewordLayer::MaskingForMicro(mirrored, format.mask, tables.modules, tables.unmasked);
    if (!QRCodewordLayer::CalcDataStream(mirrored, tables.sequence, tables.unmasked, count, *stream)) return false;
    if (!layer->CorrectDataStreamMicro(format.version, format, *stream)) return false;
    DataStreamConversionForQRCode conversion(settings);
    return conversion.Start(QRModel::kMicro, format.version,
                            VirtualArray<std::uint16_t>{stream->codewords, stream->count}, *label) != 0;
  }
};

}  // namespace qrtest
