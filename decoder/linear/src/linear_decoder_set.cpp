#include "linear/linear_decoder_set.h"

namespace DEC2DZarn {

LinearDecoderSet::LinearDecoderSet(const DecoderSettings& p, const RateForTuningCalculator& tuning)
    : property_(p),
      tuning_(tuning),
      wpc_(p.detail, tuning, p.wpc, false),
      wpcReverce_(p.detail, tuning, p.wpc, true),
      pdf417Row_(p.detail, tuning, p.pdf),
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
      rss_(p.detail, p.dataBar),
      rssLimited_(p.detail, tuning, p.dataBar),
      entries_{} {
  code128_[0].ShareStartWith(code128_[2], session_);
  code128_[1].ShareStartWith(code128_[3], session_);
  codabarNear_.ShareRefusalWith(codabarFar_, session_);
  // The registry, in scan order.
  Register({&wpc_}, Reach::kFirstTwoThirds);
  Register({&wpcReverce_}, Reach::kFirstTwoThirds);
  Register({&code39_});
  Register({&code128_[0], &code128_[1], &code128_[2], &code128_[3]});
  Register({&codabarNear_, &codabarFar_});
  Register({&twoOfFive_});
  Register({&code93_});
  Register({&code93Negative_});
  Register({&code11_});
  Register({&ukPlessey_});
  Register({&msi_});
  Register({&msiNegative_});
  Register({&telepen_});
  Register({&koreanPostal_});
  Register({&pdf417Row_});
  Register({&rssLimited_}, Reach::kMiddleHalf);
}

void LinearDecoderSet::Register(std::initializer_list<const BarSymbolDecoder*> run, Reach reach) {
  const unsigned first = count_;
  for (const BarSymbolDecoder* d : run) {
    if (count_ == kCapacity) return;  // a registry past the masks' width is a build fault; the tests see it
    if (d->KeepsReadState()) keepReadState_ |= 1u << count_;
    entries_[count_++] = Entry{d, reach, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(run.size())};
  }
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

namespace {

// Whether an element opens a start candidate: a strong edge, or after one a weaker edge onto light.
inline bool IsCandidate(const ScanElement* e, unsigned threshold, bool& strongEdge) {
  const std::int32_t diff = e->level - (e - 1)->level;
  const unsigned d = static_cast<unsigned>(diff < 0 ? -diff : diff);
  if (d >= threshold) {
    strongEdge = true;
    return true;
  }
  if (!strongEdge && 2 * d < threshold) return false;
  strongEdge = false;
  return e->bright;
}

}  // namespace

bool LineDecoder::Start(const GrayImage& image, const Region& region, StackInterface<PickLineElement> samples,
                        bool allDecoders, LineDecodeData& line, bool& averagingHint, bool middleHalf,
                        unsigned divisor, bool dataBarOnly) const {
  const SettingRef::Round round;
  line.elements.Clear();
  line.starts.list.Clear();
  unsigned level = 0;
  if (!scan_.Start(image, samples, line.elements, middleHalf, divisor, averagingHint, level)) return false;
  elements += line.elements.Count();
  if (line.elements.Count() < 2) return false;
  const unsigned threshold = level < 172 ? level / 2 : 85;
  const std::int32_t length = line.elements.top->end;
  Bounds bounds{length, length, 0, length};
  if (!allDecoders) bounds = Bounds{length / 2, 2 * length / 3, length / 4, length / 4 + length / 2};
  const bool tuning = detail_.tuning.Bool();
  bool strongEdge = false;
  if (dataBarOnly) {
    // The DataBar characters at every candidate, as a line that no decoder reads gathers them.
    auto it = ScanLineIterator::Forward(line.elements.first, line.elements.top);
    for (const ScanElement* e = line.elements.first + 1; e <= line.elements.top; ++e) {
      if (!IsCandidate(e, threshold, strongEdge)) continue;
      it.current = e;
      set_.Rss().ExecuteBinarization(image, region, line.line, it);
    }
    return false;
  }
  if (candidateOrder) return ByCandidate(image, region, line, threshold, bounds, tuning);
  const ScanElement* candidates[kBlock];
  const ScanElement* e = line.elements.first + 1;
  while (e <= line.elements.top) {
    unsigned n = 0;
    for (; e <= line.elements.top && n < kBlock; ++e) {
      if (IsCandidate(e, threshold, strongEdge)) candidates[n++] = e;
    }
    if (n != 0 && Block(image, region, line, candidates, n, bounds, tuning)) return true;
  }
  return false;
}

bool LineDecoder::CutRuns(const GrayImage& image, StackInterface<PickLineElement> samples, std::int32_t centralLow,
                          std::int32_t centralHigh, StackInterface<ScanElement>& elements) const {
  elements.Clear();
  unsigned level = 0;
  bool hint = false;
  return scan_.StartWithin(image, samples, elements, centralLow, centralHigh, hint, level) && elements.Count() >= 2;
}

bool LineDecoder::Reread(const GrayImage& image, StackInterface<PickLineElement> samples,
                         const BarSymbolDecoder& decoder, LineDecodeData& line, std::int32_t centralLow,
                         std::int32_t centralHigh) const {
  const SettingRef::Round round;
  line.elements.Clear();
  line.starts.list.Clear();
  line.decoder = nullptr;
  unsigned level = 0;
  bool hint = false;
  if (!scan_.StartWithin(image, samples, line.elements, centralLow, centralHigh, hint, level)) return false;
  if (line.elements.Count() < 2) return false;
  const unsigned threshold = level < 172 ? level / 2 : 85;
  const bool tuning = detail_.tuning.Bool();
  bool strongEdge = false;
  auto it = ScanLineIterator::Forward(line.elements.first, line.elements.top);
  for (const ScanElement* e = line.elements.first + 1; e <= line.elements.top; ++e) {
    if (!IsCandidate(e, threshold, strongEdge)) continue;
    it.current = e;
    if (Try(it, line, decoder, tuning)) return true;
  }
  return false;
}

bool LineDecoder::ByCandidate(const GrayImage& image, const Region& region, LineDecodeData& line, unsigned threshold,
                              const Bounds& bounds, bool tuning) const {
  bool strongEdge = false;
  auto it = ScanLineIterator::Forward(line.elements.first, line.elements.top);
  for (const ScanElement* e = line.elements.first + 1; e <= line.elements.top; ++e) {
    if (!IsCandidate(e, threshold, strongEdge)) continue;
    it.current = e;
    const std::int32_t pos = e->begin;
    using Reach = LinearDecoderSet::Reach;
    if (pos < bounds.t23) {
      // Every decoder that reaches this far along the line; in the first half they share the candidate.
      const bool front = pos < bounds.half;
      if (front) set_.OpenCandidate();
      for (unsigned d = 0; d < set_.Count(); ++d) {
        const Reach reach = set_.At(d).reach;
        if (reach == Reach::kMiddleHalf || (reach == Reach::kFirstHalf && !front)) continue;
        if (Try(it, line, set_.Decoder(d), tuning)) {
          set_.CloseCandidate();
          return true;
        }
      }
      if (front) set_.CloseCandidate();
    }
    if (bounds.q1 < pos && pos < bounds.q3) {
      for (unsigned d = 0; d < set_.Count(); ++d) {
        if (set_.At(d).reach == Reach::kMiddleHalf && Try(it, line, set_.Decoder(d), tuning)) return true;
      }
    }
    // DataBar characters are gathered over the walk's lines, whatever this line reads.
    set_.Rss().ExecuteBinarization(image, region, line.line, it);
  }
  return false;
}

// The block's first read in candidate order is the one the plain order finds: a decoder meets only
// the candidates before the best read so far, and a read at the same candidate by an earlier decoder
// was found first. What tries past that read leave behind is undone: start records are entered in
// candidate order up to the read, decoders' read states are put back, and the read is tried again
// when a later try overwrote the line.
bool LineDecoder::Block(const GrayImage& image, const Region& region, LineDecodeData& line,
                        const ScanElement* const* candidates, unsigned n, const Bounds& bounds, bool tuning) const {
  // Candidates come in line order, so each decoder's share of them is one run of the block.
  unsigned half = 0, t23, q1, q3;
  while (half < n && candidates[half]->begin < bounds.half) ++half;
  for (t23 = half; t23 < n && candidates[t23]->begin < bounds.t23;) ++t23;
  for (q1 = 0; q1 < n && candidates[q1]->begin <= bounds.q1;) ++q1;
  for (q3 = q1; q3 < n && candidates[q3]->begin < bounds.q3;) ++q3;
  auto it = ScanLineIterator::Forward(line.elements.first, line.elements.top);
  const std::uint32_t keep = set_.KeepReadState();
  unsigned best = n, winner = 0, entries = 0, tries = 0, winnerTry = 0;
  std::uint32_t tried[kTries] = {};
  // Decoder d on candidate j (it.current); true on a read, which becomes the block's best.
  const auto attempt = [&](unsigned j, unsigned d) {
    const BarSymbolDecoder& decoder = set_.Decoder(d);
    line.bars.Clear();
    tuning_.Initialize(tuning);
    const bool binarized = decoder.ExecuteBinarization(it, line.bars, line.inverted, line.reversed);
    ++tries;
    if (!line.bars.IsEmpty() && decoder.IsEnableStartBarSymbolList()) {
      entered_[entries++] = Entry{j * kTries + d, StartBarSymbol{*line.bars.first, &decoder, line.reversed,
                                                                 line.bars.Count(), line.inverted}};
    }
    if (!binarized || !Accept(line, decoder, tuning)) return false;
    best = j;
    winner = d;
    winnerTry = tries;
    return true;
  };
  const unsigned count = set_.Count();
  for (unsigned d = 0; d < count; ++d) {
    const LinearDecoderSet::Entry& entry = set_.At(d);
    const bool middle = entry.reach == LinearDecoderSet::Reach::kMiddleHalf;
    const unsigned first = middle ? q1 : 0;
    const unsigned end = middle ? q3 : (entry.reach == LinearDecoderSet::Reach::kFirstTwoThirds ? t23 : half);
    const unsigned group = entry.members;
    if (group > 1) {
      // Every member on a candidate before the next: they share that candidate's work.
      for (unsigned j = first; j < end && j < best; ++j) {
        it.current = candidates[j];
        set_.OpenCandidate();
        bool read = false;
        for (unsigned m = d; m < d + group && !read; ++m) read = attempt(j, m);
        set_.CloseCandidate();
        if (read) break;
      }
      d += group - 1;
    } else if (((keep >> d) & 1u) != 0) {
      for (unsigned j = first; j < end && j < best; ++j) {
        before_[j][d] = set_.Decoder(d).ReadState();
        tried[d] |= 1u << j;
        it.current = candidates[j];
        if (attempt(j, d)) break;
      }
    } else {
      for (unsigned j = first; j < end && j < best; ++j) {
        it.current = candidates[j];
        if (attempt(j, d)) break;
      }
    }
  }
  // DataBar characters are gathered over the walk's lines at every candidate before the read.
  for (unsigned j = 0; j < best; ++j) {
    it.current = candidates[j];
    set_.Rss().ExecuteBinarization(image, region, line.line, it);
  }
  const unsigned found = best * kTries + winner;
  // Few tries leave a record: an insertion sort puts them in candidate order.
  for (unsigned i = 1; i < entries; ++i) {
    const Entry x = entered_[i];
    unsigned k = i;
    for (; k > 0 && entered_[k - 1].key > x.key; --k) entered_[k] = entered_[k - 1];
    entered_[k] = x;
  }
  for (unsigned i = 0; i < entries && (best == n || entered_[i].key <= found); ++i) {
    line.starts.Enter(entered_[i].record);
  }
  if (best == n) return false;
  for (unsigned d = 0; d < count; ++d) {
    const std::uint32_t past = tried[d] >> best >> 1;
    if (past != 0) set_.Decoder(d).RestoreReadState(before_[best + 1 + static_cast<unsigned>(__builtin_ctz(past))][d]);
  }
  if (tries != winnerTry) {
    // The read again, after the decoders it shares its candidate with, without new records.
    const unsigned from = set_.At(winner).first;
    it.current = candidates[best];
    const bool shared = set_.At(winner).members > 1;
    if (shared) set_.OpenCandidate();
    for (unsigned d = from; d <= winner; ++d) {
      line.bars.Clear();
      tuning_.Initialize(tuning);
      const BarSymbolDecoder& decoder = set_.Decoder(d);
      if (decoder.ExecuteBinarization(it, line.bars, line.inverted, line.reversed)) Accept(line, decoder, tuning);
    }
    if (shared) set_.CloseCandidate();
  }
  return true;
}

}  // namespace DEC2DZarn
