// The code pages of the keyboard output against Python's codecs, code by code.
#include "formatting/code_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace code_pages_test {

namespace {

// The expected points are a vector, though PythonCodes puts just one in it, so that they compare
// directly with the converter's output.
struct Code {
  std::vector<unsigned char> bytes;
  std::vector<std::uint32_t> points;
};

// Every code Python's codec decodes strictly to one character: all single bytes, and for
// double-byte pages every lead byte 0x81-0xFE with every trail byte 0x40-0xFE. One Python run
// lists every codec asked for (each start of the interpreter cost more than its listing).
bool PythonCodes(std::vector<std::pair<std::string, bool>> const& codecs, std::map<std::string, std::vector<Code>>& tables) {
  // Each codec becomes a Python tuple such as ('cp932',1),. The trailing comma is valid inside a
  // Python list, so the last entry needs no special case.
  std::string list;
  for (auto const& [codec, doubleByte] : codecs) list += "('" + codec + "'," + (doubleByte ? "1" : "0") + "),";
  // The shell receives the script inside double quotes, so the Python text must keep to single
  // quotes. The doubled backslashes leave \n for Python to interpret, not a line break in the
  // middle of its string.
  const std::string script =
      "python3 -c \"\n"
      "import sys\n"
      "out=[]\n"
      "for c,d in [" + list + "]:\n"
      "  cand=[bytes([b]) for b in range(256)]\n"
      "  if d: cand+=[bytes([l,t]) for l in range(0x81,0xff) for t in range(0x40,0xff)]\n"
      "  for b in cand:\n"
      "    try: s=b.decode(c)\n"
      "    except Exception: continue\n"
      "    if len(s)!=1: continue\n"
      "    out.append('%s %s %d' % (c, b.hex(), ord(s)))\n"
      "sys.stdout.write('\\n'.join(out) + '\\n')\n"
      "\"";
  // A missing interpreter does not show here: popen starts a shell, which succeeds, and only the
  // exit status read by pclose tells that python3 could not run.
  FILE* p = popen(script.c_str(), "r");
  if (p == nullptr) return false;
  std::setvbuf(p, nullptr, _IOFBF, 1 << 20);  // some 200,000 lines: few large reads
  char line[64];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string codec, hex;
    std::uint32_t cp = 0;
    in >> codec >> hex >> cp;
    Code code;
    // Two hex digits make one byte, so "8140" gives 0x81 and 0x40. The bound on i + 1 keeps substr
    // from starting a pair that is not complete.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      code.bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    code.points.push_back(cp);
    tables[codec].push_back(code);
  }
  // A false answer can leave tables partly filled, so the caller must not use them then.
  return pclose(p) == 0;
}

TEST(CodePages, EveryCodeAgainstPython) {
  struct Row {
    std::string iconvName;
    std::string codec;
    bool doubleByte;
    // Codes where glibc's table differs from Python's (CP932's single-byte extras, Big5/CP950
    // punctuation, GB18030's vertical forms, Shift-JIS yen sign and overline); glibc's answer holds.
    unsigned knownDifferences;
  };
  // Several charset names may share one codec, but the tables are keyed by codec name alone. Rows
  // that name the same codec must therefore agree on doubleByte, or their listings would mix.
  const Row rows[] = {
      {"CP1250", "cp1250", false, 0},   {"CP1251", "cp1251", false, 0},     {"CP1252", "cp1252", false, 0},
      {"CP1253", "cp1253", false, 0},   {"CP1254", "cp1254", false, 0},     {"CP1255", "cp1255", false, 0},
      {"CP1256", "cp1256", false, 0},   {"CP1257", "cp1257", false, 0},     {"CP1258", "cp1258", false, 0},
      {"CP874", "cp874", false, 0},     {"CP932", "cp932", true, 5},        {"CP936", "cp936", true, 0},
      {"CP949", "cp949", true, 0},      {"CP950", "cp950", true, 249},        {"WINDOWS-1252", "cp1252", false, 0},
      {"CP437", "cp437", false, 0},     {"ISO-8859-1", "latin-1", false, 0}, {"ISO-8859-7", "iso8859_7", false, 0},
      {"ISO-8859-11", "iso8859_11", false, 0}, {"ISO-8859-16", "iso8859_16", false, 0},
      {"SHIFT_JIS", "shift_jis", true, 2}, {"BIG5", "big5", true, 260},     {"GB18030", "gb18030", true, 25},
      {"EUC-KR", "euc_kr", true, 0},    {"US-ASCII", "ascii", false, 0},
  };
  std::vector<std::pair<std::string, bool>> codecs;
  for (Row const& r : rows) {
    // CP1252 and WINDOWS-1252 both compare with cp1252. Listing it twice would put each code into
    // the same table twice and double any differences counted.
    if (std::find(codecs.begin(), codecs.end(), std::make_pair(r.codec, r.doubleByte)) == codecs.end())
      codecs.emplace_back(r.codec, r.doubleByte);
  }
  std::map<std::string, std::vector<Code>> tables;
  if (!PythonCodes(codecs, tables)) GTEST_SKIP() << "python3 is not available";
  for (Row const& r : rows) {
    SCOPED_TRACE(r.iconvName);
    std::vector<Code> const& codes = tables[r.codec];
    // The script swallows decode errors, including an unknown codec name, so a misspelt codec
    // shows up only as an empty table. Without this check its row would compare nothing and pass.
    ASSERT_FALSE(codes.empty()) << r.codec;
    unsigned differences = 0;
    std::string examples;
    for (Code const& code : codes) {
      std::vector<std::uint32_t> points;
      // The call must succeed even for bytes the charset cannot map; such a code then counts as a
      // difference and prints as "none".
      ASSERT_TRUE(zarn::ConvertCharsetToCodePoints(r.iconvName, code.bytes, points));
      if (points != code.points) {
        // All differences are counted, but only the first three go into the failure message. A
        // single-byte code prints with 00 as its second byte.
        if (++differences <= 3) {
          char text[64];
          std::snprintf(text, sizeof text, " %02X%02X:U+%04X/%s", code.bytes[0], code.bytes.size() > 1 ? code.bytes[1] : 0,
                        code.points[0], points.empty() ? "none" : std::to_string(points[0]).c_str());
          examples += text;
        }
      }
    }
    // The count must match exactly, so a C library whose table moves closer to Python's also fails
    // here and knownDifferences has to be adjusted.
    EXPECT_EQ(differences, r.knownDifferences) << codes.size() << " codes;" << examples;
  }
}

TEST(CodePages, NameTables) {
  auto const& ccl = zarn::ToIconvName::ccl_to_name();
  EXPECT_EQ(ccl.size(), 17u);
  EXPECT_EQ(ccl.at(0), "CP1250");
  EXPECT_EQ(ccl.at(8), "CP1258");
  EXPECT_EQ(ccl.at(13), "CP950");
  EXPECT_EQ(ccl.at(51), "UTF-16BE");
  EXPECT_EQ(zarn::ToIconvName::ForCcl(14), "WINDOWS-1252");
  // The keys are a backslash followed by six digits, seven characters in all, and not the bare
  // number.
  auto const& eci = zarn::ToIconvName::eci_to_name();
  EXPECT_EQ(eci.size(), 29u);
  EXPECT_EQ(eci.at("\\000004"), "ISO-8859-2");
  EXPECT_EQ(eci.at("\\000011"), "ISO-8859-9");
  EXPECT_EQ(eci.at("\\000013"), "ISO-8859-11");
  EXPECT_EQ(eci.at("\\000015"), "ISO-8859-13");
  EXPECT_EQ(eci.at("\\000018"), "ISO-8859-16");
  // These three numbers must stay without an entry of their own in the table.
  EXPECT_EQ(eci.count("\\000014"), 0u);
  EXPECT_EQ(eci.count("\\000019"), 0u);
  EXPECT_EQ(eci.count("\\000031"), 0u);
  EXPECT_EQ(zarn::ToIconvName::ForEci("\\000099"), "WINDOWS-1252");
  // Every name opens.
  std::vector<std::uint32_t> points;
  // True means that the name could be opened, not that a character came out: for UTF-16BE the
  // single byte 'A' is only half a code unit.
  for (auto const& [value, name] : ccl) EXPECT_TRUE(zarn::ConvertCharsetToCodePoints(name, {'A'}, points)) << name;
  for (auto const& [escape, name] : eci) EXPECT_TRUE(zarn::ConvertCharsetToCodePoints(name, {'A'}, points)) << name;
  // The vector is reused from the loops above, so the check after this call also shows that a
  // failed call leaves no points behind.
  EXPECT_FALSE(zarn::ConvertCharsetToCodePoints("NO-SUCH-CHARSET", {'A'}, points));
  EXPECT_TRUE(points.empty());
}

}  // namespace

}  // namespace code_pages_test
