#include "postal/postal_decoder.h"

#include "core/geometry.h"

namespace DEC2DZarn {

PostalSettings PostalSettingsFrom(const DecoderSettings& s) {
  return PostalSettings{s.postalIntelligentMail, s.postalKix,    s.postalJapanPost, s.postalPostnet,
                        s.postalAustraliaPost,   s.postalPlanet, s.postalUkPostal,  s.postalMailmark};
}

HeightFluctuationBarsDecoder::HeightFluctuationBarsDecoder(const PostalSettings& settings)
    : pickStorage_{},
      scratchStorage_{},
      data_(),
      converters_{},
      intelligentMail_(settings.intelligentMail),
      kix_(settings.kix),
      japanPost_(settings.japanPost),
      postnet_(settings.postnet),
      australiaPost_(settings.australiaPost),
      planet_(settings.planet),
      ukPostal_(settings.ukPostal),
      mailmark_(settings.mailmark),
      propertys_(settings),
      scan_(),
      process_(),
      analyzer_(process_, propertys_),
      common_(),
      heights_(process_, analyzer_, propertys_),
      tracking_(process_),
      frame_(process_, analyzer_, heights_, tracking_),
      first_(scan_, frame_, common_, process_),
      second_(scan_, frame_, common_, process_),
      judgment_(scan_, common_, process_, analyzer_, frame_, propertys_, converters_, heights_),
      trace_{},
      fruitlessLinesLeft_(kFruitlessLines),
      read_{},
      readCount_(0) {
  PostalConverter* const order[PostalConverterArray::kCount] = {&postnet_,       &planet_,   &japanPost_,
                                                                 &kix_,           &australiaPost_, &ukPostal_,
                                                                 &intelligentMail_, &mailmark_};
  for (unsigned i = 0; i < PostalConverterArray::kCount; ++i) converters_.converter[i] = order[i];
}

int HeightFluctuationBarsDecoder::Start(const GrayImage& image, const Region& region, ENTRY_TYPE entry,
                                        DecodedLabel& label) {
  trace_ = Trace{};
  data_.lines = 0;
  // Every candidate over a symbol read already would read it again (the groups of a row, the row and
  // the field through it): the first read stands for the image.
  if (readCount_ != 0) {
    Point centre{0, 0};
    for (const Point& p : region.corner) centre.x += p.x, centre.y += p.y;
    centre.x /= 4, centre.y /= 4;
    for (unsigned i = 0; i < readCount_; ++i) {
      if (Geometry::IsIncluding(read_[i], centre)) {
        trace_.readBefore = true;
        return 0;
      }
    }
  }
  const int r = Decode(image, region, entry, label);
  trace_.lines = data_.lines;
  if (r != 0) {
    fruitlessLinesLeft_ += kLinesPerRead;
    if (readCount_ < kReadSymbols) read_[readCount_++] = label.region;
    return r;
  }
  fruitlessLinesLeft_ -= fruitlessLinesLeft_ < data_.lines ? fruitlessLinesLeft_ : data_.lines;
  if (trace_.shown) fruitlessLinesLeft_ += kLinesPerShown;
  return r;
}

int HeightFluctuationBarsDecoder::Decode(const GrayImage& image, const Region& region, ENTRY_TYPE entry,
                                         DecodedLabel& label) {
  PickLineToolSet tools(pickStorage_, scratchStorage_);
  bool any = false;
  for (PostalConverter* c : converters_.converter) {
    if (c->IsEnabled()) {
      any = true;
      break;
    }
  }
  if (!any) return 0;
  data_.abort = false;

  const bool three = propertys_.IsEnabledTypeThreeSymbol();
  static const int kMiddleFirst[5] = {0, 2, -2, 1, -1};
  static const int kBarEdgesFirst[5] = {1, -1, 2, -2, 0};
  static const int kStackThirdsFirst[5] = {2, -2, 1, -1, 0};
  const unsigned d = entry == kBarCode ? 2 : 6;
  const int* offsets = three ? kMiddleFirst : (entry == kBarCode ? kBarEdgesFirst : kStackThirdsFirst);

  if (image.width < 8 || image.height < 8) return 0;
  const Rectangle work{3, 3, static_cast<int>(image.width) - 4, static_cast<int>(image.height) - 4};
  Region cut = region;
  if (!Geometry::IsIncluding(work, region)) {
    if (process_.CutRegion(region, work, &cut) == 0) return 0;
    if (!Geometry::IsIncluding(work, cut)) return 0;
  }
  LineSegment a{}, b{};
  unsigned lenA = 0, lenB = 0;
  process_.GetShortSideLine(cut, &a, &lenA, &b, &lenB);
  if (lenA == 0 || lenB == 0) return 0;
  // A postal symbol is long and low: even the shortest (28 bars, 55 modules, 8 high) is seven
  // times as long as high. Squarer candidates (linear codes, stacked and matrix codes) are left to
  // the wrapped decoders at once; their scan lines were most of the add-on's time on ordinary frames.
  {
    unsigned sides = 0;
    for (int i = 0; i < 4; ++i) sides += static_cast<unsigned>(Geometry::CalcChebyshevDistance(cut.corner[i], cut.corner[(i + 1) & 3]));
    const unsigned shortSides = lenA + lenB, longSides = sides - shortSides;
    if (longSides < 5 * shortSides) return 0;
  }
  // Kept as the unsigned test: sides of 1 or 2 pixels wrap round and average three lines.
  unsigned g = 1;
  if (!(lenA - 3u <= d - 1u)) {
    g = lenA < 24 ? 3 : lenA / 8;
    if (g > 5) g = 5;
  }
  PtrVector step{};
  process_.CalcApproximativeVector(image, a.start, a.end, false, &step);
  data_.threeLengths = false;
  unsigned o = 6u * lenA >= 5u * lenB ? 1 : 0;
  unsigned best = 0;
  // With the image's fruitless lines spent, the first lines decide: one that shows a row of bars as long
  // as an enabled symbol's lets the candidate be decoded as before (an upright symbol shows its whole
  // row on the middle line, or on a third for a 2-state one); a candidate none of them shows is left.
  trace_.spent = fruitlessLinesLeft_ == 0;
  unsigned looked = 0;
  for (;;) {
    for (unsigned i = 0; i < 5; ++i) {
      if (trace_.spent && !trace_.shown && looked == kCheckLines) return 0;
      ++trace_.tries;
      LineSegment s{};
      process_.CalcFirstScanLine(lenA, lenB, o, i, d, offsets, a, b, &s);
      if (!Geometry::IsIncluding(work, s.start) || !Geometry::IsIncluding(work, s.end)) continue;
      // A region the frame cuts puts the line's ends within the averaged lines' width of the frame's
      // edge, where they cannot be sampled: the line is shortened to where they can.
      if (!process_.IsInImage(image, g, s)) {
        RectangleBorder border{};
        process_.GetMarginImageRectangle(image, g, &border);
        LineSegment cut{};
        if (Geometry::TrimLineSegment(s, border, cut)) s = cut;
      }
      ++looked;
      ++data_.lines;
      if (first_.FirstEncount(image, s, g, true, step, best, &tools, &best, &data_) == 0) continue;
      ++trace_.firstEncounters;
      if (propertys_.IsApproximatelyEqualTotheBarNumber(data_.stretches[1].barCount)) trace_.shown = true;
      if (trace_.spent && !trace_.shown) continue;
      bool ends[2] = {false, false};
      bool found = true;
      for (unsigned side = 0; side < 2 && found; ++side) {
        int answer = 1;
        while (!ends[side] && answer != 0) answer = second_.NextEncount(image, g, side == 0, true, step, &ends[side], &tools, &data_);
        if (answer == 0 && data_.abort) return 0;
        if (!ends[side]) found = false;
      }
      if (!found) continue;
      ++trace_.judgments;
      label.Reset();
      if (judgment_.JudgePattern(image, true, &tools, &data_, label) == 0) continue;
      label.region = data_.symbolRegion;
      trace_.pass = judgment_.LastPass();
      return 1;
    }
    if (o == 1) return 0;
    o = 1;
  }
}

PostalAddon::PostalAddon(const DecoderSettings& settings)
    : settings_(PostalSettingsFrom(settings)), decoder_(settings_) {}

int PostalAddon::EntryAsStackCode(const GrayImage& image, const Region& region, DecodedLabel& label) {
  return decoder_.Start(image, region, HeightFluctuationBarsDecoder::kStackCode, label);
}

int PostalAddon::EntryAsBarCode(const GrayImage& image, const Region& region, DecodedLabel& label) {
  return decoder_.Start(image, region, HeightFluctuationBarsDecoder::kBarCode, label);
}

}  // namespace DEC2DZarn
