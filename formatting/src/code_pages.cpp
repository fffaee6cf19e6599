/*
 * Picks the iconv charset name for a code page number or an ECI escape, and converts bytes in a
 * given charset to Unicode code points through iconv. Both name tables are built on first use and
 * only read afterwards; a key missing from either gives WINDOWS-1252. IsEciEscapeAt recognises in
 * a byte string the seven-character escape that serves as the key of the ECI table, so a caller
 * can go from escape to name to code points.
 */
#include "formatting/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace zarn {

std::map<int, std::string> const& ToIconvName::ccl_to_name() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> m;
    // 0 to 8 give CP1250 to CP1258.
    for (int i = 0; i <= 8; ++i) m[i] = "CP125" + std::to_string(i);
    m[9] = "CP874";
    m[10] = "CP932";
    m[11] = "CP936";
    m[12] = "CP949";
    m[13] = "CP950";
    m[50] = "UTF-8";
    m[51] = "UTF-16BE";
    m[99] = "WINDOWS-1252";
    return m;
  }();
  return names;
}

std::map<std::string, std::string> const& ToIconvName::eci_to_name() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m;
    auto escape = [](int eci) {
      char text[16];
      // Padded to six digits, so 4 becomes \000004: ForEci looks the escape up character for
      // character.
      std::snprintf(text, sizeof text, "\\%06d", eci);
      return std::string(text);
    };
    m[escape(0)] = m[escape(2)] = "CP437";
    m[escape(1)] = m[escape(3)] = "ISO-8859-1";
    // 4 to 11 give ISO-8859-2 to ISO-8859-9. Numbers left out of the table, such as 14 and 19,
    // take the fallback in ForEci.
    for (int eci = 4; eci <= 11; ++eci) m[escape(eci)] = "ISO-8859-" + std::to_string(eci - 2);
    m[escape(12)] = "ISO-8859-10";
    m[escape(13)] = "ISO-8859-11";
    for (int eci = 15; eci <= 18; ++eci) m[escape(eci)] = "ISO-8859-" + std::to_string(eci - 2);
    m[escape(20)] = "SHIFT_JIS";
    m[escape(21)] = "WINDOWS-1250";
    m[escape(22)] = "WINDOWS-1251";
    m[escape(23)] = "WINDOWS-1252";
    m[escape(24)] = "WINDOWS-1256";
    m[escape(25)] = "UTF-16BE";
    m[escape(26)] = "UTF-8";
    m[escape(27)] = "US-ASCII";
    m[escape(28)] = "BIG5";
    m[escape(29)] = "GB18030";
    m[escape(30)] = "EUC-KR";
    return m;
  }();
  return names;
}

std::string const& ToIconvName::ForCcl(int value) {
  auto const& m = ccl_to_name();
  auto it = m.find(value);
  return it != m.end() ? it->second : m.at(99);
}

std::string const& ToIconvName::ForEci(std::string const& escape) {
  auto const& m = eci_to_name();
  auto it = m.find(escape);
  return it != m.end() ? it->second : m.at("\\000023");
}

bool ConvertCharsetToCodePoints(std::string const& charset, std::vector<unsigned char> const& bytes,
                                std::vector<std::uint32_t>& codePoints) {
  codePoints.clear();
  iconv_t cd = iconv_open("UTF-32LE//IGNORE", charset.c_str());
  // An unknown charset returns false with codePoints already emptied.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  if (bytes.empty()) {
    iconv_close(cd);
    return true;
  }
  // Four bytes for each input byte leave room for one code point per byte; run enlarges the buffer
  // when that is not enough.
  std::vector<unsigned char> out(bytes.size() * 4);
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes.data()));
  std::size_t inLeft = bytes.size();
  std::size_t produced = 0;
  bool ok = true;
  // Runs iconv over the input (or, with in null, flushes a held character), growing the output
  // when it is full. glibc's //IGNORE reports EILSEQ after converting what it could: that is a
  // success, and so is a truncated sequence at the end (only the tail is lost).
  auto run = [&](bool flush) {
    for (;;) {
      // Recomputed on each pass, because resize may move the buffer; produced, in and inLeft carry
      // the progress over.
      char* outPtr = reinterpret_cast<char*>(out.data() + produced);
      std::size_t outLeft = out.size() - produced;
      const std::size_t before = inLeft;
      const std::size_t r = flush ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
      produced = out.size() - outLeft;
      if (r != static_cast<std::size_t>(-1)) return;
      if (errno == E2BIG) {
        out.resize(out.size() + 4 * (inLeft + 1));
        continue;
      }
      if (errno == EILSEQ && !flush) {
        if (inLeft == 0) return;
        if (inLeft == before) {  // no progress: step over the byte it cannot take
          ++in;
          --inLeft;
        }
        continue;
      }
      if (errno == EINVAL && !flush) {
        inLeft = 0;
        return;
      }
      ok = false;
      return;
    }
  };
  run(false);
  if (ok) run(true);
  iconv_close(cd);
  codePoints.resize(produced / 4);
  for (std::size_t i = 0; i < codePoints.size(); ++i) {
    const unsigned char* p = out.data() + 4 * i;
    // Put together from little-endian bytes, so the result does not depend on the machine's byte
    // order.
    codePoints[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  return ok;
}

bool IsEciEscapeAt(unsigned char const* bytes, std::size_t length, std::size_t i) {
  // A backslash and six digits make seven characters: with length 7 only i = 0 passes the bound.
  if (i + 7 > length || bytes[i] != '\\') return false;
  for (std::size_t k = 1; k <= 6; ++k)
    if (bytes[i + k] < '0' || bytes[i + k] > '9') return false;
  return true;
}

}  // namespace zarn
