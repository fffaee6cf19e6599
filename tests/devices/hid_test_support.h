// The six layouts as the tests walk them, and typing through a fresh layout object per code point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/hid_layouts.h"

namespace devices_test {

struct LayoutUnderTest {
  int id;
  char const* xkbName;
  std::unique_ptr<HidBase> (*make)();
  HidBase::KeyMap const* control;
  HidBase::KeyMap const* keys;
  HidBase::DeadKeyMap const* deadKeys;  // null without dead keys
};

template <class Layout>
std::unique_ptr<HidBase> Make() {
  return std::unique_ptr<HidBase>(new Layout);
}

inline std::vector<LayoutUnderTest> const& Layouts() {
  static std::vector<LayoutUnderTest> const layouts = {
      {1, "us", Make<HidUS_00000409>, &HidDefault::cpControlToScancode_, &HidDefault::cpToScanCode_, nullptr},
      {2, "gb", Make<HidUK_00000809>, &HidUK_00000809::cpControlToScancode_, &HidUK_00000809::cpToScanCode_, nullptr},
      {3, "fr", Make<HidFr_0000040C>, &HidFr_0000040C::cpControlToScancode_, &HidFr_0000040C::cpToScanCode_,
       &HidFr_0000040C::cpDeadKey_},
      {4, "de", Make<HidDE_00000407>, &HidDE_00000407::cpControlToScancode_, &HidDE_00000407::cpToScanCode_,
       &HidDE_00000407::cpDeadKey_},
      {5, "it", Make<HidIT_00000410>, &HidIT_00000410::cpControlToScancode_, &HidIT_00000410::cpToScanCode_, nullptr},
      {12, "nl", Make<HidNL_00000413>, &HidNL_00000413::cpControlToScancode_, &HidNL_00000413::cpToScanCode_,
       &HidNL_00000413::cpDeadKey_},
  };
  return layouts;
}

// The reports of the code points, each typed by a fresh layout object as the keyboard does.
inline std::vector<HidReport> Type(LayoutUnderTest const& layout, std::u32string const& text) {
  std::vector<HidReport> reports;
  for (char32_t c : text) {
    std::unique_ptr<HidBase> object = layout.make();
    object->write(static_cast<std::uint32_t>(c), [&reports](HidReport const& r) {
      reports.push_back(r);
      return true;
    });
  }
  return reports;
}

inline LayoutUnderTest const& LayoutById(int id) {
  for (LayoutUnderTest const& l : Layouts()) {
    if (l.id == id) return l;
  }
  return Layouts().front();
}

}  // namespace devices_test
