// The QR, Data Matrix and Code 128 scenes the decode benches share: a camera's blur and noise.
#pragma once

#include "support/scene.h"

namespace benchframes {

// A bench scene of the symbology with its bench data (others: the bench's own, to be filled in).
inline testkit::SceneOptions Scene(int symbology) {
  testkit::SceneOptions o;
  o.blur = 0.6;
  o.noise = 6;
  o.symbology = symbology;
  if (symbology == BARCODE_QRCODE) {
    o.data = "https://example.com/bench/qr";
  } else if (symbology == BARCODE_DATAMATRIX) {
    o.data = "Data Matrix bench 1234";
  } else if (symbology == BARCODE_CODE128) {
    o.data = "Code128 bench";
    o.module = 2.5;
  }
  return o;
}

}  // namespace benchframes
