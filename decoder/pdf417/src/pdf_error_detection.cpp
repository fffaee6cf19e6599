#include "pdf417/pdf_error_detection.h"

#include "core/memory.h"

namespace DEC2DZarn {

bool PDFErrorDetection::Trusted(unsigned ecCount, int erasureCount, int corrected) {
  const int c = static_cast<int>(ecCount);
  const int errors = corrected - erasureCount;
  // A correction that used the most erasures the corrector takes is only believed when it also
  // found many errors of its own; small EC counts are never doubted on that ground.
  return erasureCount < c - 1 && (errors >= 5 || c < 3 || erasureCount < c - 2);
}

bool PDFErrorDetection::Attempt(unsigned ecCount, StackInterface<unsigned short>& codewords,
                                StackInterface<unsigned short>& erasures) {
  const unsigned n = codewords.Count();
  const unsigned m = erasures.Count();
  if (m > kCapacity) return false;
  for (unsigned i = 0; i < m; ++i) {
    if (erasures[i] >= n) return false;  // a position outside the symbol cannot be erased
    erasurePositions_[i] = erasures[i];
  }
  int corrected = 0;
  if (!rs_.CorrectErrors(codewords.first, static_cast<int>(n), static_cast<int>(n - ecCount), static_cast<int>(m),
                         erasurePositions_, 2, corrected)) {
    return false;
  }
  return Trusted(ecCount, static_cast<int>(m), corrected);
}

bool PDFErrorDetection::Start(unsigned ecCount, StackInterface<unsigned short>& codewords,
                              StackInterface<unsigned short>& erasures) {
  const unsigned n = codewords.Count();
  const unsigned m = erasures.Count();
  if (n <= ecCount || n > kCapacity || m > kCapacity) return false;
  const unsigned k = n - ecCount;
  if (!Memory::MemoryCopy(savedCodewords_, sizeof savedCodewords_, codewords.first, n * sizeof(unsigned short))) return false;
  if (m != 0 && !Memory::MemoryCopy(savedErasures_, sizeof savedErasures_, erasures.first, m * sizeof(unsigned short))) {
    return false;
  }
  if (Attempt(ecCount, codewords, erasures)) {
    while (codewords.Count() > k) codewords.Pop();
    return true;
  }
  unsigned runStart = 0;
  if (!SetFillers(k, codewords, erasures, runStart)) return false;
  // The retry starts from what arrived: the data up to the run's start, the padding value after it,
  // the arrived EC codewords, and only the erasures outside the filled run.
  const unsigned short fill = codewords[runStart];
  for (unsigned i = 0; i < n; ++i) {
    codewords[i] = (i > runStart && i < k) ? fill : savedCodewords_[i];
  }
  erasures.Clear();
  for (unsigned i = 0; i < m; ++i) {
    const unsigned p = savedErasures_[i];
    if (p > runStart && p < k) continue;
    erasures.PushUnguarded(static_cast<unsigned short>(p));
  }
  if (!Attempt(ecCount, codewords, erasures)) return false;
  while (codewords.Count() > k) codewords.Pop();
  return true;
}

bool PDFErrorDetection::SetFillers(unsigned k, StackInterface<unsigned short>& codewords,
                                   StackInterface<unsigned short>& erasures, unsigned& runStart) {
  if (k < 2 || k > codewords.Count()) return false;
  unsigned i = 1;
  for (; i < k; ++i) {
    const unsigned short v = codewords[i];
    if ((v == 900 || v == 901 || v == 902) && codewords[i - 1] == v) break;
  }
  if (i >= k) return false;
  runStart = i;
  const unsigned short fill = codewords[i];
  for (unsigned j = i + 1; j < k; ++j) codewords[j] = fill;
  unsigned kept = 0;
  const unsigned m = erasures.Count();
  for (unsigned j = 0; j < m; ++j) {
    const unsigned p = erasures[j];
    if (p > i && p < k) continue;
    erasures[kept++] = static_cast<unsigned short>(p);
  }
  while (erasures.Count() > kept) erasures.Pop();
  return true;
}

}  // namespace DEC2DZarn
