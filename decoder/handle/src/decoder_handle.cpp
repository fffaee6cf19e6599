#include "handle/decoder_handle.h"

#include <new>

#include "engine/dec2d_api.h"
#include "linear/linear_record.h"

namespace DEC2DZarn {

namespace {

const void* ResolveSetting(const void* handle) { return CurrentValue(static_cast<const Handle*>(handle)); }

SettingRef Setting(const Handle* h) { return h != nullptr ? SettingRef(h, &ResolveSetting) : SettingRef(); }

QRSettings QRSettingsFromRecord(const DEC2DProperty* record) {
  QRSettings s{};
  if (record == nullptr) return s;
  const QrCodeGroup& q = record->qrCode;
  const DetailOfDecoderGroup& d = record->detailOfDecoder;
  s.qrCode = Setting(q.qrCode);
  s.microQr = Setting(q.microQr);
  s.fixedLength = Setting(q.fixedLength);
  s.polarity = Setting(q.positiveAndNegative);
  s.qrCodeAlways = SettingRef::Constant(&q.qrCodeAlways.value);
  s.quality = SettingRef::Constant(&d.tuningAlways.value);
  s.ignoreEci = Setting(d.enable);  // string/ignore_eci_protocol/enable follows the quality word
  return s;
}

DataMatrixSettings DataMatrixSettingsFromRecord(const DEC2DProperty* record) {
  DataMatrixSettings s{};
  if (record == nullptr) return s;
  const DataMatrixGroup& g = record->dataMatrix;
  const DetailOfDecoderGroup& d = record->detailOfDecoder;
  s.dataMatrix = Setting(g.dataMatrix);
  s.ecc000140 = Setting(g.dataMatrixEcc000140);
  s.fixedLength = Setting(g.fixedLength);
  s.polarity = Setting(g.positiveAndNegative);
  s.quality = SettingRef::Constant(&d.tuningAlways.value);
  s.ignoreEci = Setting(d.enable);
  return s;
}

CompositeSettings CompositeSettingsFromRecord(const DEC2DProperty* record) {
  if (record == nullptr) return CompositeSettings{};
  const CompositeGroup& g = record->composite;
  return CompositeSettings{Setting(g.gs1Composite), Setting(g.compositeEan), Setting(g.ignoreLinkFlag), Setting(g.componentMode),
                           Setting(g.fixedLength)};
}
DotCodeSettings DotCodeSettingsFromRecord(const DEC2DProperty* record) {
  DotCodeSettings s{};
  if (record == nullptr) return s;
  const DotCodeGroup& g = record->dotCode;
  const DetailOfDecoderGroup& d = record->detailOfDecoder;
  s.read = Setting(g.read);
  s.fixedLength = Setting(g.fixedLength);
  s.quality = SettingRef::Constant(&d.tuningAlways.value);
  s.ignoreEci = Setting(d.enable);
  return s;
}
}  // namespace

static_assert(PDFDecoder::kScratchBytes <= TwoDimensionDecoder::kScratchSize, "PDF417 work data beyond the scratch area");

DecoderHandle::DecoderHandle(const DEC2DProperty* record)
    : TwoDimensionDecoder(record),
      linearProperty(record != nullptr ? LinearPropertyFromRecord(*record) : LinearProperty{}),
      barCodeDecoder(scratchView, linearProperty),
      sharedWorkStorage{},
      sharedWorkTable(QRSharedWorkTable::Over(sharedWorkStorage, 256, 256)),
      qrSettings(QRSettingsFromRecord(record)),
      qrScratch(SharedMemoryDistributor::Over(scratchView)),
      qrCodeDecoder(qrScratch, qrSettings, sharedWorkTable),
      dataMatrixSettings(DataMatrixSettingsFromRecord(record)),
      dataMatrixDecoder(option, dataMatrixSettings),
      pdfSettings(record),
      pdfDecoder(SharedMemoryDistributor::Over(scratchView), &pdfSettings),
      pdfLine(pdfDecoder),
      compositeSettings(CompositeSettingsFromRecord(record)),
      compositeDecoder(compositeSettings, &pdfLine),
      dotCodeSettings(DotCodeSettingsFromRecord(record)),
      dotCodeDecoder(dotCodeSettings) {
  DecoderSlots slots{};
  slots.barCode = &barCodeDecoder;
  slots.qrCode = &qrCodeDecoder;
  slots.perImage[0] = &qrCodeDecoder;
  slots.dataMatrix = &dataMatrixDecoder;
  slots.pdf = &pdfDecoder;
  slots.composite = &compositeDecoder;
  slots.dotCode = &dotCodeDecoder;
  slots.perImage[2] = &dotCodeDecoder;
  InstallDecoders(slots);
}

bool PdfRecordSettings::ReadPdf417() const { return record_ != nullptr && Setting(record_->pdf417.read).Bool(); }
bool PdfRecordSettings::Pdf417LengthAllowed(unsigned length) const {
  return record_ != nullptr && LengthAllowed(Setting(record_->pdf417.fixedLength), length);
}
bool PdfRecordSettings::ReadMicroPdf417() const {
  return record_ != nullptr && Setting(record_->microPdf417.read).Bool();
}
bool PdfRecordSettings::MicroPdf417LengthAllowed(unsigned length) const {
  return record_ != nullptr && LengthAllowed(Setting(record_->microPdf417.fixedLength), length);
}
int PdfRecordSettings::Pdf417Polarity() const {
  return record_ != nullptr ? Setting(record_->pdf417.positiveAndNegative).Enum() : kPositive;
}

}  // namespace DEC2DZarn

using DEC2DZarn::DecoderHandle;

namespace {

const DEC2DZarn::DEC2DProperty* g_property = nullptr;

}  // namespace

extern "C" {

void DEC2D_SetDec2DProperty(const DEC2DZarn::DEC2DProperty* property) { g_property = property; }

DEC2D_HANDLE DEC2D_GetSingletonDecoderHandle() {
  static DecoderHandle handle(g_property);
  return static_cast<DEC2DZarn::TwoDimensionDecoder*>(&handle);
}

DEC2D_HANDLE DEC2D_CreateDecoderHandle() {
  DecoderHandle* handle = new (std::nothrow) DecoderHandle(g_property);
  return handle != nullptr ? static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle) : nullptr;
}

void DEC2D_DeleteDecoderHandle(DEC2D_HANDLE handle) {
  if (handle != nullptr) delete DecoderHandle::From(handle);
}

unsigned DEC2D_GetDecoderSize() { return static_cast<unsigned>(sizeof(DecoderHandle)); }

}  // extern "C"
