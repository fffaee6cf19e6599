#include "linear/linear_decoder_set.h"

namespace DEC2DZarn {

LinearDecoderSet::LinearDecoderSet(const LinearProperty& p, const RateForTuningCalculator& tuning)
    : property_(p),
      tuning_(tuning),
      wpc_(p.detail, tuning, p.wpc, false),
      wpcReverce_(p.detail, tuning, p.wpc, true),
      pdf417Row_(p.detail, tuning, p.pdf417),
      code11_(p.detail, tuning, p.code11),
      ukPlessey_(p.detail, tuning, p.ukPlessey),
      msi_(p.detail, tuning, p.msiPlessey, false),
      msiNegative_(p.detail, tuning, p.msiPlessey, true),
      telepen_(p.detail, tuning, p.telepen),
      koreanPostal_(p.detail, tuning, p.koreanPostal),
      code39_(p.detail, tuning, p.code39),
      code128_{{p.detail, tuning, p.code128, p.gs1_128, p.codablockF, false, false},
               {p.detail, tuning, p.code128, p.gs1_128, p.codablockF, false, true},
               {p.detail, tuning, p.code128, p.gs1_128, p.codablockF, true, false},
               {p.detail, tuning, p.code128, p.gs1_128, p.codablockF, true, true}},
      code93_(p.detail, tuning, p.code93, false),
      code93Negative_(p.detail, tuning, p.code93, true),
      codabarNear_(p.detail, tuning, p.codabar, false),
      codabarFar_(p.detail, tuning, p.codabar, true),
      twoOfFive_(p.detail, tuning, p.twoOfFive),
      order_{&wpc_,         &wpcReverce_, &code39_,      &code128_[0], &code128_[1], &code128_[2], &code128_[3],
             &codabarNear_, &codabarFar_, &twoOfFive_,   &code93_,     &code93Negative_, &code11_, &ukPlessey_,
             &msi_,         &msiNegative_, &telepen_,    &koreanPostal_, &pdf417Row_},
      rss_(p.detail, p.dataBar),
      rssLimited_(p.detail, tuning, p.dataBar) {
  code128_[0].ShareStartWith(code128_[2], session_);
  code128_[1].ShareStartWith(code128_[3], session_);
  codabarNear_.ShareRefusalWith(codabarFar_, session_);
}

// The per-try path, inlined into the line's candidate loop, where it runs for every decoder.
[[gnu::always_inline]] inline bool LineDecoder::Try(const ScanLineIterator& candidate, LineDecodeData& line,
                                                   const BarSymbolDecoder& decoder, bool tuning) const {
  line.bars.Clear();
  tuning_.Initialize(tuning);
  const bool read = decoder.ExecuteBinarization(candidate, line.bars, line.inverted, line.reversed);
  if (!line.bars.IsEmpty() && decoder.IsEnableStartBarSymbolList()) {
    line.starts.Enter(StartBarSymbol{*line.bars.first, &decoder, line.reversed, line.bars.Count(), line.inverted});
  }
  return read && Accept(line, decoder, tuning);
}

bool LineDecoder::Start(const ScanLineIterator& candidate, LineDecodeData& line, const BarSymbolDecoder& decoder,
                        bool tuning) const {
  return Try(candidate, line, decoder, tuning);
}

bool LineDecoder::Accept(LineDecodeData& line, const BarSymbolDecoder& decoder, bool tuning) const {
  if (!decoder.CheckCheckDigit(line.bars, line.reversed)) return false;
  line.tuning.valid = false;
  if (tuning) {
    int rate = 0, value = 0;
    signed char sign = 0;
    unsigned extra = 0;
    if (tuning_.CalcResult(rate, value, sign, extra)) line.tuning = LineTuning{true, rate, value, sign, extra};
  }
  line.decoder = &decoder;
  return true;
}

bool LineDecoder::Start(const GrayImage& image, const Region& region, StackInterface<PickLineElement> samples,
                        bool allDecoders, LineDecodeData& line, bool& averagingHint, bool middleHalf,
                        unsigned divisor, bool unused) const {
  const SettingRef::Round round;
  line.elements.Clear();
  line.starts.list.Clear();
  unsigned level = 0;
  if (!scan_.Start(image, samples, line.elements, middleHalf, divisor, averagingHint, level)) return false;
  if (line.elements.Count() < 2) return false;
  const unsigned threshold = level < 172 ? level / 2 : 85;
  const std::int32_t length = line.elements.top->end;
  std::int32_t half = length, t23 = length, q1 = 0, q3 = length;
  if (!allDecoders) {
    half = length / 2;
    t23 = 2 * length / 3;
    q1 = length / 4;
    q3 = length / 4 + length / 2;
  }
  bool strongEdge = false;
  (void)unused;
  const bool tuning = detail_.tuning.Bool();
  auto it = ScanLineIterator::Forward(line.elements.first, line.elements.top);
  for (const ScanElement* e = line.elements.first + 1; e <= line.elements.top; ++e) {
    const std::int32_t diff = e->level - (e - 1)->level;
    const unsigned d = static_cast<unsigned>(diff < 0 ? -diff : diff);
    bool candidate;
    if (d >= threshold) {
      candidate = true;
      strongEdge = true;
    } else if (!strongEdge && 2 * d < threshold) {
      candidate = false;
    } else {
      candidate = e->bright;
      strongEdge = false;
    }
    if (!candidate) continue;
    it.current = e;
    const std::int32_t pos = e->begin;
    if (pos < half) {
      set_.OpenCandidate();
      for (unsigned i = 0; i < LinearDecoderSet::kCount; ++i) {
        if (Try(it, line, set_[i], tuning)) {
          set_.CloseCandidate();
          return true;
        }
      }
      set_.CloseCandidate();
    } else if (pos < t23) {
      if (Try(it, line, set_[LinearDecoderSet::kWpc], tuning) ||
          Try(it, line, set_[LinearDecoderSet::kWpcReverce], tuning)) {
        return true;
      }
    }
    if (q1 < pos && pos < q3 && Try(it, line, set_.Limited(), tuning)) return true;
    // DataBar characters are gathered over the walk's lines, whatever this line reads.
    set_.Rss().ExecuteBinarization(image, region, line.line, it);
  }
  return false;
}

}  // namespace DEC2DZarn
