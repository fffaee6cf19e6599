// Module shares as their description reads, for the differential tests' references: records sorted
// by weight through a binary heap (whose order settles ties) and a module total shared out over
// them. Written apart from the decoder's helpers, so that a fault there is not repeated here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace DEC2DZarn {
namespace module_share_reference {

// One element (or pair of elements) of a window: its index, weight and raw width, and the modules
// a share gives it.
struct Record {
  int index;
  std::int64_t weight, raw, modules;
};

// Push all, pop all through a heap whose top is the heaviest: ascending weights, ties in the heap's
// order. Records is an array or vector of Record.
template <class Records>
void SortByWeight(Records& r) {
  auto above = [](const Record& a, const Record& b) { return a.weight > b.weight; };
  const std::size_t n = r.size();
  for (std::size_t size = 1; size <= n; ++size) {
    for (std::size_t child = size - 1; child > 0 && above(r[child], r[(child - 1) / 2]); child = (child - 1) / 2) {
      std::swap(r[child], r[(child - 1) / 2]);
    }
  }
  for (std::size_t heap = n; heap-- > 1;) {
    std::swap(r[0], r[heap]);
    for (std::size_t at = 0;;) {
      const std::size_t left = 2 * at + 1, right = left + 1;
      if (left >= heap) break;
      const std::size_t pick = right < heap && above(r[right], r[left]) ? right : left;
      if (!above(r[pick], r[at])) break;
      std::swap(r[pick], r[at]);
      at = pick;
    }
  }
}

template <class Records>
void SortByIndex(Records& r) {
  std::sort(r.begin(), r.end(), [](const Record& a, const Record& b) { return a.index < b.index; });
}

// How a record's count is proposed: by weight where it comes out at one module or less and by raw
// width otherwise (kMixed), by raw width alone, or by weight alone.
enum class Share { kMixed, kRawWidth, kWeight };

// total modules over records sorted by weight, each at least least and at most most; offset moves
// every weight (a negative sum counting as none).
template <class Records>
void Distribute(Records& r, std::int64_t total, std::int64_t least, std::int64_t most, std::int64_t offset = 0,
                Share share = Share::kMixed) {
  std::int64_t s = 0, widths = 0;
  for (const Record& x : r) {
    s += std::max<std::int64_t>(0, offset + x.weight);
    widths += x.raw;
  }
  std::int64_t left = total;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    const std::int64_t k = static_cast<std::int64_t>(r.size() - i);
    const std::int64_t own = offset + r[i].weight;
    const std::int64_t byWidth = widths == 0 ? 0 : (left * r[i].raw + widths / 2) / widths;
    std::int64_t v;
    if (share == Share::kRawWidth) {
      v = byWidth;
    } else if (share == Share::kWeight) {
      v = s == 0 ? 0 : (s / 2 + std::max<std::int64_t>(0, own) * left) / s;
    } else {
      // Twelfths of a module by weight, divided unsigned (a negative weight gives a huge estimate).
      const std::uint64_t twelfths =
          s == 0 ? 0 : static_cast<std::uint64_t>(own * left * 12) / static_cast<std::uint64_t>(s);
      v = twelfths < static_cast<std::uint64_t>(12 * least + 5) ? static_cast<std::int64_t>((twelfths + 6) / 12)
                                                                : byWidth;
    }
    r[i].modules = std::min(std::max({least, left - most * (k - 1), v}), left / k);
    left -= r[i].modules;
    s -= std::max<std::int64_t>(0, own);
    widths -= r[i].raw;
  }
  if (r.size() > 0) r[r.size() - 1].modules = left;
}

}  // namespace module_share_reference
}  // namespace DEC2DZarn
