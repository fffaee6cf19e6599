// One scratch area for the PDF417 decoders and pipelines a test builds, shared by all of them as
// the handle's decoders share its scratch; and settings values a test sets, which the decoders see
// through their settings references.
#pragma once

#include <cstdint>
#include <vector>

#include "core/containers.h"
#include "pdf417/pdf_decoder.h"

namespace pdftest {

inline DEC2DZarn::VirtualArray<unsigned char> ScratchArea() {
  static std::vector<unsigned char> area(DEC2DZarn::PDFDecoder::kScratchBytes);
  return DEC2DZarn::VirtualArray<unsigned char>{area.data(), static_cast<unsigned>(area.size())};
}

inline DEC2DZarn::SharedMemoryDistributor Scratch() { return DEC2DZarn::SharedMemoryDistributor::Over(ScratchArea()); }

// Both kinds' lengths are allowed up to length.max. Not copyable: the references point at its members.
struct Settings : DEC2DZarn::PdfSettings {
  bool read = true;
  std::int32_t polarity = 0;
  bool micro = false;
  DEC2DZarn::FixedLengthNode length{0, {}, 0, 8192};
  Settings(bool readPdf417, bool readMicro, std::int32_t polarityValue)
      : PdfSettings{Value(&read), Value(&length), Value(&polarity), Value(&micro), Value(&length)},
        read(readPdf417),
        polarity(polarityValue),
        micro(readMicro) {}
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

 private:
  static DEC2DZarn::SettingRef Value(const void* at) { return DEC2DZarn::SettingRef::Constant(at); }
};

}  // namespace pdftest
