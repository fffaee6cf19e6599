/*
 * Picks, for each of two found finders, the side whose edge projects furthest along the line from
 * the first centre to the second, and exchanges two finder records through a scratch record in the
 * engine state.
 */
#include "legacy/engine.h"
#include "legacy/china.h"

namespace legacy {

namespace {

EngineState::ChinaFinderRelationWork& Work() { return Engine().chinaFinderRelation; }

int Side(const CHINA_FINDER_INFO_st* f, long long ux, long long uy) {
  long long dot[4];
  for (int k = 0; k < 4; ++k) {
    const POINT_st& p = f->edge[k];
    const POINT_st& q = f->edge[(k + 1) % 4];
    const long long ex = (static_cast<long long>(q.x) - p.x + 16) >> 5, ey = (static_cast<long long>(q.y) - p.y + 16) >> 5;
    // Edges 0, 1, 2, 3 are stored under side numbers 0, 3, 2, 1; equal projections keep the lower
    // side number.
    dot[(4 - k) % 4] = ex * ux + ey * uy;
  }
  int best = 0;
  for (int i = 1; i < 4; ++i) best = dot[i] > dot[best] ? i : best;
  return best;
}

}  // namespace

int CHINA_facing_sides(int* side_a, int* side_b, const CHINA_FINDER_INFO_st* a, const CHINA_FINDER_INFO_st* b) {
  if (a->found == 0 || b->found == 0) return -1;
  const long long ux = (static_cast<long long>(b->edge_centre.x) - a->edge_centre.x + 16) >> 5;
  const long long uy = (static_cast<long long>(b->edge_centre.y) - a->edge_centre.y + 16) >> 5;
  *side_a = Side(a, ux, uy);
  *side_b = Side(b, ux, uy);
  return 0;
}

void swap_finder_CHINA(CHINA_FINDER_INFO_st* a, CHINA_FINDER_INFO_st* b) {
  Work().g_swap = *a;
  *a = *b;
  *b = Work().g_swap;
}

}  // namespace legacy
