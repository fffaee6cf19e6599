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

  // The image's budget of fruitless work, in scan lines the encounters sample: candidates that read
  // nothing spend it; each read adds to it, and so does each candidate one of whose lines showed a
  // regular row of bars as many as an enabled symbol has (less its end bars). Once it is spent, a
  // candidate is followed only where one of its first kCheckLines lines (one at each of the five
  // heights) shows such a row; that one is decoded whatever the image has spent.
  static constexpr unsigned kFruitlessLines = 2048;
  static constexpr unsigned kLinesPerRead = 2048;
  static constexpr unsigned kLinesPerShown = 4096;
  static constexpr unsigned kCheckLines = 5;
  // Symbols read in the image: a candidate centred on one is not read again.
  static constexpr unsigned kReadSymbols = 8;

  int Start(const GrayImage& image, const Region& region, ENTRY_TYPE entry, DecodedLabel& label);
  // A new image: the budget of fruitless lines starts afresh and no symbol is read yet.
  void NewImage() {
    fruitlessLinesLeft_ = kFruitlessLines;
    readCount_ = 0;
  }
  unsigned FruitlessLinesLeft() const { return fruitlessLinesLeft_; }

  // How far the last call got: scan lines tried, first encounters that found a row, tries that
  // reached the judgment, the scan lines the encounters sampled, whether the budget was spent and
  // whether a line showed a row as long as a symbol's.
  struct Trace {
    unsigned tries;
    unsigned firstEncounters;
    unsigned judgments;
    PostalLastPatternJudgment::Pass pass;  // of the read, kNoPass without one
    unsigned lines;
    bool spent;
    bool shown;
    bool readBefore;  // the candidate's centre lies on a symbol read before in the image
  };
  const Trace& LastTrace() const { return trace_; }

 private:
  int Decode(const GrayImage& image, const Region& region, ENTRY_TYPE entry, DecodedLabel& label);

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
  unsigned fruitlessLinesLeft_;
  Region read_[kReadSymbols];
  unsigned readCount_;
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
  void NewImage() override { decoder_.NewImage(); }

  HeightFluctuationBarsDecoder& Decoder() { return decoder_; }

 private:
  PostalSettings settings_;
  HeightFluctuationBarsDecoder decoder_;
};

}  // namespace DEC2DZarn
