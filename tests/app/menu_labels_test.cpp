// Menu labels turned into command bytes.
#include <gtest/gtest.h>

#include <string>

#include "app/menu_labels.h"

namespace menu_labels_test {

namespace {

// Runs one table of label texts and symbology numbers through ParseAll, after RegisterMenuParsers,
// and compares the returned kind and the command bytes. Standard output is captured across the
// whole table and must stay empty.
TEST(MenuLabels, KindsAndCommandBytes) {
  RegisterMenuParsers();
  std::string const header = MenuCode2D::HEADER_2D_MENU_ID, footer = MenuCode2D::FOOTER_2D_MENU_ID;
  struct Row {
    std::string data;
    unsigned symbology;
    int kind;
    std::string out;
  } const rows[] = {
      {" ZZ ", 2, MENU_TOGGLE, ""},
      {" Z1 ", 2, MENU_TOKEN, "Z1"},
      {" C01 ", 2, MENU_TOKEN, "[C01"},
      {" BDAS ", 2, MENU_TOKEN, "]BDAS"},
      {" ABCDE ", 2, MENU_TOKEN, ""},
      {" 1234AB ", 2, MENU_BLUETOOTH, "\x1B]BDASQ0Q9Q4Q7Q30EQ1Q2Q3Q40A0B]BDAE\r"},
      {" 0123456789AB ", 2, MENU_BLUETOOTH, "\x1B]BDASQ0Q1Q2Q3Q4Q5Q6Q7Q8Q90A0B]BDAE\r"},
      {" 12G4AB ", 2, MENU_NONE, ""},
      {" +-Z1-+ ", 2, MENU_NONE, ""},  // eight characters: always an address
      {" +-Z1C01-+ ", 2, MENU_FRAME, "\x1B+-Z1C01-+\r"},
      {" Z1C01Z3Z ", 2, MENU_NONE, ""},
      {" Z1 ", 1, MENU_NONE, ""},
      {"Z1", 2, MENU_NONE, ""},
      {header + "Z1@C01" + footer, 9, MENU_2D_FRAME, "\x1BZ1[C01\r"},
      {header + "Z1@@C01@" + footer, 2, MENU_2D_FRAME, "\x1BZ1[C01\r"},
      {header + "EFY \"a@b c\" Z3" + footer, 9, MENU_2D_FRAME, "\x1B[EFY{a@b cZ3\r"},
      {header + "ABCDEF@ABCDEFG" + footer, 9, MENU_2D_FRAME, "\x1B}ABCDEFABCDEFG\r"},
      // Text in single quotes is a token as it stands, however short.
      {header + "EFY \"'Z1Z1'\"" + footer, 9, MENU_2D_FRAME, "\x1B[EFY'Z1Z1'\r"},
      {header + "EFY \"'Z1'\"" + footer, 9, MENU_2D_FRAME, "\x1B[EFY'Z1'\r"},
      {header + "EFY@'ab'" + footer, 9, MENU_2D_FRAME, "\x1B[EFY'ab'\r"},
      {header + "EFY \"'Z1[FEL'\"" + footer, 9, MENU_2D_FRAME, "\x1B[EFY'Z1[FEL'\r"},
      {header + footer, 9, MENU_NONE, ""},
      {header + "Z1" + header, 9, MENU_NONE, ""},
  };
  // The device's standard output is no log: parsing prints nothing there.
  testing::internal::CaptureStdout();
  for (Row const& row : rows) {
    // Starts non-empty so that a parser that appends, or leaves the string alone, fails: " ZZ "
    // must come back as MENU_TOGGLE with an empty string, not "stale".
    std::string out = "stale";
    int const kind = MenuParser::ParseAll(row.data.data(), static_cast<unsigned>(row.data.size()), row.symbology, 0, out);
    EXPECT_EQ(kind, row.kind) << row.data;
    // The empty text in a MENU_NONE row is only a filler: what the string holds after a refusal is
    // left open.
    if (kind != MENU_NONE) {
      EXPECT_EQ(out, row.out) << row.data;
    }
  }
  // This also ends the capture, so the two calls below are not covered by it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string out;
  // The same four characters give MENU_TOGGLE with symbology 2, so only the symbology decides
  // here.
  EXPECT_EQ(MenuParser::ParseAll(" ZZ ", 4, 0, 0, out), MENU_NONE);
  // The length stays 4, so the null pointer itself must be refused, not an empty label.
  EXPECT_EQ(MenuParser::ParseAll(nullptr, 4, 2, 0, out), MENU_NONE);
}

}  // namespace

}  // namespace menu_labels_test
