// One scratch area for the PDF417 decoders and pipelines a test builds, shared by all of them as
// the handle's decoders share its scratch.
#pragma once

#include <vector>

#include "core/containers.h"
#include "pdf417/pdf_decoder.h"

namespace pdftest {

inline DEC2DZarn::VirtualArray<unsigned char> ScratchArea() {
  static std::vector<unsigned char> area(DEC2DZarn::PDFDecoder::kScratchBytes);
  return DEC2DZarn::VirtualArray<unsigned char>{area.data(), static_cast<unsigned>(area.size())};
}

inline DEC2DZarn::SharedMemoryDistributor Scratch() { return DEC2DZarn::SharedMemoryDistributor::Over(ScratchArea()); }

}  // namespace pdftest
