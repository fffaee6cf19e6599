// The decoder handle: the decode option, the settings record, the result hook, the shared scratch
// area, the result label, every decoder and the code searcher. Built once; allocates nothing while
// decoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/product_key_paint.h"
#include "core/reed_solomon.h"
#include "core/value_types.h"
#include "engine/code_searcher.h"
#include "engine/decode_option.h"
#include "engine/decoder_property.h"
#include "engine/formatter.h"
#include "engine/linear_front.h"
#include "engine/postal_adapters.h"
#include "engine/simulator.h"

namespace DEC2DZarn {

// The decoders behind the code searcher's interfaces. A null entry leaves its slot as it is; a list of
// region decoders, when not empty, replaces the engine's.
struct DecoderSlots {
  AbstractLinearFrontEnd* barCode;
  AbstractStackCodeDecoder* stacked;
  AbstractCompositeCodeDecoder* composite;
  RegionDecoders regions;
};

// Stand in every slot whose decoder is not built into this library: they read nothing.
struct AbsentDecoders {
  struct Linear : AbstractLinearFrontEnd {
    int Start(const GrayImage&, const Region&, unsigned, DecodedLabel&) override { return 0; }
    int StartSingleLine(const GrayImage&, const Region&, unsigned, DecodedLabel&) override { return 0; }
    void OnTriggerDown() override {}
    void SetCodeSearcher(const AbstractCodeSearcher*) override {}
  } linear;
  struct Stack : AbstractStackCodeDecoder {
    int Start(const GrayImage&, const Region&, DecodedLabel&) override { return 0; }
  } stack;
  // Without a composite decoder no label carries a component to wait for.
  struct Composite : AbstractCompositeCodeDecoder {
    bool Start(const GrayImage&, DecodedLabel&) override { return true; }
  } composite;
};

class TwoDimensionDecoder {
 public:
  // The device's area, shared by every decoder that needs large work tables, each from its first
  // byte; what each lays over it is in handle/decoder_handle.h.
  static constexpr unsigned kScratchSize = 7096076;

  // Reads the settings through the record (none: every setting off).
  explicit TwoDimensionDecoder(const DEC2DProperty* record);
  // Reads the settings through other settings, which must outlive the handle.
  explicit TwoDimensionDecoder(const DecoderSettings& settings);
  TwoDimensionDecoder(const TwoDimensionDecoder&) = delete;
  TwoDimensionDecoder& operator=(const TwoDimensionDecoder&) = delete;

  int Main(unsigned width, unsigned height, unsigned stride, std::uint16_t* pixels, const tagDecodeOption* option,
           Simulator* simulator);
  static int GetDefaultDecodeOption(const GrayImage& image, const DecoderSettings& settings, tagDecodeOption& option);
  void ApplyFilters(unsigned width, unsigned height, unsigned stride, std::uint16_t* pixels, Simulator* simulator) const;
  static void AddFiltersOffsetRegion(const DecoderSettings& settings, Region& region);

  // Puts decoders into their slots and wires them to the code searcher.
  void InstallDecoders(const DecoderSlots& slots);
  void OnTriggerDown() { slots.barCode->OnTriggerDown(); }

  tagDecodeOption option{};  // the default option keeps the filter words' upper bytes: they start at zero
  const DEC2DProperty* property;
  DecoderSettings decoderSettings;    // the record's settings, every family's
  const DecoderSettings* settings;    // what the engine reads: the record's or given ones
  Formatter formatter;
  // The distributor aligns from the start of the area, so the area itself is aligned for any type.
  alignas(std::max_align_t) unsigned char scratch[kScratchSize];
  VirtualArray<unsigned char> scratchView;
  DecodedLabel label;
  AbsentDecoders absent;
  DecoderSlots slots;  // its region decoders are the ones the code searcher offers candidates to
  PerImageState* stackedPerImage = nullptr;  // the stacked decoder's per-image state (or null)
  StackAndPostalCodeDecoder stackAndPostalDecoder;
  BarAndPostalCodeDecoder barAndPostalDecoder;
  PaintForProductKeySubroutine paintForProductKey;
  CodeSearcher codeSearcher;
  std::int32_t lastException;
  // The Reed-Solomon corrector's work arrays: every correction of a decode call on this handle
  // (its decoders' and its add-ons') is made in them.
  ReedSolomonDecoding corrector;

 private:
  TwoDimensionDecoder(const DEC2DProperty* record, const DecoderSettings* settings);
  SearcherDecoders SearcherInterfaces();
  int SingleLine(const GrayImage& image, unsigned width, unsigned height);
  int FullSearch(GrayImage& image);
};

}  // namespace DEC2DZarn
