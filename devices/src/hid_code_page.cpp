// The keyboard's fallback types code page values under the formatter's names for them.
#include "devices/hid_layouts.h"
#include "formatting/code_pages.h"

char const* HidBase::codePageName(unsigned ccl) {
  return zarn::ToIconvName::ForCcl(static_cast<int>(ccl)).c_str();
}
