/*
 * Adapts the legacy engine, which works on one globally bound state, to decoder objects that each
 * own their state. A Bound object takes a process-wide lock and binds one decoder's state, so
 * calls from several decoders run one after another. OnNewImage prepares an image and restores the
 * budget of tries; Start then runs the engine along one line and copies the newest table entry
 * into the caller's label. The settings route answers the engine's questions about enabled
 * symbologies and lengths.
 */
#include "legacy/engine.h"
#include "legacy/old_matrix_decoder.h"

#include "legacy/common_finder.h"
#include "legacy/line_try.h"
#include "maxicode/maxicode.h"

using namespace legacy;

bool LegacySettingsRoute::Flag(LegacyFlag which) const {
  switch (which) {
    case LegacyFlag::kQrCode: return settings_.qrCode.Bool();
    case LegacyFlag::kMicroQr: return settings_.microQr.Bool();
    case LegacyFlag::kMaxiCode: return settings_.maxiCode.Bool();
    case LegacyFlag::kAztecCode: return settings_.aztecCode.Bool();
    case LegacyFlag::kAztecRunes: return settings_.aztecRunes.Bool();
    case LegacyFlag::kChineseSensible: return settings_.chineseSensibleCode.Bool();
    case LegacyFlag::kIgnoreEci: return settings_.ignoreEci.Bool();
  }
  return false;
}

// Any selector other than kMaxiCode reads the Chinese Sensible node. The size check guards the
// read of the node as a LegacyLengthRecord.
bool LegacySettingsRoute::Lengths(LegacyLengths which, LegacyLengthRecord& out) const {
  const DEC2DZarn::SettingRef& node =
      which == LegacyLengths::kMaxiCode ? settings_.maxiFixedLength : settings_.chineseSensibleFixedLength;
  static_assert(sizeof(LegacyLengthRecord) == sizeof(DEC2DZarn::FixedLengthNode), "one /fixed_length node");
  out = node.Get<LegacyLengthRecord>();
  return true;
}

namespace {

std::mutex g_turn;

}  // namespace

// The lock is taken before binding and held for the life of the object, so no other decoder can
// swap the state in the middle of a call.
OldMatrixDecoder::Bound::Bound(OldMatrixDecoder& adapter) : lock_(g_turn) { BindEngine(&adapter.state_); }

OldMatrixDecoder::OldMatrixDecoder(const DEC2DZarn::LegacySettings& settings) : route_(settings), state_() {
  // Neither of the next two calls is passed state_, so it has to be bound before they run.
  const Bound bound(*this);
  SetLegacySettingsSource(&route_);
  InitDecodeMainEx();
}

OldMatrixDecoder::~OldMatrixDecoder() {
  const std::lock_guard<std::mutex> lock(g_turn);
  // Another decoder may have bound its own state since, and that binding must survive. A plain
  // lock is used because Bound would bind the state being destroyed.
  if (g_engine == &state_) BindEngine(nullptr);
}

// Rows have to be contiguous, because InitializeDecoder sets the row skip to zero.
bool OldMatrixDecoder::Accepts(const DEC2DZarn::GrayImage& image) {
  return image.pixels != nullptr && image.stride == image.width && image.width > 0 && image.height > 0 &&
         image.width <= static_cast<unsigned>(kMaxImageWidth) && image.height <= static_cast<unsigned>(kMaxImageHeight);
}

void OldMatrixDecoder::OnNewImage(const DEC2DZarn::GrayImage& image) {
  const Bound bound(*this);
  // An image the engine cannot address is never bound: every try on it is refused.
  if (Accepts(image)) {
    InitializeDecoder(image.pixels, image.width, image.height);
  } else {
    InitializeDecoder(nullptr, 0, 0);
  }
  reset_multi01();
  triesLeft_ = kFruitlessLineTries;
}

bool OldMatrixDecoder::Start(const DEC2DZarn::GrayImage& image, const DEC2DZarn::LineSegment& line,
                             DEC2DZarn::DecodedLabel& label) {
  // The engine lays its scan lines round the segment itself where a symbology asks for it: one try.
  if (triesLeft_ != 0 && route_.ReadsAny() && Accepts(image) &&
      Start(image.pixels, image.width, image.height, image.stride, line, label) == kCopied) {
    return true;
  }
  // Each failed call uses up one try, refused images included. At zero further calls return at
  // once until OnNewImage restores the count, while a success costs nothing.
  if (triesLeft_ != 0) --triesLeft_;
  label.dataStack.Clear();
  return false;
}

// Returns kCopied when the label is filled, kNotRegistered when the line decoded but gave no
// usable entry, kFinderOnly when decoding stopped in phase 1, and kNoFinder otherwise.
int OldMatrixDecoder::Start(const std::uint16_t* pixels, unsigned width, unsigned height, unsigned stride,
                            const DEC2DZarn::LineSegment& line, DEC2DZarn::DecodedLabel& label) {
  if (pixels == nullptr || stride != width || width == 0 || height == 0 ||
      width > static_cast<unsigned>(kMaxImageWidth) || height > static_cast<unsigned>(kMaxImageHeight)) {
    return kNoFinder;
  }
  const Bound bound(*this);
  NEW_DECODE_INFO_st info{};
  DECODE_EXEC_STATUS_st done{};
  tagGrayImage_t* g = nullptr;
  // The gray image keeps the addresses of info and done, which live only as long as this call, so
  // each try has to set them afresh.
  InitializeGrayImage(&g, pixels, &info, &done);
  InitializeDecoder(pixels, width, height);
  calc_decode_regions();
  reset_MULTI_runlength_param();
  // Only an entry this try adds is delivered: a refused registration leaves the table as it was.
  const int before = Engine().multiple_label_count;
  if (TryDecodeOnLineForFix2DEx(g, line.start.x, line.start.y, line.end.x, line.end.y) == 0) {
    if (Engine().multiple_label_count <= before || Engine().multiple_label_count > kMultipleLabels) return kNotRegistered;
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    label.dataStack.Clear();
    // An empty result may come without data, but a positive length needs a pointer. If copying
    // fails, the label is cleared so that no partial text remains.
    if (e.result.length < 0 || e.result.length > kLabelDataBytes ||
        (e.result.length > 0 && e.result.data == nullptr) ||
        !label.Append(reinterpret_cast<const char*>(e.result.data), static_cast<unsigned>(e.result.length))) {
      label.dataStack.Clear();
      return kNotRegistered;
    }
    for (int i = 0; i < 4; ++i) label.region.corner[i] = DEC2DZarn::Point{e.x[i], e.y[i]};
    SetSymbology(e, label);
    SetStructuredAppend(e, label);
    return kCopied;
  }
  return Engine().decodePhase == 1 ? kFinderOnly : kNoFinder;
}

DEC2DZarn::LineSegment OldMatrixDecoder::CentredStart(const DEC2DZarn::LineSegment& line, unsigned width,
                                                     unsigned height) {
  const POINT_st p1{line.start.x, line.start.y}, p2{line.end.x, line.end.y};
  POINT_st s{}, e{};
  COM_centred_start(&p1, &p2, static_cast<int>(width), static_cast<int>(height), &s, &e);
  return DEC2DZarn::LineSegment{{s.x, s.y}, {e.x, e.y}};
}

// Writes to the bound engine, so the caller must hold a Bound. A null image with zero size stands
// for one that was refused.
void OldMatrixDecoder::InitializeDecoder(const std::uint16_t* pixels, unsigned width, unsigned height) {
  DecodeImageInfo& d = Engine().decode_image_info;
  d.orig_image = pixels;
  d.image = pixels;
  d.orig_width = static_cast<int>(width);
  d.width = static_cast<int>(width);
  d.orig_height = static_cast<int>(height);
  d.height = static_cast<int>(height);
  d.orig_row_skip = 0;
  d.row_skip = 0;
}

void OldMatrixDecoder::InitializeGrayImage(tagGrayImage_t** out, const std::uint16_t* pixels, NEW_DECODE_INFO_st* info,
                                           DECODE_EXEC_STATUS_st* done) {
  tagGrayImage_t* g = GetGrayImage();
  *out = g;
  g->samples = pixels;
  g->info = info;
  g->handled = done;
  info->region_id = 3;
  info->laplacian = 1;
}

void OldMatrixDecoder::SetSymbology(const MULTIPLE_LABEL_st& entry, DEC2DZarn::DecodedLabel& label) {
  if (entry.code_type == kResultChina) {
    label.SetIdentifier(SYMBOLOGY_CHINESE_SENSIBLE);
    return;
  }
  // The AIM modifier digit of 2 or more marks an ECI; the mode fills the low bits.
  const unsigned eci = entry.result.aim_id[2] >= '2' ? 8u : 0u;
  // The mode comes from the engine, not from the entry, so this has to run while the same decoder
  // is bound and before another attempt changes it. Mode 4 with an ECI has ]U2 and gives 8 + 4 =
  // 12.
  const unsigned mode = static_cast<unsigned>(GetMaxiMode()) & 7u;
  label.SetIdentifier(SYMBOLOGY_MAXICODE, eci | mode);
}

void OldMatrixDecoder::SetStructuredAppend(const MULTIPLE_LABEL_st& entry, DEC2DZarn::DecodedLabel& label) {
  const STRUCT_APPEND_st& sa = entry.struct_append;
  // A record of type kResultNone is a stand-alone symbol and gives all zeros. Otherwise the
  // leading 1 marks a sequence, and the index passes through still counted from 0.
  if (sa.type == kResultNone) {
    label.structuredAppend = tagStructuredAppend{0, 0, 0, 0};
  } else {
    label.structuredAppend = tagStructuredAppend{1, sa.id, sa.total, sa.index};
  }
}
