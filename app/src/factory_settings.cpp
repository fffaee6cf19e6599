/*
 * Keeps the reader's model data, its host interface and the stored command lines, and carries out
 * the commands that show or change them. ExecuteCommand picks the handler and, for the commands
 * that need it, checks factoryMode first. The model data has a file of its own, read and replaced
 * by LoadModelConfig and SaveModelConfig, while the command lines and the interface code go
 * through Serialize and Deserialize. Programming a model or choosing an interface also fires the
 * set-to-default signal, so these commands reach well beyond the value they set.
 */
#include "app/factory_settings.h"

#include <chrono>
#include <regex>
#include <thread>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/channels.h"
#include "app/menu_cmd_handler.h"
#include "app/storage.h"
#include "platform/platform.h"

char const* const FactorySettings::DEFAULT_CMD_LINES[LINE_COUNT] = {"GCW7*4[BAW", "", "", "RZ7I[DLF", ""};
// Searched for anywhere in a line and case-sensitive. U2, SU and C01 are also commands that
// ExecuteInterface serves.
char const* const FactorySettings::CMD_LINE_FILTER_LIST = "U2|SU|UB|RV|\\[C01|\\[SU1";

namespace {

// Each code here has its case in ExecuteCommand; a new row without one would end as NOT_HANDLED.
MenuCommandItem const factorySettingsMenuCommandItem[] = {
    {FactorySettings::kProgramModel, 8, 8},
    {CommandCode("Q-K"), 0, 0},
    {CommandCode("ED8"), 0, 0},
    {CommandCode("EFY"), 0, 99},
    {CommandCode("EFZ"), 0, 0},
    {CommandCode("EH1"), 2, 2},
    {CommandCode("EH2"), 0, 99},
    {CommandCode("EH3"), 0, 0},
    {CommandCode("F3C"), 0, 0},
    {CommandCode("F3D"), 2, 2},
    {CommandCode("F3G"), 0, 0},
    {CommandCode("F3I"), 0, 99},
    {CommandCode("C01"), 0, 0},
    {CommandCode("SU"), 0, 0},
    {CommandCode("U2"), 0, 0},
    {CommandCode("BAP"), 0, 0},
    {CommandCode("BAQ"), 0, 0},
    {CommandCode("SS:"), 0, 99},
    {CommandCode("ZW"), 0, 0},
    {0, 0, 0},
};

char const* const kLoader = "/usr/bin/loader-start.sh";

// The set-to-default slot evaluates the command lines, which may hold an interface command again;
// a nested emission on the same thread would wait for the signal's own lock.
thread_local bool emittingDefaults = false;

bool IsQuoted(ParamBytes const& params) {
  // A lone quote is front and back at once, so the size test has to refuse it: the callers cut one
  // character off each end. Two quotes pass and give an empty text.
  return !params.empty() && params.front() == '\'' && params.back() == '\'' && params.size() >= 2;
}

}  // namespace

FactorySettings& FactorySettings::getInstance() {
  static FactorySettings instance;
  return instance;
}

FactorySettings::FactorySettings() : ParameterObject(PARAMETER_FACTORY_SETTINGS, "factorysettings") {
  for (int i = 0; i < LINE_COUNT; ++i) commandLines_[i] = DEFAULT_CMD_LINES[i];
  SetCommandTable(factorySettingsMenuCommandItem);
}

// Returns a reference, so a caller that keeps it sees later changes to the line. An index out of
// range gives the empty line.
std::string const& FactorySettings::CommandLine(int line) const {
  return line >= 0 && line < LINE_COUNT ? commandLines_[line] : emptyLine_;
}

bool FactorySettings::CommandLine(int line, std::string const& text) {
  if (line < 0 || line >= LINE_COUNT) return false;
  commandLines_[line] = text;
  return true;
}

// Takes a quoted text, strips the quotes and cuts out each match of the filter: 'A[C01B' becomes
// AB. Without both quotes it answers false and leaves text alone.
bool FactorySettings::FilterCommandLine(ParamBytes params, std::string& text) {
  if (!IsQuoted(params)) return false;
  std::string const inner(params.begin() + 1, params.end() - 1);
  static std::regex const filter(CMD_LINE_FILTER_LIST, std::regex::ECMAScript);
  text = std::regex_replace(inner, filter, "");
  return true;
}

void FactorySettings::ApplyConfiguration() {
  // Too short to hold the interface and option positions: read as a UART model without options.
  if (configuration.size() < 14) {
    interfaceCode = kUart;
    hallSensor = false;
    externalTriggerActiveLevel = false;
    return;
  }
  // Position 9 names the interface and the low bits of the character at position 13 are the
  // options. With '9' and '5' the interface is USB COM, and '5' is 0x35, which has bits 0 and 2
  // set, so both options are on; '4' (0x34) would set only externalTriggerActiveLevel.
  char const interface = configuration[9];
  interfaceCode = interface == '9' ? kUsbCom : interface == 'A' ? kUsbHid : kUart;
  unsigned char const options = static_cast<unsigned char>(configuration[13]);
  hallSensor = (options & 1u) != 0;
  externalTriggerActiveLevel = (options & 4u) != 0;
}

// Members that are absent or not strings keep their present values, and the answer is still true
// as long as a modelconf object was found.
bool FactorySettings::LoadModelConfig() {
  std::string text;
  Storage::ReadUpToFF(Storage::kFactory, text);
  rapidjson::Document document;
  if (!InitDocument(text, document) || !document.IsObject()) return false;
  auto const found = document.FindMember("modelconf");
  if (found == document.MemberEnd() || !found->value.IsObject()) return false;
  rapidjson::Value const& conf = found->value;
  auto text_of = [&](char const* key, std::string& into) {
    auto const m = conf.FindMember(key);
    if (m == conf.MemberEnd() || !m->value.IsString()) return false;
    into.assign(m->value.GetString(), m->value.GetStringLength());
    return true;
  };
  // The interface and options are derived from the configuration, so they are worked out again
  // only when one was read.
  if (text_of("configuration", configuration)) ApplyConfiguration();
  text_of("model", model);
  text_of("serialnumber", serialNumber);
  return true;
}

bool FactorySettings::SaveModelConfig() {
  rapidjson::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  rapidjson::Value conf(rapidjson::kObjectType);
  auto add = [&](char const* key, std::string const& value) {
    // StringRef keeps only the pointer to the key, so add must be given literals or other text
    // that outlives the document. The value is copied.
    if (!value.empty()) conf.AddMember(rapidjson::StringRef(key), rapidjson::Value(value.c_str(), allocator), allocator);
  };
  add("configuration", configuration);
  add("model", model);
  add("serialnumber", serialNumber);
  std::string text;
  // With all three values empty no JSON is built, and the file is replaced by an empty one.
  if (conf.MemberCount() > 0) {
    document.AddMember("modelconf", conf, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    text.assign(buffer.GetString(), buffer.GetSize());
  }
  return Storage::WriteAtomically(Storage::kFactory, text);
}

void FactorySettings::Serialize(rapidjson::Document& document) const {
  document.SetObject();
  auto& allocator = document.GetAllocator();
  for (int i = 0; i < LINE_COUNT; ++i) {
    // A line equal to its default is left out, so it follows DEFAULT_CMD_LINES if that changes. A
    // line cleared by the user differs from a non-empty default and is stored as an empty string,
    // which keeps it cleared after loading.
    if (commandLines_[i] == DEFAULT_CMD_LINES[i]) continue;
    std::string const key = "cmd_line_" + std::to_string(i);
    document.AddMember(rapidjson::Value(key.c_str(), allocator), rapidjson::Value(commandLines_[i].c_str(), allocator),
                       allocator);
  }
  document.AddMember("interface", static_cast<unsigned>(interfaceCode.load()), allocator);
}

bool FactorySettings::Deserialize(rapidjson::Document& document) {
  if (!document.IsObject()) return false;
  auto const found = document.FindMember(name().c_str());
  if (found == document.MemberEnd()) return false;
  Deserialize(static_cast<rapidjson::Value const&>(found->value));
  return true;
}

void FactorySettings::Deserialize(rapidjson::Value const& value) {
  if (!value.IsObject()) return;
  // A key that is missing leaves the line as it is and does not put the default back, so the
  // result depends on what the object held before.
  for (int i = 0; i < LINE_COUNT; ++i) {
    std::string const key = "cmd_line_" + std::to_string(i);
    auto const m = value.FindMember(key.c_str());
    if (m != value.MemberEnd() && m->value.IsString()) {
      commandLines_[i].assign(m->value.GetString(), m->value.GetStringLength());
    }
  }
  auto const m = value.FindMember("interface");
  if (m != value.MemberEnd() && m->value.IsUint()) {
    // Only the low byte counts, and a code other than the three known ones leaves the interface
    // unchanged.
    unsigned char const code = static_cast<unsigned char>(m->value.GetUint() & 0xFFu);
    if (code == kUart || code == kUsbCom || code == kUsbHid) interfaceCode = code;
  }
}

// Filters, checks and stores one line. The index is not checked here: callers pass a constant or
// selectedLine, which EH1 limits.
bool FactorySettings::SetLine(int line, ParamBytes const& params, bool mustStore) {
  std::string text;
  if (!FilterCommandLine(params, text)) return false;
  // A stored line always runs with a label's rights; a label storing one that asks for more is
  // refused at once, so that nothing is kept.
  if (LabelRights() && MenuCmdHandler::HoldsHostOnlyCommand(text)) return false;
  commandLines_[line] = text;
  bool const stored = ParameterObject::SerializeToStorage();
  // The new line stays in memory even when storing fails; mustStore only decides whether the
  // command then reports failure. EFY and EH2 ask for that, F3I does not.
  return stored || !mustStore;
}

bool FactorySettings::ExecuteProgramFactoryDefaults(ParamBytes const& params) {
  // The form is eight characters of model, a '*' and seven more, 16 in all, so ApplyConfiguration
  // always finds positions 9 and 13.
  if (params.size() != 16 || params[8] != '*') return false;
  configuration.assign(params.begin(), params.end());
  model.assign(params.begin(), params.begin() + 8);
  ApplyConfiguration();
  // A failed save ends the command here, before the set-to-default signal goes out.
  if (!SaveModelConfig()) return false;
  if (!emittingDefaults) {
    emittingDefaults = true;
    setToDefaultSignal_();
    emittingDefaults = false;
  }
  return true;
}

bool FactorySettings::ExecuteProgramSerialNumber(ParamBytes const& params) {
  // A serial number is data, not a command line: only its quotes go.
  if (!IsQuoted(params)) return false;
  serialNumber.assign(params.begin() + 1, params.end() - 1);
  return SaveModelConfig();
}

// In factory mode any of the interfaces can be chosen. Otherwise only the one already in use is
// accepted, and the command then serves as a return to the defaults; another code is refused and
// changes nothing.
bool FactorySettings::ExecuteInterface(unsigned char code) {
  if (factoryMode) {
    interfaceCode = code;
  } else if (interfaceCode != code) {
    return false;
  }
  if (!emittingDefaults) {
    emittingDefaults = true;
    setToDefaultSignal_();
    emittingDefaults = false;
  }
  return true;
}

bool FactorySettings::ExecuteCommandZW(zarn_configuration::OutputStream& out) {
  // Held from here until the deferred action unlocks it. Deferred actions run on the thread that
  // queued them, as std::mutex demands of its unlock, so the action must not be moved to another
  // thread.
  if (!loaderMutex_.try_lock()) return false;
  // Any stream that is not the UART, the memory channel included, gets the USB serial port.
  char const* const tty = CheckInterfaceOutputStreamType(out) == CHANNEL_UART ? "/dev/ttyS9" : "/dev/ttyGS0";
  // ACK is written and flushed now, because the loader is started later with the name of a serial
  // port the host may be listening on.
  out.Write(static_cast<char>(0x06));
  out.Flush();
  // Run once the frame has ended, outside the evaluation lock: the other channels keep being
  // answered (a second ZW is refused) while the loader runs.
  DeferAfterFrame(
      [this, tty] {
        char const* const argv[] = {kLoader, tty, nullptr};
        // The extra second before the next ZW is let in applies only when the loader could be run;
        // after a failure the mutex is freed at once.
        if (platform::runProcess(kLoader, argv) >= 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        loaderMutex_.unlock();
      },
      false);
  return true;
}

int FactorySettings::ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream&,
                                    zarn_configuration::OutputStream& out) {
  // Read once at the start, so the whole command is judged by the mode it began in, even though
  // Q-K flips factoryMode.
  bool const factory = factoryMode;
  auto handled = [](bool ok) { return ok ? HANDLED : NOT_HANDLED; };
  auto lineOrNone = [this](int line) { return commandLines_[line].empty() ? std::string("None") : commandLines_[line]; };
  switch (code) {
    case kProgramModel:
      return handled(factory && ExecuteProgramFactoryDefaults(params));
    case CommandCode("Q-K"):
      factoryMode = !factoryMode;
      return HANDLED;
    case CommandCode("ED8"):
      DoStringToOutputStream(factory ? "F\r" : "U\r");
      return HANDLED;
    case CommandCode("EFY"):
      return handled(SetLine(LINE_USER, params, true));
    case CommandCode("EFZ"):
      DoStringToOutputStream(lineOrNone(LINE_USER) + "\r");
      return HANDLED;
    case CommandCode("EH1"): {
      if (!factory) return NOT_HANDLED;
      int const value = getQValue(params, 2);
      // Keeps selectedLine below LINE_COUNT; EH2 and EH3 index commandLines_ with it and do not
      // check again.
      if (value >= LINE_COUNT) return NOT_HANDLED;
      selectedLine = static_cast<std::uint8_t>(value);
      return HANDLED;
    }
    case CommandCode("EH2"):
      return handled(factory && SetLine(selectedLine, params, true));
    case CommandCode("EH3"):
      if (!factory) return NOT_HANDLED;
      DoStringToOutputStream(lineOrNone(selectedLine) + "\r");
      return HANDLED;
    case CommandCode("F3C"):
    // Both are accepted in factory mode and have no other effect here.
    case CommandCode("F3D"):
      return handled(factory);
    case CommandCode("F3G"):
      if (!factory) return NOT_HANDLED;
      DoStringToOutputStream("Configuration: " + (configuration.empty() ? std::string("None") : configuration) +
                             "\rCommand Line:  " + lineOrNone(LINE_COMMON) + "\r");
      return HANDLED;
    case CommandCode("F3I"):
      return handled(factory && SetLine(LINE_COMMON, params, false));
    case CommandCode("C01"):
      return handled(ExecuteInterface(kUsbCom));
    case CommandCode("SU"):
      return handled(ExecuteInterface(kUsbHid));
    case CommandCode("U2"):
      return handled(ExecuteInterface(kUart));
    case CommandCode("BAP"):
      // The signal's outcome is not looked at, so BAP, like BAQ below, reports HANDLED whatever
      // the connected code achieves.
      loadCustomDefaultSignal_();
      return HANDLED;
    case CommandCode("BAQ"):
      saveCustomDefaultSignal_();
      return HANDLED;
    case CommandCode("SS:"):
      return handled(factory && ExecuteProgramSerialNumber(params));
    case CommandCode("ZW"):
      return handled(ExecuteCommandZW(out));
    default:
      return NOT_HANDLED;
  }
}
