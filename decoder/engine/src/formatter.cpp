/*
 * Hands a decoded label to the registered callback together with its reading angle. The record
 * passed lives on the stack and points into the label, so the callback must copy what it keeps.
 */
#include "engine/formatter.h"

#include "core/dec_math.h"
#include "core/decoded_label.h"
#include "engine/decoder_property.h"

namespace DEC2DZarn {

int Formatter::CalcAngle(const Region& r, int tilt) {
  const Point* p = r.corner;
  const int dx = p[1].x + p[2].x - p[0].x - p[3].x;
  const int dy = p[1].y + p[2].y - p[0].y - p[3].y;
  int angle = 0;
  // The two sides along the reading direction are summed, which evens out a skew between them. A
  // full turn is 512 steps, so 128 gives 90 degrees.
  if (dx != 0 || dy != 0) angle = static_cast<int>(((DecMath::ATan2(dx, dy).value & 511u) * 360u) / 512u);
  angle += tilt;
  while (angle < -180) angle += 360;
  while (angle >= 180) angle -= 360;
  return angle;
}

int Formatter::CalcAngle(const DecodedLabel& label) const {
  return CalcAngle(label.region, settings->search.tilt.Get<std::int16_t>());
}

bool Formatter::Output(const DecodedLabel& label) const {
  if (callback == nullptr) return false;
  tagDecodedLabel out;
  out.identifier = &label.identifier;
  out.data = label.data;
  out.length = label.dataStack.Count();
  out.negative = label.negative;
  out.region = reinterpret_cast<const tagDEC2D_REGION*>(&label.region);
  out.structuredAppend = &label.structuredAppend;
  out.tuningResult = &label.tuningResult;
  out.angle = CalcAngle(label);
  return callback(context, &out);
}

}  // namespace DEC2DZarn
