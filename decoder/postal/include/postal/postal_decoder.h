// The postal decoder as the code search sees it: every stacked-code and bar-code candidate region is
// offered to it before the wrapped decoder. It chooses scan lines across the region and runs the
// first encounter, the second encounter to both ends and the last judgment on each until a
// converter accepts. Everything it works in is a member; nothing is allocated while decoding.
#pragma once

#include "core/decoder_settings.h"
#include "engine/decoder_interfaces.h"
#include "postal/australia_post_converter.h"
#include "postal/intelligent_mail_converter.h"
#include "postal/japan_post_converter.h"
#include "postal/mailmark_converter.h"
#include "postal/postal_pipeline.h"
#include "postal/postnet_converter.h"
#include "postal/rm4scc_converter.h"

namespace DEC2DZarn {

// The eight converters' families of the decoder settings.
PostalSettings PostalSettingsFrom(const DecoderSettings& settings);

class HeightFluctuationBarsDecoder {
 public:
  enum ENTRY_TYPE : unsigned { kStackCode = 0, kBarCode = 1 };

  explicit HeightFluctuationBarsDecoder(const PostalSettings& settings);
  HeightFluctuationBarsDecoder(const HeightFluctuationBarsDecoder&) = delete;
  HeightFluctuationBarsDecoder& operator=(const HeightFluctuationBarsDecoder&) = delete;

  int Start(const GrayImage& image, const Region& region, ENTRY_TYPE entry, DecodedLabel& label);

  // How far the last call got: scan lines tried, first encounters that found a row, tries that
  // reached the judgment.
  struct Trace {
    unsigned tries;
    unsigned firstEncounters;
    unsigned judgments;
    PostalLastPatternJudgment::Pass pass;  // of the read, kNoPass without one
  };
  const Trace& LastTrace() const { return trace_; }

 private:
  PickLineElement pickStorage_[PickLineToolSet::kCapacity];
  PickLineElement scratchStorage_[PickLineToolSet::kCapacity];
  PostalDecodeData data_;
  PostalConverterArray converters_;
  USIntelligentMailConverter intelligentMail_;
  NetherlandPostKIXCodeConverter kix_;
  JapanesePostConverter japanPost_;
  USPostnetConverter postnet_;
  AustralianPostalConverter australiaPost_;
  USPlanetConverter planet_;
  UKPostalConverter ukPostal_;
  Mailmark4StateConverter mailmark_;
  PostalPropertys propertys_;
  ScanSubroutine scan_;
  PostalSequentialProcess process_;
  PostalBarAnalyzer analyzer_;
  CommonPostalDecoder common_;
  BarHeightConverter heights_;
  FishBoneTracking tracking_;
  PostalCommonSubFrame frame_;
  PostalFirstEncounter first_;
  PostalSecondEncounter second_;
  PostalLastPatternJudgment judgment_;
  Trace trace_;
};

// The postal add-on: built once per process and handed to the decoder handle's two wrappers.
class PostalAddon : public PostalDecoder {
 public:
  explicit PostalAddon(const DecoderSettings& settings);
  PostalAddon(const PostalAddon&) = delete;
  PostalAddon& operator=(const PostalAddon&) = delete;
  virtual ~PostalAddon() = default;

  int EntryAsStackCode(const GrayImage& image, const Region& region, DecodedLabel& label) override;
  int EntryAsBarCode(const GrayImage& image, const Region& region, DecodedLabel& label) override;

  HeightFluctuationBarsDecoder& Decoder() { return decoder_; }

 private:
  PostalSettings settings_;
  HeightFluctuationBarsDecoder decoder_;
};

}  // namespace DEC2DZarn
