/*
 * Turns command tokens into a pending code with parameters and offers them to the
 * ParameterObjects. ExecuteToken classifies a token, Offer passes on what has been collected so
 * far, and the answer decides whether that state is cleared or kept for the next token. Execute
 * wraps this to keep a label's unfinished command away from the host. Observers on the command
 * language and the settings tree add replies, buzzer and LED feedback, and saving and loading.
 * HoldsHostOnlyCommand cuts a whole line into tokens to look for restricted codes.
 */
#include "app/menu_cmd_handler.h"

#include <algorithm>
#include <cstdlib>

#include "app/channels.h"
#include "app/reading_hooks.h"
#include "commands/command_language.h"
#include "devices/buzzer.h"
#include "devices/indicator_leds.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

// Packs the bytes with the first one highest: "Q0" gives 0x51 * 256 + 0x30 = 0x5130. Bytes from
// 0x80 up are sign-extended, so a lone 0x80 gives 0xFFFFFF80. With more than four bytes the sum
// wraps and the early ones drop out of the 32 bits.
std::uint32_t CodeOf(char const* bytes, unsigned length) {
  std::uint32_t code = 0;
  for (unsigned i = 0; i < length; ++i) {
    code = code * 256u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(bytes[i])));
  }
  return code;
}

// The prefixed token shapes: "[" + 3 bytes, "]" + 4, "{" + 5, "}" + 6.
bool Prefixed(char const* token, unsigned length) {
  // The prefix counts only together with its exact length: "[ED5" is the code ED5, while "[ED" is
  // packed with its bracket.
  return (length == 4 && token[0] == '[') || (length == 5 && token[0] == ']') || (length == 6 && token[0] == '{') ||
         (length == 7 && token[0] == '}');
}

}  // namespace

MenuCmdHandler& MenuCmdHandler::getInstance() {
  static MenuCmdHandler instance;
  return instance;
}

MenuCmdHandler::MenuCmdHandler() {
  handled_.Bind<MenuCmdHandler, &MenuCmdHandler::onHandledCommand>(*this);
  unhandled_.Bind<MenuCmdHandler, &MenuCmdHandler::onUnhandledCommand>(*this);
  succeed_.Bind<MenuCmdHandler, &MenuCmdHandler::onCommandSucceed>(*this);
  excepted_.Bind<MenuCmdHandler, &MenuCmdHandler::onCommandExcepted>(*this);
  setDefaultToBank_.Bind<MenuCmdHandler, &MenuCmdHandler::onSetDefaultToBank>(*this);
  setDefaultAllBank_.Bind<MenuCmdHandler, &MenuCmdHandler::onSetDefaultAllBank>(*this);
  save_.Bind<MenuCmdHandler, &MenuCmdHandler::onSaveProperties>(*this);
  load_.Bind<MenuCmdHandler, &MenuCmdHandler::onLoadProperties>(*this);
  // The observers are bound to their methods above before they are handed out here, so none can be
  // notified unbound.
  zarn_configuration::SetUndefinedCommandExecutor(*this);
  zarn_configuration::PushHandledCommandObserver(handled_);
  zarn_configuration::PushUnhandledCommandObserver(unhandled_);
  zarn_configuration::PushCommandSucceedObserver(succeed_);
  zarn_configuration::PushCommandExceptedObserver(excepted_);
  Tree().set_default_to_bank.Push(setDefaultToBank_);
  Tree().set_default_all_bank.Push(setDefaultAllBank_);
  Tree().save.Push(save_);
  Tree().load.Push(load_);
}

// Returns true as soon as one token has a code that HostOnlyCommand names. The cuts have to fall
// where the command language makes them; a wrong token length would shift the codes that follow
// it.
bool MenuCmdHandler::HoldsHostOnlyCommand(std::string const& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    char const first = line[i];
    unsigned char const byte = static_cast<unsigned char>(first);
    std::size_t length = 2;
    if (first == '\'') {
      // A quoted text runs to its closing quote; a doubled quote stays inside it. Its bytes still
      // form a code when no command is pending, so the whole token is looked at too.
      std::size_t end = i + 1;
      // In 'it''s' the search stops at index 3, skips the doubled quote and ends at index 6, so
      // the token is 7 bytes long. Without a closing quote it runs to the end of the line.
      for (;;) {
        end = line.find('\'', end);
        if (end == std::string::npos || end + 1 >= line.size() || line[end + 1] != '\'') break;
        end += 2;
      }
      length = end == std::string::npos ? line.size() - i : end + 1 - i;
    } else if (first >= 'a' && first <= 'z') {
      return false;  // a word command takes the rest of the line
    } else if (first == '[') {
      length = 4;
    } else if (first == ']') {
      length = 5;
    } else if (first == '{') {
      length = 6;
    } else if (first == '}') {
      length = 17;
    } else if (byte >= 0x81) {
      // The lead byte holds the length: 0x81 is 129, and 129 - 127 gives a token of 2 bytes, lead
      // byte included.
      length = byte - 127u;
    }
    length = std::min(length, line.size() - i);  // a token cut short by the frame's end still runs
    std::string token = line.substr(i, length);
    if (byte >= 0x81) token[0] = static_cast<char>(0x80);  // as the command language hands it on
    unsigned const n = static_cast<unsigned>(length);
    // The 17-byte token has a fixed code, the same one that ExecuteToken gives it.
    std::uint32_t const code = n == 17 && first == '}'       ? 0xFFFFFFFFu
                               : Prefixed(token.data(), n) ? CodeOf(token.data() + 1, n - 1)
                                                           : CodeOf(token.data(), n);
    if (HostOnlyCommand(code)) return true;
    i += length;
  }
  return false;
}

void MenuCmdHandler::setLoadSavePropertiesCallback(std::function<bool()> load, std::function<bool()> save) {
  loadCallable_ = std::move(load);
  saveCallable_ = std::move(save);
}

// Offers the pending code with its parameters. HANDLED clears the parameters and the owner and
// makes stay the pending code, where 0 means that none is pending. COLLECTING keeps everything and
// remembers the object that wants more. Any other answer changes nothing here and returns false.
bool MenuCmdHandler::Offer(std::uint32_t stay, zarn_configuration::InputStream& in,
                           zarn_configuration::OutputStream& out) {
  int id = -1;
  int const answer = ParameterObject::ParseAll(pendingCode_, params_, in, out, id);
  if (answer == ParameterObject::HANDLED) {
    pendingCode_ = stay;
    params_.clear();
    ownerId_ = -1;
    return true;
  }
  if (answer == ParameterObject::COLLECTING) {
    ownerId_ = id;
    return true;
  }
  return false;
}

bool MenuCmdHandler::Execute(char const* token, unsigned length, zarn_configuration::InputStream& in,
                             zarn_configuration::OutputStream& out) {
  bool const label = LabelRights();
  // A host token must not finish a command that a label began, because it would then run with the
  // host's rights; the unfinished state is dropped first.
  if (pendingFromLabel_ && !label) {
    pendingCode_ = 0;
    ownerId_ = -1;
    params_.clear();
    pendingFromLabel_ = false;  // what the host's token leaves pending is the host's own
  }
  bool const accepted = ExecuteToken(token, length, in, out);
  // Here pendingFromLabel_ can only still be set if label is true, so the mark follows the latest
  // token: a label's token that leaves a code pending sets it, a host's token does not.
  pendingFromLabel_ = pendingCode_ != 0 && (label || pendingFromLabel_);
  return accepted;
}

bool MenuCmdHandler::ExecuteToken(char const* token, unsigned length, zarn_configuration::InputStream& in,
                                  zarn_configuration::OutputStream& out) {
  // An empty token cancels the pending code and counts as accepted.
  if (length == 0) {
    pendingCode_ = 0;
    return true;
  }
  bool const nulToken = length == 1 && token[0] == '\0';
  // The object that is collecting sees the token first, as text without its prefix. Only if it
  // does not consume the token is that token read as a code.
  if (pendingCode_ != 0 && ownerId_ != -1 && !nulToken) {
    bool const prefixed = Prefixed(token, length);
    char const* text = prefixed ? token + 1 : token;
    unsigned const n = prefixed ? length - 1 : length;
    if (ParameterObject::SetParameterAll(ownerId_, pendingCode_, text, n, in, out) ==
        ParameterObject::PARAMETER_CONSUMED) {
      return true;
    }
  }
  // A lone NUL bypasses the collecting object and ends the pending command. Its code is 0, so the
  // call returns true further down.
  if (nulToken) pendingCode_ = 0;

  std::uint32_t code;
  if (length <= 2) {
    code = CodeOf(token, length);
  } else if (Prefixed(token, length)) {
    code = CodeOf(token + 1, length - 1);
  } else if (length == 17 && token[0] == '}') {
    // The 16 bytes after the brace become the parameters and replace whatever was pending.
    params_.assign(token + 1, token + 17);
    pendingCode_ = 0xFFFFFFFFu;
    return Offer(0xFFFFFFFFu, in, out);
  } else if (pendingCode_ != 0 && token[0] == '\'' && token[length - 1] == '\'') {
    // The quotes are stored along with the text, so the parsing object receives them too.
    params_.assign(token, token + length);
    return Offer(0, in, out);
  } else {
    code = CodeOf(token, length);
  }

  // Q0 to Q9 are parameters and mean nothing without a pending command. Both bytes are appended
  // and the whole list is offered again, so after EFK the token Q4 makes the list "Q4".
  if (code >= CodeOf("Q0", 2) && code <= CodeOf("Q9", 2)) {
    if (pendingCode_ == 0) return false;
    params_.push_back(static_cast<unsigned char>(token[0]));
    params_.push_back(static_cast<unsigned char>(token[1]));
    return Offer(code, in, out);
  }
  // Two NUL bytes also pack to 0 but, unlike a single one, leave the pending code in place; it is
  // then offered once more and, if handled, ends.
  if (code == 0) return pendingCode_ == 0 ? true : Offer(0, in, out);
  // A single 0xFF byte packs to this code through sign extension. The parameters stay, unlike with
  // an ordinary code below.
  if (code == 0xFFFFFFFFu) {
    pendingCode_ = code;
    return Offer(code, in, out);
  }
  // A new code replaces an unfinished one, and the old parameters go before the first offer. A
  // command that needs no parameters can thus run at once.
  pendingCode_ = code;
  params_.clear();
  return Offer(code, in, out);
}

// Sends ACK (0x06) or NAK (0x15) to a host on USB or UART. It stays silent on other channels, in
// menu mode and with universal_response off.
void MenuCmdHandler::Respond(char byte) {
  if (!Tree().universal_response.Get() || reading_hooks::InMenuMode()) return;
  CommandChannel const channel = GetInterfaceOutputStreamByThread();
  if (channel == CHANNEL_USBCOM || channel == CHANNEL_UART) DoStringToOutputStream(std::string(1, byte));
}

bool MenuCmdHandler::onCommandSucceed() {
  Respond(0x06);
  return true;
}

bool MenuCmdHandler::onCommandExcepted() {
  Respond(0x15);
  return true;
}

bool MenuCmdHandler::onHandledCommand() {
  // The signals belong to menu mode; outside it the observer only accepts the notification.
  if (reading_hooks::InMenuMode()) {
    Buzzer::getInstance().play(2, 127);
    IndicatorLeds::getInstance().doAction(2, 100);
  }
  return true;
}

bool MenuCmdHandler::onUnhandledCommand() {
  if (reading_hooks::InMenuMode()) {
    Buzzer::getInstance().play(1, 127);
    IndicatorLeds::getInstance().doAction(1, 100);
  }
  return true;
}

bool MenuCmdHandler::onSetDefaultToBank() {
  // The bank comes from the node that raised the notification.
  zarn_configuration::SetDefaultToBank(Tree().set_default_to_bank.Get());
  return true;
}

bool MenuCmdHandler::onSetDefaultAllBank() { return true; }

bool MenuCmdHandler::onSaveProperties() {
  if (!saveCallable_) std::abort();  // main sets both before any command can arrive
  return saveCallable_();
}

bool MenuCmdHandler::onLoadProperties() {
  if (!loadCallable_) std::abort();
  return loadCallable_();
}
