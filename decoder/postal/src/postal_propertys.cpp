/*
 * Turns the per-symbology read switches in s_ into the limits a postal read is tested against:
 * plausible bar counts and the accepted range of three ratios. The switches are read again on each
 * call, so a change shows in the next answer. The bar-count tests join them with "or", so one more
 * enabled symbology can only widen what passes. The ratio getters share Ratio and hand it six
 * rules in the fixed order Intelligent Mail, KIX, Japan Post, Australia Post, UK Postal, Mailmark.
 */
#include "postal/postal_propertys.h"

namespace DEC2DZarn {

bool PostalPropertys::IsFlatPattern() const {
  return s_->intelligentMail.read.Bool() || s_->mailmark.read.Bool() || s_->postnet.read.Bool();
}

bool PostalPropertys::IsEnabledTypeTwoSymbol() const { return s_->planet.read.Bool() || s_->postnet.read.Bool(); }

bool PostalPropertys::IsEnabledTypeThreeSymbol() const {
  return s_->intelligentMail.read.Bool() || s_->kix.read.Bool() || s_->japanPost.read.Bool() ||
         s_->australiaPost.read.Bool() || s_->ukPostal.read.Bool() || s_->mailmark.read.Bool();
}

// A floor without a ceiling: n passes once it clears the floor of one enabled symbology. With only
// KIX on, 25 fails and 26 passes.
bool PostalPropertys::IsApproximatelyEqualTotheBarNumber(unsigned n) const {
  return (s_->intelligentMail.read.Bool() && n > 62) || (s_->kix.read.Bool() && n > 25) ||
         (s_->japanPost.read.Bool() && n > 64) || (s_->australiaPost.read.Bool() && n > 34) ||
         (s_->ukPostal.read.Bool() && n > 25) || (s_->mailmark.read.Bool() && n > 33) ||
         (s_->planet.read.Bool() && n >= 60) || (s_->postnet.read.Bool() && n > 29);
}

bool PostalPropertys::IsAnySymbol(unsigned n) const {
  return (s_->intelligentMail.read.Bool() && n == 65) || (s_->kix.read.Bool() && n >= 28 && n <= 72) ||
         (s_->japanPost.read.Bool() && n == 67) ||
         (s_->australiaPost.read.Bool() && (n == 37 || n == 52 || n == 67)) ||
         (s_->ukPostal.read.Bool() && n >= 28 && n <= 72) ||
         (s_->mailmark.read.Bool() && (n == 36 || n == 51 || n == 66 || n == 78)) ||
         (s_->planet.read.Bool() && (n == 62 || n == 72)) ||
         (s_->postnet.read.Bool() && (n == 32 || n == 37 || n == 52 || n == 62));
}

// Folds the enabled rows in index order. A plain bound only widens the range so far, while an
// outright one replaces it and can narrow it, so row order affects the result. With no row enabled
// the range comes out empty: kNone below, 0 above.
void PostalPropertys::Ratio(const Rule (&r)[6], unsigned* upper, unsigned* lower) const {
  unsigned lo = kNone, hi = 0;
  if (s_->intelligentMail.read.Bool()) lo = r[0].lower, hi = r[0].upper;
  // Slot 0 stays false because Intelligent Mail was applied above, without a look at its outright
  // flags.
  const bool on[6] = {false, s_->kix.read.Bool(), s_->japanPost.read.Bool(), s_->australiaPost.read.Bool(),
                      s_->ukPostal.read.Bool(), s_->mailmark.read.Bool()};
  for (unsigned i = 1; i < 6; ++i) {
    if (!on[i]) continue;
    lo = r[i].lowerOutright ? r[i].lower : (r[i].lower < lo ? r[i].lower : lo);
    hi = r[i].upperOutright ? r[i].upper : (r[i].upper > hi ? r[i].upper : hi);
  }
  *lower = lo, *upper = hi;
}

void PostalPropertys::GetLstMidRatio(unsigned* upper, unsigned* lower) const {
  static const Rule rules[6] = {{147, 153, true, true},  {158, 162, false, true}, {145, 153, true, false},
                                {156, 162, false, true}, {158, 162, false, true}, {158, 162, false, true}};
  Ratio(rules, upper, lower);
}

void PostalPropertys::GetMidSstRatio(unsigned* upper, unsigned* lower) const {
  static const Rule rules[6] = {{195, 211, true, true},  {242, 257, false, true},  {183, 212, true, false},
                                {231, 260, false, true}, {242, 257, false, false}, {242, 257, false, false}};
  Ratio(rules, upper, lower);
}

void PostalPropertys::GetLstSstRatio(unsigned* upper, unsigned* lower) const {
  static const Rule rules[6] = {{289, 321, true, true},  {384, 414, false, true},  {266, 324, true, false},
                                {362, 420, false, true}, {384, 414, false, false}, {384, 414, false, false}};
  Ratio(rules, upper, lower);
}

}  // namespace DEC2DZarn
