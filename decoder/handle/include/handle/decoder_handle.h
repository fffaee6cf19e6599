// The handle that DEC2D_GetSingletonDecoderHandle and DEC2D_CreateDecoderHandle give out: the
// engine's handle with every decoder this library builds embedded in it and installed in its slots
// when it is built, so a caller only registers the settings record and calls DEC2D_Main.
#pragma once

#include "core/dec2d_property.h"
#include "engine/two_dimension_decoder.h"
#include "linear/bar_code_decoder.h"
#include "linear/composite_locator.h"
#include "linear/linear_property.h"
#include "matrix/qr_decoder.h"
#include "matrix/data_matrix_decoder.h"
#include "matrix/dotcode_decoder.h"
#include "pdf417/pdf_decoder.h"

namespace DEC2DZarn {

// The PDF417 settings, read from the record at the moment of use; without a record they read off.
class PdfRecordSettings : public PdfSettings {
 public:
  explicit PdfRecordSettings(const DEC2DProperty* record) : record_(record) {}
  bool ReadPdf417() const override;
  bool Pdf417LengthAllowed(unsigned length) const override;
  int Pdf417Polarity() const override;
  bool ReadMicroPdf417() const override;
  bool MicroPdf417LengthAllowed(unsigned length) const override;

 private:
  const DEC2DProperty* record_;
};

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

  LinearProperty linearProperty;
  BarCodeDecoder barCodeDecoder;
  // The subroutine work table the matrix decoders share.
  GapAndThreshold sharedWorkStorage[256 * 256];
  QRSharedWorkTable sharedWorkTable;
  QRSettings qrSettings;
  SharedMemoryDistributor qrScratch;
  QRCodeDecoder qrCodeDecoder;
  DataMatrixSettings dataMatrixSettings;
  DataMatrixDecoder dataMatrixDecoder;
  PdfRecordSettings pdfSettings;
  PDFDecoder pdfDecoder;
  PdfLineAdapter pdfLine;
  CompositeSettings compositeSettings;
  CompositeCodeDecoder compositeDecoder;
  DotCodeSettings dotCodeSettings;
  DotCodeDecoder dotCodeDecoder;
};

}  // namespace DEC2DZarn
