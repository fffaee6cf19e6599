// The handle that DEC2D_GetSingletonDecoderHandle and DEC2D_CreateDecoderHandle give out: the
// engine's handle with every decoder this library builds embedded in it and installed in its slots
// when it is built, so a caller only registers the settings record and calls DEC2D_Main.
#pragma once

#include "core/dec2d_property.h"
#include "engine/two_dimension_decoder.h"
#include "linear/bar_code_decoder.h"
#include "legacy/old_matrix_decoder.h"
#include "linear/composite_locator.h"
#include "core/decoder_settings.h"
#include "matrix/aztec_decoder.h"
#include "matrix/qr_decoder.h"
#include "matrix/data_matrix_decoder.h"
#include "matrix/dotcode_decoder.h"
#include "pdf417/pdf_decoder.h"

namespace DEC2DZarn {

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
  DecoderHandle(const DecoderHandle&) = delete;
  DecoderHandle& operator=(const DecoderHandle&) = delete;

  // The handle behind an untyped pointer of the C interface.
  static DecoderHandle* From(void* handle) {
    return static_cast<DecoderHandle*>(static_cast<TwoDimensionDecoder*>(handle));
  }

  // Every decoder's settings, over the record's handles.
  DecoderSettings decoderSettings;
  BarCodeDecoder barCodeDecoder;
  // The subroutine work table the matrix decoders share.
  GapAndThreshold sharedWorkStorage[256 * 256];
  QRSharedWorkTable sharedWorkTable;
  SharedMemoryDistributor qrScratch;
  QRCodeDecoder qrCodeDecoder;
  DataMatrixDecoder dataMatrixDecoder;
  PDFDecoder pdfDecoder;
  PdfLineAdapter pdfLine;
  CompositeCodeDecoder compositeDecoder;
  SharedMemoryDistributor aztecScratch;
  AztecCodeDecoder aztecDecoder;
  DotCodeDecoder dotCodeDecoder;
  // The legacy engine (MaxiCode, Han Xin Code): process-wide state, so only one handle drives it.
  OldMatrixDecoder oldMatrixDecoder;
};

}  // namespace DEC2DZarn
