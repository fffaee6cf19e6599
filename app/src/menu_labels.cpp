/*
 * Recognises menu labels in scanned data and rewrites them for the command language. Each parser
 * enters itself in a static table under its id; MenuParser::ParseAll tries the slots in order, and
 * the first answer other than MENU_NONE wins, with its text in out. MenuCode39 goes by symbology
 * and length, MenuCode2D by its header and footer marks. RegisterMenuParsers has to run first,
 * since an empty table recognises nothing.
 */
#include "app/menu_labels.h"

#include <cstring>
#include <vector>

std::array<MenuParser*, MENU_PARSERS> MenuParser::list_{};

MenuParser::MenuParser(MenuCodeIdentifier id) : parserId_(id) { list_[id] = this; }

MenuParser::~MenuParser() {
  // A later parser with the same id may have taken over the slot, which must then stay as it is.
  if (list_[parserId_] == this) list_[parserId_] = nullptr;
}

int MenuParser::Parse(char const*, unsigned, std::uint32_t, unsigned, std::string&) { return MENU_NONE; }

int MenuParser::ParseAll(char const* data, unsigned length, std::uint32_t symbology, unsigned modifier,
                         std::string& out) {
  out.clear();
  if (data == nullptr || length == 0 || symbology == SYMBOLOGY_NONE) return MENU_NONE;
  for (MenuParser* parser : list_) {
    if (parser == nullptr) continue;
    int const kind = parser->Parse(data, length, symbology, modifier, out);
    if (kind != MENU_NONE) return kind;
    out.clear();  // what a parser left before refusing is no part of the next one's frame
  }
  return MENU_NONE;
}

int MenuCode39::Parse(char const* data, unsigned length, std::uint32_t symbology, unsigned, std::string& out) {
  if (symbology != kMenuCodeSymbology || length < 4) return MENU_NONE;
  switch (length) {
    case 4:
      // Tested before the general rule for four characters, which would pass ZZ on as a token.
      if (std::memcmp(data, " ZZ ", 4) == 0) return MENU_TOGGLE;
      out.append(data + 1, 2);
      return MENU_TOKEN;
    case 5:
      // The prefix tells how many characters follow: " ED5 " becomes "[ED5".
      out += '[';
      out.append(data + 1, 3);
      return MENU_TOKEN;
    case 6:
      out += ']';
      out.append(data + 1, 4);
      return MENU_TOKEN;
    case 7:
      return MENU_TOKEN;
    default:
      break;
  }
  // Added before the checks below, so a refusal leaves it in out; ParseAll clears that.
  out += '\x1B';
  if (length == 14 || length == 8) {
    // Of 14 characters the inner 12 are used; of 8 the inner 6, which ParseBluetooth completes by
    // putting ZARN_BT_ADDRESS in front.
    if (!ParseBluetooth(data + 1, length == 14 ? 12 : 6, out)) return MENU_NONE;
    out += '\r';
    return MENU_BLUETOOTH;
  }
  // The length is at least 9 here, so the two marks cannot overlap. Only the outer blanks are
  // dropped: " +-ABC-+ " keeps "+-ABC-+".
  if (std::memcmp(data, " +-", 3) != 0 || std::memcmp(data + length - 3, "-+ ", 3) != 0) return MENU_NONE;
  out.append(data + 1, length - 2);
  out += '\r';
  return MENU_FRAME;
}

bool MenuCode39::ParseBluetooth(char const* chars, unsigned count, std::string& out) {
  out += C39_SET_BT_ADDRESS;
  if (count == 6) out += ZARN_BT_ADDRESS;
  for (unsigned i = 0; i < count; ++i) {
    char const c = chars[i];
    // Each character becomes a two-byte token: 5 gives "Q5" and A gives "0A". Lower-case letters
    // are refused.
    if (c >= '*' && c <= '9') {
      out += 'Q';
    } else if (c >= 'A' && c <= 'F') {
      out += '0';
    } else {
      return false;
    }
    out += c;
  }
  out += C39_END_BT_ADDRESS;
  return true;
}

int MenuCode2D::Parse(char const* data, unsigned length, std::uint32_t, unsigned, std::string& out) {
  if (length < minimumLength || std::memcmp(data, HEADER_2D_MENU_ID, kMarkLength) != 0 ||
      std::memcmp(data + length - kMarkLength, FOOTER_2D_MENU_ID, kMarkLength) != 0) {
    return MENU_NONE;
  }
  SplitAndBuildMenuCode(data + kMarkLength, length - 2 * kMarkLength, out);
  return MENU_2D_FRAME;
}

// Items at odd positions are commands and may join several codes with @; items at even positions
// are values and keep theirs. The body ED5@DE6 'a@b' gives [ED5[DE6'a@b' between ESC and carriage
// return.
bool MenuCode2D::SplitAndBuildMenuCode(char const* body, unsigned length, std::string& out) {
  out += '\x1B';
  auto const space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  unsigned i = 0;
  unsigned item = 0;
  while (i < length) {
    while (i < length && space(body[i])) ++i;
    if (i >= length) break;
    std::string text;
    if (body[i] == '"') {
      ++i;
      while (i < length && body[i] != '"') {
        // A backslash takes the next character as it is, so an escaped quote does not end the
        // text.
        if (body[i] == '\\' && i + 1 < length) ++i;
        text += body[i++];
      }
      if (i < length) ++i;  // the closing quote
    } else {
      while (i < length && !space(body[i])) text += body[i++];
    }
    ++item;
    if (item % 2 == 1) {
      std::size_t start = 0;
      for (;;) {
        std::size_t const at = text.find('@', start);
        PushToMenuCommand(text.substr(start, at == std::string::npos ? std::string::npos : at - start), out);
        if (at == std::string::npos) break;
        start = at + 1;
      }
    } else {
      PushToMenuCommand(text, out);
    }
  }
  out += '\r';
  return true;
}

void MenuCode2D::PushToMenuCommand(std::string const& token, std::string& out) {
  static char const prefixes[] = {0, 0, 0, '[', ']', '{', '}'};
  // A token in single quotes is the language's quoted text already: a prefix would make its
  // quotes part of a code and lose the text.
  bool const quoted = !token.empty() && token[0] == '\'';
  // The token's length is the index into the table: 3 gives the opening square bracket, 6 the
  // closing brace. Other lengths go out without a prefix.
  if (!quoted && token.size() >= 3 && token.size() <= 6) out += prefixes[token.size()];
  out += token;
}

void RegisterMenuParsers() {
  // Static, because the destructor of a plain local would empty its slot again on return.
  static MenuCode39 mnucode39;
  static MenuCode2D mnucode2D;
}
