/*
 * Builds a substitute label for a Data Matrix region, its text giving the region's centre in place
 * of decoded data.
 */
#include "engine/bad_read.h"

#include "core/geometry.h"
#include "core/memory.h"

namespace DEC2DZarn {
namespace {

// Decimal digits without leading zeros; image coordinates have at most three digits.
void AppendNumber(DecodedLabel& label, int value) {
  char text[12];
  int n = 0;
  // Negative values print as 0. Digits come out lowest first, so 407 is stored as 7, 0, 4 and
  // appended backwards.
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    text[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 11);
  while (n > 0) label.Append(text[--n]);
}

void AppendText(DecodedLabel& label, const char* text) {
  for (; *text != '\0'; ++text) label.Append(*text);
}

}  // namespace

bool BadRead::CreateBadReadLabel(tagSymbology symbology, const Region& region, DecodedLabel& label) {
  label.Reset();
  // The reset has already run, so a refused symbology still loses the label's earlier content.
  if (symbology != SYMBOLOGY_DATA_MATRIX) return false;
  unsigned modifier = 0;
  Memory::SetBit(modifier, 15, true);
  label.SetIdentifier(SYMBOLOGY_DATA_MATRIX, modifier);
  label.region = region;
  Point c;
  Geometry::CalcCenterPoint(region, c);
  AppendText(label, "BAD READ(x=");
  AppendNumber(label, c.x);
  AppendText(label, ",y=");
  AppendNumber(label, c.y);
  // A centre of (320, 95) gives BAD READ(x=320,y=95)!
  AppendText(label, ")!");
  return true;
}

}  // namespace DEC2DZarn
