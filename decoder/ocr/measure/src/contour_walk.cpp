#include "ocr/contour_walk.h"

namespace DEC2DZarn {

namespace {

constexpr int D = ContourWalk::kDown, L = ContourWalk::kLeft, U = ContourWalk::kUp, R = ContourWalk::kRight,
              N = ContourWalk::kNone;

// [pattern][previous direction or start code]: down, left, up, right, start dark, start light.
constexpr int kMoves[16][6] = {
    {N, N, N, N, N, N},  // 0: no edge
    {R, D, R, R, R, D},  // 1: BR
    {D, D, L, D, D, L},  // 2: BL
    {R, L, R, R, R, L},  // 3: BL BR
    {R, U, U, U, U, R},  // 4: TR
    {D, U, U, U, U, D},  // 5: TR BR
    {L, D, R, U, U, D},  // 6: TR BL
    {L, U, U, U, U, L},  // 7: TR BL BR
    {L, L, L, U, L, U},  // 8: TL
    {R, U, L, D, R, D},  // 9: TL BR
    {D, D, U, D, D, U},  // 10: TL BL
    {R, U, R, R, R, U},  // 11: TL BL BR
    {L, L, L, R, L, R},  // 12: TL TR
    {L, L, L, D, L, D},  // 13: TL TR BR
    {D, D, R, D, D, R},  // 14: TL TR BL
    {N, N, N, N, N, N},  // 15: no edge
};

}  // namespace

int ContourWalk::NextMove(unsigned pattern, int direction) {
  if (pattern > 15 || direction < 0 || direction > 5) return kNone;
  return kMoves[pattern][direction];
}

int ContourWalk::StepLength(unsigned pattern) {
  switch (pattern) {
    case 0:
    case 15: return 0;
    case 3:
    case 5:
    case 10:
    case 12: return kStraight;
    default: return kCorner;
  }
}

bool ContourWalk::Move(const GrayImage& image, EdgeTracer& tracer, int& direction, int& length) {
  const unsigned pattern = tracer.pattern;
  const int move = NextMove(pattern, direction);
  if (move == kNone) return false;
  // The tracer's moves hand over (odd multiple of the step) or slide (even) its windows and
  // renew the pattern.
  switch (move) {
    case kDown: tracer.MoveDown(image); break;
    case kLeft: tracer.MoveLeft(image); break;
    case kUp: tracer.MoveUp(image); break;
    default: tracer.MoveRight(image); break;
  }
  direction = move;
  length = StepLength(pattern);
  return true;
}

}  // namespace DEC2DZarn
