// The QR decoder's frame: the candidate's finders and format readings, the vote on the code model,
// and what every family shares (binarizing the sampled mesh, reading and finishing the stream).
#include "qr/qr_decoder.h"

#include <initializer_list>

#include "core/binary_heap.h"
#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// One vote of the code-model choice.
struct ModelVote {
  // 0 is Model 1 and 1 is Model 2 as read from the first finder group, 4 and 5 the same two from
  // the second; 2 is Micro and 3 mirrored Micro.
  std::uint32_t model;
  std::uint32_t count;
};

}  // namespace

// Takes all working tables from the scratch memory once and lays 256 by 256 views over them. The
// decoder keeps these raw pointers, so the memory must outlive it. If one request comes back null,
// carved_ stays false, no view is set up and Start refuses every candidate.
QRCodeDecoder::QRCodeDecoder(SharedMemoryDistributor& scratch, const QRSettings& settings, QRSharedWorkTable& shared)
    : settings_(settings), shared_(shared), conversion_(settings) {
  Point* mesh = scratch.Take<Point>(kTableCells);
  std::uint16_t* plain = scratch.Take<std::uint16_t>(kTableCells);
  std::uint16_t* lap = scratch.Take<std::uint16_t>(kTableCells);
  bool* modules = scratch.Take<bool>(kTableCells);
  int* sequence = scratch.Take<int>(kTableCells);
  int* mirrored = scratch.Take<int>(kTableCells);
  BitAndLuminance* bits = scratch.Take<BitAndLuminance>(kTableCells);
  unsigned short* e1 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  unsigned short* e2 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  carved_ = mesh != nullptr && plain != nullptr && lap != nullptr && modules != nullptr &&
            sequence != nullptr && mirrored != nullptr && bits != nullptr && e1 != nullptr && e2 != nullptr;
  if (!carved_) return;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(mesh, 256, 256);
  // Mesh points carry eight fraction bits, so 256 units make one pixel; CalcCodeRegion divides by
  // the same 256.
  mesh_.fractionBits = 8;
  plainMap_ = CommonLuminanceMap::Over(plain, 256, 256);
  lapMap_ = CommonLuminanceMap::Over(lap, 256, 256);
  modules_ = VariableSizeVirtualTable<bool>::Over(modules, 256, 256);
  sequence_ = VariableSizeVirtualTable<int>::Over(sequence, 256, 256);
  mirroredSequence_ = VariableSizeVirtualTable<int>::Over(mirrored, 256, 256);
  bits_ = VariableLengthVirtualArray<BitAndLuminance>{bits, 0};
  plainErasures_ = VariableLengthVirtualArray<unsigned short>{e1, 0};
  mirroredErasures_ = VariableLengthVirtualArray<unsigned short>{e2, 0};
}

// Scales the corners to 1/256 pixel, so 10 becomes 2560, to compare the centre with the finders
// recorded so far. A region already covered by them is turned away before the costly search. A
// failure counts as a fruitless search just when Read got no usable finder group out of it.
bool QRCodeDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  if (!carved_) return false;
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  if (!readQr && !settings_.microQr.Bool()) return false;
  Region scaled;
  for (int i = 0; i < 4; ++i) scaled.corner[i] = Point{region.corner[i].x * 256, region.corner[i].y * 256};
  Point centre;
  Geometry::CalcCenterPoint(scaled, centre);
  if (searched_.IsIncluded(centre) || Spent()) return false;
  bool inVain = false;
  if (Read(image, region, label, inVain)) return true;
  if (inVain) ++fruitlessSearches_;
  return false;
}

bool QRCodeDecoder::Read(const GrayImage& image, const Region& region, DecodedLabel& label, bool& searchedInVain) {
  const int polarity = settings_.polarity.Enum();
  const bool darkAllowed = polarity == 0 || polarity == 2;
  const bool lightAllowed = polarity == 1 || polarity == 2;
  // The image stays as it is through one candidate: alignment searches repeated by the mesh
  // families are answered from the first.
  struct Remembering {
    const QRMiniFinderSearcher& searcher;
    explicit Remembering(const QRMiniFinderSearcher& s) : searcher(s) { searcher.Remember(true); }
    // The destructor switches remembering off on each way out of Read, so answers found in this
    // image are not reused for another candidate.
    ~Remembering() { searcher.Remember(false); }
  } remembering(model2Mesh_.searcher());
  QRFinderRegion found[3];
  StackInterface<QRFinderRegion> finders = StackInterface<QRFinderRegion>::Over(found, 3);
  bool negative = false;
  searchedInVain = true;
  if (!finderSearcher_.Start(image, region, darkAllowed, lightAllowed, finders, negative)) return false;
  // Recorded before any decoding, so these finders count as searched whether or not the symbol
  // reads.
  for (unsigned i = 0; i < finders.Count(); ++i) searched_.stack.Push(finders[i]);  // a full stack records no more
  QRFinderGroup groupStorage[2];
  StackInterface<QRFinderGroup> groups = StackInterface<QRFinderGroup>::Over(groupStorage, 2);
  if (!QRFinderSearcher::CalcFinderPosition(finders, groups)) return false;
  unsigned moduleSize = 0;
  if (!QRFinderRegion::CalcModuleSize(finders, moduleSize)) return false;
  // From here on a failure is charged to the group, not to the search, so that one candidate does
  // not raise both counters.
  searchedInVain = false;
  bool held = false;
  const int result = Start(image, negative, groups, label, held);
  // A format reading that holds is taken as proof of a symbol, even when its data cannot be
  // decoded.
  if (result != 0 || held) {
    ++symbols_;
  } else {
    ++fruitlessGroups_;
  }
  if (result == 0) return false;
  // Set after decoding because the conversion resets the label on its way.
  label.negative = negative;
  if (settings_.quality.Bool() && decodedMap_ != nullptr) {
    long long product = 0;
    int ratio = 0;
    signed char angle = 0;
    BinarizationSubroutine::CalcInnerProduct(*decodedMap_, modules_, product, ratio, angle, 1);
    const long long cells = static_cast<long long>(modules_.columns) * modules_.rows;
    label.tuningResult.valid = true;
    label.tuningResult.rate = static_cast<std::int32_t>(cells > 0 ? product / cells : 0);
    label.tuningResult.ratio = ratio;
    label.tuningResult.angle = angle;
    label.tuningResult.overlapCount = 0;
  }
  return true;
}

bool QRCodeDecoder::FormatHolds(const QRCodeVersionReader::Readings& readings) {
  return readings.agreedErrors <= kHeldFormatErrors || readings.nearErrors == 0;
}

int QRCodeDecoder::Start(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
                         DecodedLabel& label, bool& held) {
  held = false;
  const unsigned ng = groups.Count();
  if (ng == 0) return 0;
  QRCodeVersionReader::Readings readings[2] = {};
  if (ng == 2) {
    const QRFinderGroup& g = groups[1];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[1]) == 0) {
      // A failed reading may be partly filled, so it is cleared and casts no vote. With two groups
      // the other one can still carry the symbol; with one, failure ends the attempt.
      readings[1] = QRCodeVersionReader::Readings{};
    }
  }
  {
    const QRFinderGroup& g = groups[0];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[0]) == 0) {
      if (ng == 1) return 0;
      readings[0] = QRCodeVersionReader::Readings{};
    }
  }
  // Settled before the vote, so that the caller learns of a sound format even when every decoder
  // fails.
  held = FormatHolds(readings[0]) || (ng == 2 && FormatHolds(readings[1]));
  return Vote(image, negative, groups, readings, label);
}

// Lets each valid format reading vote for its model, sorts the votes by weight and tries the
// models in that order until one decodes. Six slots are enough because there are six model
// numbers, each added at most once.
int QRCodeDecoder::Vote(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
                        const QRCodeVersionReader::Readings (&readings)[2], DecodedLabel& label) {
  const unsigned ng = groups.Count();
  if (ng == 0) return 0;
  ModelVote votes[6];
  unsigned voteCount = 0;
  auto add = [&](std::uint32_t model, std::uint32_t n) {
    for (unsigned i = 0; i < voteCount; ++i) {
      if (votes[i].model == model) {
        votes[i].count += n;
        return;
      }
    }
    if (voteCount < 6) votes[voteCount++] = ModelVote{model, n};
  };
  // Takes the better of the plain and mirrored readings: no corrected errors weigh 4, one weighs
  // 3, two weigh 2, and three or more weigh 1. Plain with 2 and mirrored with 1 therefore give 3.
  auto weight = [](const QRFormatInformation& p, const QRFormatInformation& m) {
    unsigned c = 3;
    if (p.valid && p.corrected < c) c = p.corrected;
    if (m.valid && m.corrected < c) c = m.corrected;
    return 4 - c;
  };
  const QRCodeVersionReader::Readings& r1 = readings[0];
  const QRCodeVersionReader::Readings& r2 = readings[1];
  if (r1.microMirrored.valid) add(3, 4 - r1.microMirrored.corrected);
  if (r1.microPlain.valid) add(2, 4 - r1.microPlain.corrected);
  if (ng == 2 && (r2.model1Plain.valid || r2.model1Mirrored.valid)) add(4, weight(r2.model1Plain, r2.model1Mirrored));
  if (r1.model1Plain.valid || r1.model1Mirrored.valid) add(0, weight(r1.model1Plain, r1.model1Mirrored));
  if (ng == 2 && (r2.model2Plain.valid || r2.model2Mirrored.valid)) add(5, weight(r2.model2Plain, r2.model2Mirrored));
  if (r1.model2Plain.valid || r1.model2Mirrored.valid) add(1, weight(r1.model2Plain, r1.model2Mirrored));
  if (voteCount == 0) return 0;
  BinaryHeap<ModelVote> heap(votes, 6, [](const ModelVote* a, const ModelVote* b) {
    return static_cast<int>(a->count) - static_cast<int>(b->count);
  });
  // Pushing all votes and then popping them sorts the array in place, which is why the loop below
  // can go on using votes by index.
  for (unsigned i = 0; i < voteCount; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  for (unsigned i = 0; i < voteCount; ++i) {
    const std::uint32_t model = votes[i].model;
    const QRFinderGroup& g = groups[model >= 4 ? 1 : 0];
    const QRCodeVersionReader::Readings& r = readings[model >= 4 ? 1 : 0];
    int result = 0;
    if (model == 2 || model == 3) {
      // A vote for a family that is switched off ends the attempt; the remaining votes are not
      // tried.
      if (!settings_.microQr.Bool()) return 0;
      const MicroQRFormatInformation& f = model == 2 ? r.microPlain : r.microMirrored;
      if (f.valid) result = DecodeMicroCommonVersions(image, *g.topLeft, negative, model == 3, f.version, f, label);
    } else if (model == 0 || model == 4) {
      if (!readQr) return 0;
      if (r.model1Plain.valid || r.model1Mirrored.valid) {
        const unsigned v = r.model1Plain.valid ? r.model1Plain.version : r.model1Mirrored.version;
        result = DecodeModel1CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model1Plain,
                                            r.model1Mirrored, label);
      }
    } else {
      if (!readQr) return 0;
      if (!r.model2Plain.valid && !r.model2Mirrored.valid) continue;
      const unsigned v = r.model2Plain.valid ? r.model2Plain.version : r.model2Mirrored.version;
      // A group may lack one of its outer finders. The small-version decoders take all three by
      // reference, so they run only when both pointers are set; the common one takes the pointers
      // themselves.
      const bool three = g.topRight != nullptr && g.bottomLeft != nullptr;
      // Versions 1 to 6 go through several ways of laying the mesh, each tried only if those
      // before it returned 0. A version 1 symbol skips the second of them, and from version 7 on
      // the alignment grid is the sole way.
      if (three && v >= 1 && v <= 6) {
      result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v,
                                              r.model2Plain, r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 2 && v <= 6) {
      result = DecodeModel2SmallVersions(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                           r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 1 && v <= 6) {
      result = DecodeModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                        r.model2Mirrored, label);
      }
      // The alignment-pattern grid also serves the small versions when the lines through the
      // finders do not.
      if (result == 0) {
      result = DecodeModel2CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model2Plain,
                                            r.model2Mirrored, label);
      }
      // Without version information the estimate rests on the finders' sizes, which a curved
      // label foreshortens: the neighbouring small versions get the curved grid too.
      for (const unsigned w : {v + 1, v - 1}) {
        // Also drops neighbours outside 1 to 6: for v = 1 the lower one is 0, for v = 6 the upper
        // one is 7, and for v = 0 the lower one wraps to a huge number and fails the last test.
        if (result != 0 || !three || v > 6 || w < 1 || w > 6) continue;
        result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, w,
                                              r.model2Plain, r.model2Mirrored, label);
      }
    }
    if (result != 0) return result;
  }
  return 0;
}

bool QRCodeDecoder::Binarize(const GrayImage& image, unsigned n, bool negative, bool laplacian) {
  CommonLuminanceMap& map = laplacian ? lapMap_ : plainMap_;
  if (!SampleMesh(image, mesh_, laplacian, map)) return false;
  // The mesh has one ring of points outside the symbol, which gives the border modules neighbours
  // but is not itself part of the code.
  const Rectangle inner{1, 1, static_cast<std::int32_t>(mesh_.columns) - 2, static_cast<std::int32_t>(mesh_.rows) - 2};
  if (!binarization_.Start(image, map, inner, shared_, Vector{5, 5}, negative, modules_)) return false;
  // Remembered for Read, whose quality figures must come from the map these modules were made
  // from.
  decodedMap_ = &map;
  return modules_.columns == n && modules_.rows == n;
}

// Reads the codewords out of modules_ into stream_, where Finish expects them. Index 0 belongs to
// the plain order and 1 to the mirrored; if the module positions for that order were built
// beforehand they are used, otherwise the sequence table is followed directly.
bool QRCodeDecoder::ReadStream(bool mirroredTable, unsigned mask) {
  const VariableSizeVirtualTable<int>& table = mirroredTable ? mirroredSequence_ : sequence_;
  const unsigned count = mirroredTable ? mirroredCount_ : sequenceCount_;
  const unsigned i = mirroredTable ? 1 : 0;
  if (!positionsBuilt_[i]) return CalcMaskedDataStream(mirroredTable, mask, table, modules_, count, stream_);
  return CalcMaskedDataStreamAt(mirroredTable, mask, positions_[i], table, modules_, count, dark_, stream_);
}

void QRCodeDecoder::CalcCodeRegion(bool mirrored, Region& region) const {
  const unsigned w = mesh_.columns, h = mesh_.rows;
  auto mid = [&](unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    Point p;
    Geometry::CalcCenterPoint(mesh_.At(x0, y0), mesh_.At(x1, y1), p);
    return Point{p.x / 256, p.y / 256};
  };
  // Mesh points are module centres, so the symbol's corner lies halfway between the outer ring's
  // point and its diagonal neighbour. Points at 2560 and 3584 have their middle at 3072, which is
  // pixel 12.
  region.corner[0] = mid(0, 0, 1, 1);
  region.corner[1] = mid(w - 1, 0, w - 2, 1);
  region.corner[2] = mid(w - 1, h - 1, w - 2, h - 2);
  region.corner[3] = mid(0, h - 1, 1, h - 2);
  if (mirrored) {
    // Mirroring swaps rows and columns, so corners 0 and 2 keep their places and the other two
    // change over.
    const Point t = region.corner[1];
    region.corner[1] = region.corner[3];
    region.corner[3] = t;
  }
}

// Last step for a decoded symbol: stream_, mesh_ and decodedMask_ must still be those of the
// reading that succeeded. The region is filled in after the conversion, which resets the label
// first, and a stream that does not convert returns 0 so that Vote can go on to another way.
int QRCodeDecoder::Finish(QRModel model, unsigned version, bool mirrored, bool negative, DecodedLabel& label) {
  const unsigned dataCount = stream_.count;
  if (conversion_.Start(model, version, VirtualArray<std::uint16_t>{stream_.codewords, dataCount}, label) == 0) {
    return 0;
  }
  CalcCodeRegion(mirrored, label.region);
  IdealTable(model, version, decodedMask_, mirrored, negative);
  return 1;
}

}  // namespace DEC2DZarn
