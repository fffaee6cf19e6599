// Menu labels: Code 39 menu codes and 2D labels with the menu header and footer, turned into the
// bytes of a command frame and the kind of label they were.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/symbologies.h"

enum MenuCodeIdentifier { MENU_CODE39 = 0, MENU_UNUSED = 1, MENU_CODE2D = 2, MENU_PARSERS = 3 };

// Kinds of menu label.
enum MenuLabelKind {
  MENU_NONE = 0,
  MENU_TOGGLE = 1,    // " ZZ ": enter or leave menu mode
  MENU_TOKEN = 2,     // one command token
  MENU_FRAME = 3,     // a whole command frame
  MENU_BLUETOOTH = 4, // a Bluetooth address command
  MENU_2D_FRAME = 6,  // a whole command frame from a 2D label
};

class MenuParser {
 public:
  static constexpr std::uint32_t kMenuCodeSymbology = SYMBOLOGY_CODE39_MENU;

  explicit MenuParser(MenuCodeIdentifier id);
  virtual ~MenuParser();
  virtual int Parse(char const* data, unsigned length, std::uint32_t symbology, unsigned modifier, std::string& out);

  // Empties out and asks every parser in turn; the first kind that is not MENU_NONE.
  static int ParseAll(char const* data, unsigned length, std::uint32_t symbology, unsigned modifier, std::string& out);

 private:
  MenuCodeIdentifier parserId_;
  static std::array<MenuParser*, MENU_PARSERS> list_;
};

class MenuCode39 : public MenuParser {
 public:
  static constexpr char const* C39_SET_BT_ADDRESS = "]BDAS";
  static constexpr char const* C39_END_BT_ADDRESS = "]BDAE";
  static constexpr char const* ZARN_BT_ADDRESS = "Q0Q9Q4Q7Q30E";

  MenuCode39() : MenuParser(MENU_CODE39) {}
  int Parse(char const* data, unsigned length, std::uint32_t symbology, unsigned modifier, std::string& out) override;
  static bool ParseBluetooth(char const* chars, unsigned count, std::string& out);
};

class MenuCode2D : public MenuParser {
 public:
  static constexpr char const* HEADER_2D_MENU_ID = "@MENU_ZARN@ZZ@";
  static constexpr char const* FOOTER_2D_MENU_ID = "@ZZ@NRAZ_UNEM@";
  static constexpr unsigned kMarkLength = 14;

  MenuCode2D() : MenuParser(MENU_CODE2D) {}
  int Parse(char const* data, unsigned length, std::uint32_t symbology, unsigned modifier, std::string& out) override;
  static bool SplitAndBuildMenuCode(char const* body, unsigned length, std::string& out);
  static void PushToMenuCommand(std::string const& token, std::string& out);

  unsigned minimumLength = 29;
};

// The two parsers of the reader, registered on first use.
void RegisterMenuParsers();
