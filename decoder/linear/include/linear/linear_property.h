// Every settings group the linear decoders read, gathered once by whoever builds the decoder.
#pragma once

#include "linear/code11.h"
#include "linear/databar.h"
#include "linear/korean_postal.h"
#include "linear/pdf417_row.h"
#include "linear/plessey.h"
#include "linear/settings.h"
#include "linear/telepen.h"
#include "linear/wpc.h"

namespace DEC2DZarn {

struct LinearProperty {
  // The 39 read switches of the linear and postal symbologies that keep a walk going past an
  // empty scan line.
  static constexpr unsigned kReadSwitches = 39;

  DecoderDetailSettings detail;
  Code128Settings code128;
  Gs1_128Settings gs1_128;
  CodablockFSettings codablockF;
  Code39Settings code39;
  Code93Settings code93;
  CodabarSettings codabar;
  Code11Settings code11;
  UKPlesseySettings ukPlessey;
  MSIPlesseySettings msiPlessey;
  TelepenSettings telepen;
  KoreanPostalSettings koreanPostal;
  TwoOfFiveSettings twoOfFive;
  Pdf417Settings pdf417;
  WpcSettings wpc;
  DataBarSettings dataBar;
  SettingRef readSwitches[kReadSwitches];
};

}  // namespace DEC2DZarn
