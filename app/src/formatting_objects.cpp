/*
 * Puts the formatter's DataWitch report and the GS1 conversion settings behind the ParameterObject
 * command interface. Commands, parameters and serialising run under a FormattingScope, and replies
 * go to the channel only once that scope has closed. The GS1 singleton answers through a callback,
 * so its text is gathered in a thread-local buffer that ExecuteCommand sends afterwards. The two
 * accessor functions build their objects on first call, and that construction sets the command
 * tables and the callback.
 */
#include "app/formatting_objects.h"

#include "app/channels.h"
#include "app/formatting_scope.h"
#include "formatting/formatter.h"
#include "formatting/gs1_conversion.h"

namespace {

constexpr MenuCommandItem kDataWitchTable[] = {{CommandCode("ED5"), 1, 1}, {0, 0, 0}};

constexpr MenuCommandItem kGs1Table[] = {
    {CommandCode("X/1"), 0, 0}, {CommandCode("X/2"), 0, 0}, {CommandCode("X/3"), 0, 0},
    {CommandCode("X/A"), 0, 0}, {CommandCode("X/B"), 0, 0}, {CommandCode("X/C"), 0, 0},
    {CommandCode("X/D"), 0, 0}, {CommandCode("X/E"), 0, 0}, {CommandCode("X/F"), 0, 0},
    {CommandCode("X/I"), 0, 0}, {CommandCode("X/J"), 0, 0}, {CommandCode("X/K"), 0, 0},
    {CommandCode("X/L"), 0, 0}, {CommandCode("X/M"), 0, 0}, {CommandCode("X/N"), 0, 0},
    {CommandCode("X/O"), 0, 0}, {CommandCode("X/P"), 0, 0}, {CommandCode("X/Q"), 0, 0},
    {CommandCode("X/R"), 0, 0}, {CommandCode("X/S"), 0, 0}, {CommandCode("X/T"), 0, 0},
    {CommandCode("X/W"), 0, 0}, {CommandCode("X/X"), 0, 0}, {CommandCode("X/Y"), 0, 0},
    {CommandCode("X/Z"), 0, 0}, {0, 0, 0}};

// The settings report is kept here while the lock is held and sent after it is released: the
// channel write may wait on the host.
thread_local std::string pendingReport;
void KeepReport(std::string const& text) { pendingReport += text; }

zarn_gs1::GS1Conversion& Gs1() { return zarn_gs1::GS1Conversion::getInstance(); }

}  // namespace

DataWitchCommands::DataWitchCommands() : ParameterObject(PARAMETER_DATA_WITCH, "datawitchsettings") {
  SetCommandTable(kDataWitchTable);
}

int DataWitchCommands::ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream&,
                                      zarn_configuration::OutputStream&) {
  if (code != CommandCode("ED5")) return NOT_HANDLED;
  // Memories are numbered from 1 to kMemories; zero, negative or larger values are refused before
  // the lock is taken.
  int const memory = getQValue(params, 1);
  if (memory < 1 || memory > static_cast<int>(zarn_data_edit::DataWitch::kMemories)) return NOT_HANDLED;
  // Declared outside the block so that the text outlives the lock and can be written after its
  // release.
  std::string reply;
  {
    FormattingScope formatting;
    reply = Formatter::getInstance().DataEdit().Ed5Reply(static_cast<unsigned>(memory));
  }
  DoStringToOutputStream(reply);
  return HANDLED;
}

Gs1ConversionCommands::Gs1ConversionCommands() : ParameterObject(PARAMETER_GS1_CONVERSION, "gs1conversion") {
  SetCommandTable(kGs1Table);
  // The callback carries no object with it: it finds the calling thread's buffer through the
  // thread_local pendingReport.
  Gs1().SetReply(KeepReport);
}

void Gs1ConversionCommands::Deserialize(rapidjson::Value const& value) {
  FormattingScope formatting;
  Gs1().Deserialize(value);
}

bool Gs1ConversionCommands::Deserialize(rapidjson::Document& document) {
  FormattingScope formatting;
  return Gs1().Deserialize(document);
}

void Gs1ConversionCommands::Serialize(rapidjson::Document& document) const {
  FormattingScope formatting;
  Gs1().Serialize(document);
}

int Gs1ConversionCommands::SetParameter(unsigned code, char const* text, unsigned length,
                                        zarn_configuration::InputStream&, zarn_configuration::OutputStream&) {
  FormattingScope formatting;
  return Gs1().SetParameter(code, text, length);
}

int Gs1ConversionCommands::ExecuteCommand(unsigned code, ParamBytes, zarn_configuration::InputStream&,
                                          zarn_configuration::OutputStream&) {
  int answer;
  {
    FormattingScope formatting;
    // Whatever KeepReport gathered on this thread outside this method would otherwise go out in
    // front of this answer.
    pendingReport.clear();
    answer = Gs1().ExecuteCommand(code);
  }
  // A command without a report writes nothing to the channel.
  if (!pendingReport.empty()) DoStringToOutputStream(pendingReport);
  pendingReport.clear();
  return answer;
}

void Gs1ConversionCommands::SetDefault() {
  FormattingScope formatting;
  Gs1().SetDefault();
}

// main calls this before it starts serving the channels, so the command table is in place when the
// first command arrives.
DataWitchCommands& dataWitchCommands() {
  static DataWitchCommands object;
  return object;
}

Gs1ConversionCommands& gs1ConversionCommands() {
  static Gs1ConversionCommands object;
  return object;
}
