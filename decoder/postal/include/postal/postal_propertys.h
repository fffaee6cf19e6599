// Which postal symbologies are enabled, as the pipeline asks it: any two- or three-length code, a
// plausible or an exact bar count, and the ratios the bar-length classes may show. Every answer
// reads the settings now.
#pragma once

#include "postal/postal_settings.h"

namespace DEC2DZarn {

class PostalPropertys {
 public:
  static constexpr unsigned kNone = 4294967295u;

  explicit PostalPropertys(const PostalSettings& settings) : s_(&settings) {}

  bool IsFlatPattern() const;
  bool IsEnabledTypeTwoSymbol() const;
  bool IsEnabledTypeThreeSymbol() const;
  bool IsApproximatelyEqualTotheBarNumber(unsigned n) const;
  bool IsAnySymbol(unsigned n) const;
  // Bounds in hundredths of the long/middle, middle/short and long/short length ratios.
  void GetLstMidRatio(unsigned* upper, unsigned* lower) const;
  void GetMidSstRatio(unsigned* upper, unsigned* lower) const;
  void GetLstSstRatio(unsigned* upper, unsigned* lower) const;

 private:
  // A symbology's bounds: set outright, or only widening the bounds so far.
  struct Rule {
    unsigned lower, upper;
    bool lowerOutright, upperOutright;
  };
  // Start and per-symbology rules of one ratio: {IMb, KIX, Japan Post, Australia Post, UK, Mailmark}.
  void Ratio(const Rule (&rules)[6], unsigned* upper, unsigned* lower) const;

  const PostalSettings* s_;
};

}  // namespace DEC2DZarn
