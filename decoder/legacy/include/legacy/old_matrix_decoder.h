// The legacy engine as the code search's matrix decoder: owns one engine state (its handle's),
// binds the engine to it and to each image, runs one line try per candidate segment and turns the
// newest entry of the engine's result table into the caller's label.
#pragma once

#include <cstdint>
#include <mutex>

#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/decoder_interfaces.h"
#include "legacy_core/engine_state.h"
#include "legacy/engine.h"
#include "legacy/line_try.h"
#include "legacy_core/settings_getters.h"

// The legacy getters' source: the handle's settings, read at every use.
class LegacySettingsRoute final : public legacy::LegacySettingsSource {
 public:
  explicit LegacySettingsRoute(const DEC2DZarn::LegacySettings& settings) : settings_(settings) {}
  bool Flag(legacy::LegacyFlag which) const override;
  bool Lengths(legacy::LegacyLengths which, legacy::LegacyLengthRecord& out) const override;
  // The engine's tries end in a Han Xin or MaxiCode decode; the other families' finders lead nowhere.
  bool ReadsAny() const { return settings_.chineseSensibleCode.Bool() || settings_.maxiCode.Bool(); }

 private:
  const DEC2DZarn::LegacySettings& settings_;
};

class OldMatrixDecoder final : public DEC2DZarn::AbstractMatrixCodeDecoder {
 public:
  // Result codes of one try.
  enum : int { kCopied = 3, kNotRegistered = 0, kNoFinder = 5, kFinderOnly = 6 };

  // Runs the engine's one-time start-up on its own state and points its getters at the settings,
  // which must outlive the adapter.
  explicit OldMatrixDecoder(const DEC2DZarn::LegacySettings& settings);
  ~OldMatrixDecoder();
  OldMatrixDecoder(const OldMatrixDecoder&) = delete;
  OldMatrixDecoder& operator=(const OldMatrixDecoder&) = delete;

  // The line tries an image may spend without a read: a symbol reads within some tens of tries (Han
  // Xin and MaxiCode grids at 2-10 px: up to about 120), a field of finder-like tiles offers one at
  // nearly every tile (QR finders at 2 px: 2,600 tries, 26 k instructions each). Refilled by OnNewImage.
  static constexpr unsigned kFruitlessLineTries = 256;
  void OnNewImage(const DEC2DZarn::GrayImage& image) override;
  // With neither Han Xin nor MaxiCode on a try reads nothing (yet costs 30-60 k on a tile field), so
  // the search spends none and counts the adapter spent.
  bool Spent() const override { return triesLeft_ == 0 || !route_.ReadsAny(); }
  // True when a label was written; otherwise the label's data is emptied.
  bool Start(const DEC2DZarn::GrayImage& image, const DEC2DZarn::LineSegment& line,
             DEC2DZarn::DecodedLabel& label) override;
  // The region entries of the engine's interfaces; nothing calls them.
  int Start(const DEC2DZarn::GrayImage&, const DEC2DZarn::Region&, unsigned, DEC2DZarn::DecodedLabel&) { return 0; }
  int Start(const DEC2DZarn::GrayImage&, const DEC2DZarn::Region&, DEC2DZarn::DecodedLabel&) { return 0; }

  // One try on a segment: one of the result codes above.
  int Start(const std::uint16_t* pixels, unsigned width, unsigned height, unsigned stride,
            const DEC2DZarn::LineSegment& line, DEC2DZarn::DecodedLabel& label);

  // The engine addresses rows at a pitch of the width, up to this size.
  static bool Accepts(const DEC2DZarn::GrayImage& image);

  // The segment the engine starts its three parallel scan lines on so that the middle one runs on
  // `line`; `line` itself when that start would leave the image.
  static DEC2DZarn::LineSegment CentredStart(const DEC2DZarn::LineSegment& line, unsigned width, unsigned height);

 private:
  unsigned triesLeft_ = kFruitlessLineTries;
  static void InitializeDecoder(const std::uint16_t* pixels, unsigned width, unsigned height);
  static void InitializeGrayImage(legacy::tagGrayImage_t** out, const std::uint16_t* pixels,
                                  legacy::NEW_DECODE_INFO_st* info, legacy::DECODE_EXEC_STATUS_st* done);
  static void SetSymbology(const legacy::MULTIPLE_LABEL_st& entry, DEC2DZarn::DecodedLabel& label);
  static void SetStructuredAppend(const legacy::MULTIPLE_LABEL_st& entry, DEC2DZarn::DecodedLabel& label);

  // Binds this adapter's state to the engine for the length of one call; calls of several
  // adapters, on any threads, take their turns.
  class Bound {
   public:
    explicit Bound(OldMatrixDecoder& adapter);
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

   private:
    std::lock_guard<std::mutex> lock_;
  };

  LegacySettingsRoute route_;
  // Zeroed when built, as the engine expects its state to start.
  legacy::EngineState state_;
};
