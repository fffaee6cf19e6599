/*
 * Puts an optional postal decoder in front of the wrapped stacked or bar decoder, which runs only
 * when the postal one returns 0 and whose status is then copied out.
 */
#include "engine/postal_adapters.h"

namespace DEC2DZarn {

int StackAndPostalCodeDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  if (postal != nullptr) {
    const int r = postal->EntryAsStackCode(image, region, label);
    if (r != 0) return r;  // status keeps its previous value
  }
  wrapped->input = input;
  const int r = wrapped->Start(image, region, label);
  status = wrapped->status;
  return r;
}

int BarAndPostalCodeDecoder::Start(const GrayImage& image, const Region& region, unsigned n, DecodedLabel& label) {
  averagedPass = false;
  shown = false;
  if (postal != nullptr) {
    const int r = postal->EntryAsBarCode(image, region, label);
    status = 0;
    if (r != 0) return r;
  }
  // A postal miss ends here with status 0, so the linear decoder spends nothing on the field.
  if (postalOnly) {
    status = 0;
    return 0;
  }
  wrapped->averagedLines = averagedLines;
  wrapped->dataBarOnly = dataBarOnly;
  wrapped->lineVote = lineVote;
  const int r = wrapped->Start(image, region, n, label);
  status = wrapped->status;
  averagedPass = wrapped->averagedPass;
  shown = wrapped->shown;
  return r;
}

}  // namespace DEC2DZarn
