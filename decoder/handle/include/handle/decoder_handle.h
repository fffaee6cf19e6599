// The handle that DEC2D_GetSingletonDecoderHandle and DEC2D_CreateDecoderHandle give out: the
// engine's handle with every decoder this library builds embedded in it and installed in its slots
// when it is built, so a caller only registers the settings record and calls DEC2D_Main.
#pragma once

#include <cstdint>
#include <memory>

#include "core/containers.h"
#include "core/dec2d_property.h"
#include "engine/two_dimension_decoder.h"
#include "linear/bar_code_decoder.h"
#include "legacy/old_matrix_decoder.h"
#include "linear/composite_locator.h"
#include "core/decoder_settings.h"
#include "aztec/aztec_decoder.h"
#include "qr/qr_decoder.h"
#include "datamatrix/data_matrix_decoder.h"
#include "dotcode/dotcode_decoder.h"
#include "ocr/edge_tracer_string_searcher.h"
#include "pdf417/pdf_decoder.h"

namespace DEC2DZarn {

class OCRAddon;
class PostalAddon;

// The composite follow-up's line reader: the PDF417 decoder's line entry.
class PdfLineAdapter : public PdfLineReader {
 public:
  explicit PdfLineAdapter(PDFDecoder& decoder) : decoder_(decoder) {}
  bool Start(const GrayImage& image, const LineSegment& line, bool inverted, DecodedLabel& label) override {
    return decoder_.Start(image, line, inverted, label);
  }

 private:
  PDFDecoder& decoder_;
};

class DecoderHandle : public TwoDimensionDecoder {
 public:
  // Without a record every setting reads off.
  explicit DecoderHandle(const DEC2DProperty* record);
  ~DecoderHandle();
  DecoderHandle(const DecoderHandle&) = delete;
  DecoderHandle& operator=(const DecoderHandle&) = delete;

  // The handle behind an untyped pointer of the C interface.
  static DecoderHandle* From(void* handle) {
    return static_cast<DecoderHandle*>(static_cast<TwoDimensionDecoder*>(handle));
  }

  // The decoders, each over the settings the engine holds (decoderSettings, over the record's
  // handles) and the scratch area. Adding a decoder: its header, its member here and its line in
  // Slots().
  BarCodeDecoder barCodeDecoder{scratchView, decoderSettings};
  // The subroutine work table the matrix decoders share.
  GapAndThreshold sharedWorkStorage[256 * 256]{};
  QRSharedWorkTable sharedWorkTable{QRSharedWorkTable::Over(sharedWorkStorage, 256, 256)};
  SharedMemoryDistributor qrScratch{SharedMemoryDistributor::Over(scratchView)};
  QRCodeDecoder qrCodeDecoder{qrScratch, decoderSettings.qr, sharedWorkTable};
  DataMatrixDecoder dataMatrixDecoder{option, decoderSettings.dataMatrix};
  PDFDecoder pdfDecoder{SharedMemoryDistributor::Over(scratchView), &decoderSettings.pdf};
  PdfLineAdapter pdfLine{pdfDecoder};
  CompositeCodeDecoder compositeDecoder{decoderSettings.composite, &pdfLine};
  SharedMemoryDistributor aztecScratch{SharedMemoryDistributor::Over(scratchView)};
  AztecCodeDecoder aztecDecoder{aztecScratch, decoderSettings.aztec};
  DotCodeDecoder dotCodeDecoder{decoderSettings.dotCode};
  // The legacy engine (MaxiCode, Han Xin Code) with this handle's own engine state.
  OldMatrixDecoder oldMatrixDecoder{decoderSettings.legacy};
  // The add-ons, built by the installer over this handle's settings and scratch area (last, so that
  // they go before what they were built over).
  std::unique_ptr<OCRAddon> ocrAddon;
  std::unique_ptr<PostalAddon> postalAddon;

 private:
  // The slots the constructor installs: the region decoders, each shape of candidate offered in
  // this order.
  DecoderSlots Slots() {
    DecoderSlots slots{};
    slots.barCode = &barCodeDecoder;
    slots.stacked = &pdfDecoder;
    slots.composite = &compositeDecoder;
    RegionDecoders& r = slots.regions;
    r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_QR, SYMBOLOGY_MICRO_QR}), &qrCodeDecoder, &qrCodeDecoder));
    r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_AZTEC}), &aztecDecoder, &aztecDecoder));
    r.Add(RegionDecoder::OnL(KindsOf({SYMBOLOGY_DATA_MATRIX}), &dataMatrixDecoder, &dataMatrixDecoder));
    r.Add(RegionDecoder::OnScanLine(KindsOf({SYMBOLOGY_CHINESE_SENSIBLE, SYMBOLOGY_MAXICODE}), &oldMatrixDecoder));
    r.Add(RegionDecoder::OnDot(KindsOf({SYMBOLOGY_DOTCODE}), &dotCodeDecoder, &dotCodeDecoder));
    return slots;
  }
};

// What each user of the handle's scratch area lays over it. Every user carves its work tables from
// the area's first byte and only one of them works at a time (none keeps data there from one call
// to the next), so the area must hold the largest user, not the users together. Each budget follows
// its owner's carving order; the handle test checks that what the owners carve stays within it.
namespace scratch_budget {

// The row regions.
constexpr unsigned kBarCode = CarvedBytes<Region>(BarCodeDecoder::kRowRegions);

// Mesh, the two luminance maps, modules, the two codeword sequences, bits, and two erasure lists.
constexpr unsigned kQrCode =
    CarvedBytes<Point>(QRCodeDecoder::kTableCells) + 2 * CarvedBytes<std::uint16_t>(QRCodeDecoder::kTableCells) +
    CarvedBytes<bool>(QRCodeDecoder::kTableCells) + 2 * CarvedBytes<int>(QRCodeDecoder::kTableCells) +
    CarvedBytes<BitAndLuminance>(QRCodeDecoder::kTableCells) +
    2 * CarvedBytes<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);

// Mesh, the two luminance maps and the binarization table, one cell each per mesh point.
constexpr unsigned kAztecCells = AztecCodeDecoder::kMeshSide * AztecCodeDecoder::kMeshSide;
constexpr unsigned kAztec = CarvedBytes<Point>(kAztecCells) + 2 * CarvedBytes<std::uint16_t>(kAztecCells) +
                            CarvedBytes<bool>(kAztecCells);

// The OCR G2 edge-tracer string searcher's tables.
using OcrTables = EdgeTracerStringSearcher::Tables;
constexpr unsigned kOcrStringSearcher =
    CarvedBytes<OcrTables::EdgeTracerAndDirection>(OcrTables::kTracers) +
    CarvedBytes<OcrTables::EdgeTracerAndDirection*>(OcrTables::kTracers) +
    CarvedBytes<OcrTables::PendingPoint>(OcrTables::kPendingPoints) + CarvedBytes<Point>(OcrTables::kFitPoints) +
    CarvedBytes<OcrTables::Range>(OcrTables::kPositions) + CarvedBytes<OcrTables::PointAndHeight>(OcrTables::kPositions) +
    2 * CarvedBytes<std::uint8_t>(OcrTables::kBitmapBytes) +
    CarvedBytes<OcrTables::PointAndEdgePatternAndCoord>(OcrTables::kEdgePoints) +
    4 * CarvedBytes<OcrTables::RegionAndRange>(OcrTables::kPositions) +
    2 * CarvedBytes<OcrTables::CharacterAndRegionAndRange>(OcrTables::kSlots * OcrTables::kPositions) +
    2 * CarvedBytes<OcrTables::CharacterAndRegionAndRange>(OcrTables::kPositions) +
    CarvedBytes<OcrTables::CharacterReadingData>(OcrTables::kPositions) +
    CarvedBytes<CharacterAndCorrelation>(OcrTables::kPositions * OcrTables::kCandidates) +
    CarvedBytes<CharacterAndCorrelation>(OcrTables::kCandidates) +
    CarvedBytes<CharacterOptionalData>(OcrTables::kPositions) +
    CarvedBytes<OcrTables::AlongKey>(OcrTables::kEdgePoints);

struct User {
  const char* name;
  unsigned bytes;
};
constexpr User kUsers[] = {
    {"bar code decoder", kBarCode},
    {"QR Code decoder", kQrCode},
    {"PDF417 decoder", PDFDecoder::kScratchBytes},
    {"Aztec decoder", kAztec},
    {"OCR edge-tracer string searcher", kOcrStringSearcher},
};

constexpr unsigned Largest() {
  unsigned most = 0;
  for (const User& u : kUsers) most = u.bytes > most ? u.bytes : most;
  return most;
}

static_assert(Largest() <= TwoDimensionDecoder::kScratchSize, "a user's work tables reach beyond the scratch area");

}  // namespace scratch_budget

}  // namespace DEC2DZarn
