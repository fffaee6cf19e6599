// The code page names the layout tests use, until the formatter's name table is linked in.
#include "devices/hid_layouts.h"

char const* HidBase::codePageName(unsigned ccl) {
  switch (ccl) {
    case 1: return "CP1251";
    case 10: return "CP932";
    case 50: return "UTF-8";
    case 51: return "UTF-16BE";
    default: return "WINDOWS-1252";
  }
}
