// Follows one luminance contour met by the ring scan with two arms (a marching-squares walk) and
// summarises it as an edge group. Open ends park on the ring maps and resume when the scan gets there.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "engine/edge_group.h"

namespace DEC2DZarn {

class EdgeGroupSearcher;

// Which ring cells a contour has crossed and which searcher waits there, for one tracer ring.
struct ScanMap {
  static constexpr int kSlots = 4928;
  std::uint32_t visited[kSlots / 32 + 1];
  // Slots whose parked entry was written since the last Reset; the others read as empty, so a
  // Reset clears two bit sets instead of a ring's worth of pointers.
  std::uint32_t held[kSlots / 32 + 1];
  EdgeGroupSearcher* parked[kSlots];
  std::int32_t centreX, centreY, radius;

  void Reset(std::int32_t cx, std::int32_t cy, std::int32_t r);
  // Slot of a cell and contour piece, or -1 when the cell is not on the ring (or beyond the map).
  int Slot(int x, int y, int piece) const;
  bool IsVisited(int slot) const { return ((visited[slot >> 5] >> (slot & 31)) & 1u) != 0; }
  void SetVisited(int slot) { visited[slot >> 5] |= 1u << (slot & 31); }
  EdgeGroupSearcher* Parked(int slot) const {
    return ((held[slot >> 5] >> (slot & 31)) & 1u) != 0 ? parked[slot] : nullptr;
  }
  void Park(int slot, EdgeGroupSearcher* searcher) {
    parked[slot] = searcher;
    held[slot >> 5] |= 1u << (slot & 31);
  }
};

class EdgeGroupSearcher {
 public:
  enum Root { kRoot0 = 4, kRoot1 = 6 };
  enum Result { kClosed = 0, kOpen = 1, kAtMargin = 2 };
  // A contour is at most as long as the cells of the largest searched image; a walk beyond that has
  // lost its contour.
  static constexpr std::int32_t kMaxWalk = 752 * 480;
  using FreeList = StackInterface<EdgeGroupSearcher*>;

  struct Arm {
    std::uint16_t* pixel;
    std::int16_t direction;
    std::int16_t contour;
    EdgeGroupSearcher* owner;
    Arm* partner;

    bool Meets(const Arm& other) const {
      return pixel == other.pixel && contour == other.contour && direction != other.direction;
    }
    // Walks the arm on from its cell (the tracer's) until its contour closes, parks or leaves the
    // image. Rings about one centre are told apart by one distance per cell.
    bool CalcEdgeGroupPart(const GrayImage& image, ScanMap& current, ScanMap& next, EdgeTracer tracer, int& result,
                           EdgeGroup2& output, FreeList& freeList, std::int32_t maxWalk = kMaxWalk);
    // The same walk asking each map for the cell's slot: the plain form, the oracle of the tests.
    bool CalcEdgeGroupPartPlain(const GrayImage& image, ScanMap& current, ScanMap& next, EdgeTracer tracer,
                                int& result, EdgeGroup2& output, FreeList& freeList);

   private:
    template <bool kOneCentre>
    bool Walk(const GrayImage& image, ScanMap& current, ScanMap& next, EdgeTracer& tracer, int& result,
              EdgeGroup2& output, FreeList& freeList, std::int32_t maxWalk);
  };

  bool Initialize(const EdgeTracer& seed, Root root);
  // plain: the arms take the plain walk (for tests). maxWalk: the moves an arm may make before it
  // counts as having lost its contour.
  bool CalcEdgeGroup(const GrayImage& image, ScanMap& current, ScanMap& next, const EdgeTracer& tracer, int piece,
                     int& result, EdgeGroup2& output, FreeList& freeList, bool plain = false,
                     std::int32_t maxWalk = kMaxWalk);

  static unsigned CellContrast(const EdgeTracer& tracer);
  // Adds a contour cell to the sums and the extremes.
  void Count(int x, int y, unsigned contrast);
  // The same for a cell one move (0 down, 1 left, 2 up, 3 right) past the cell counted last.
  void CountAfter(int move, int x, int y, unsigned contrast);
  // The same with the move fixed (the contour walk takes it in its copy for that move).
  template <int kMove>
  void CountAfterAs(int x, int y, unsigned contrast);

  EdgeGroup2 group;
  std::int64_t sumX;
  std::int64_t sumY;
  std::uint64_t sumContrast;
  std::int32_t count;
  // The cells of contours joined into this one: count less these is what its own arms walked.
  std::int32_t joined;
  Arm arm[2];

 private:
  void Join(EdgeGroupSearcher& other, int x, int y, unsigned contrast, FreeList& freeList);
  void Close(EdgeGroup2& output, int& result, FreeList& freeList);
  void Repark(const GrayImage& image, const Arm& walking, ScanMap& current, ScanMap& next, int& result);
};

}  // namespace DEC2DZarn
