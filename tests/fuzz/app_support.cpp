#include "app_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/factory_settings.h"
#include "app/formatting_objects.h"
#include "app/image_capture.h"
#include "app/info_objects.h"
#include "app/menu_cmd_handler.h"
#include "app/menu_labels.h"
#include "app/parameter_object.h"
#include "app/settings_files.h"
#include "commands/command_language.h"
#include "commands/composite_executors.h"
#include "commands/simple_executors.h"
#include "hostsim/hostsim.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace fuzz {
namespace app {

namespace {

// The memory channel's replies: kept nowhere.
class Discard : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char) override { return true; }
  bool Flush() override { return true; }
};

Discard& MemoryStream() {
  static Discard memory;
  return memory;
}

std::string& Root() {
  static std::string root;
  return root;
}

class RefusalCounter : public zarn_configuration::Observer {
 public:
  bool Update() override {
    ++count;
    return true;
  }
  unsigned long count = 0;
};

RefusalCounter& Refused() {
  static RefusalCounter counter;
  return counter;
}

void Build() {
  // A folder of its own on a memory file system where there is one: saves flush the folder.
  std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string folder = base + "/readerd-fuzz-XXXXXX";
  if (::mkdtemp(&folder[0]) == nullptr) std::abort();
  Root() = folder;
  hostsim::setRoot(folder);
  // No host on either port, and none at a cost: the reply streams reopen their port for every byte
  // they cannot write, and a missing node made each byte of a settings dump a host open (seconds a
  // dump on a busy core). A connected port would not do: an image transfer waits for the host's
  // answers.
  hostsim::setSerialUnplugged("/dev/ttyGS0", true);
  hostsim::setSerialUnplugged("/dev/ttyS9", true);
  ::mkdir((folder + "/data").c_str(), 0755);
  // A started program "fails", so the loader's pause after it is not waited for.
  hostsim::setProcessStatus(-1);

  auto& language = zarn_configuration::GetCommandLanguage();
  zarn_configuration::InstallSimpleExecutors(language.Command());
  zarn_configuration::InstallCompositeExecutors(language.Command());
  MenuCmdHandler::getInstance().setLoadSavePropertiesCallback(DoLoadProperties, DoSaveProperties);
  FactorySettings::getInstance().ConnectSetToDefault(ToDefault);
  UartSettings::getInstance();
  UsbSettings::getInstance();
  scannerInfo();
  singleMenuCmd();
  dataWitchCommands();
  gs1ConversionCommands();
  imageCapture();
  RegisterMenuParsers();
  SetInterfaceCodeReader([] { return FactorySettings::getInstance().interfaceCode.load(); });
  SetMemoryReplySink([](OutputBufferData const&) {});
  SetMemoryReplyStream(&MemoryStream());
  SetCommandLineReplyStream(&MemoryStream());
  zarn_configuration::PushUnhandledCommandObserver(Refused());
  zarn_configuration::PushCommandExceptedObserver(Refused());
}

zarn_configuration::OutputStream& ReplyStream(CommandChannel channel) {
  switch (channel) {
    case CHANNEL_USBCOM: return usbComOutputstream();
    case CHANNEL_UART: return uartOutputstream();
    default: return MemoryStream();
  }
}

char const* ThreadName(CommandChannel channel) {
  switch (channel) {
    case CHANNEL_USBCOM: return "USBCOM";
    case CHANNEL_UART: return "UART";
    case CHANNEL_MEMORY: return "MEMORY";
    default: return "fuzz";
  }
}

}  // namespace

void FreshReader() {
  static bool built = (Build(), true);
  (void)built;
  for (char const* f : {"/data/factory", "/data/settings", "/data/properties", "/data/custom_default"}) {
    platform::unlink(f);
  }
  ::unlink((Root() + "/.hostsim-process.log").c_str());
  FactorySettings& f = FactorySettings::getInstance();
  f.factoryMode = false;
  f.interfaceCode = FactorySettings::kUart;
  f.hallSensor = false;
  f.externalTriggerActiveLevel = false;
  f.model.clear();
  f.configuration.clear();
  f.serialNumber.clear();
  f.selectedLine = 0;
  for (int i = 0; i < FactorySettings::LINE_COUNT; ++i) f.CommandLine(i, FactorySettings::DEFAULT_CMD_LINES[i]);
  zarn_configuration::SetDefault();
  ParameterObject::SetDefaults();
  // A NUL token forgets any command the handler still waits to complete.
  Channel(CHANNEL_NONE).Frame(std::string("\x1B\0\r", 3));
}

unsigned Channel::Feed(std::string const& bytes) {
  unsigned frames = 0;
  std::string frame;
  for (char c : bytes) {
    if (framer_.Feed(static_cast<unsigned char>(c), frame)) {
      Frame(frame, framer_.DroppedWordCommand());
      ++frames;
    }
  }
  return frames;
}

void Channel::Frame(std::string const& frame, bool droppedWord) {
  platform::setThreadName(ThreadName(channel_));
  EvaluateFrame(frame, ReplyStream(channel_), droppedWord);
  platform::setThreadName("fuzz");
}

long ProcessLogSize() {
  struct stat st;
  return ::stat((Root() + "/.hostsim-process.log").c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

std::vector<std::string> Processes() {
  std::vector<std::string> started;
  if (std::FILE* log = std::fopen((Root() + "/.hostsim-process.log").c_str(), "rb")) {
    std::string line;
    int c;
    while ((c = std::fgetc(log)) != EOF) {
      if (c != '\n') {
        line.push_back(static_cast<char>(c));
        continue;
      }
      // Drop the time stamp: path and arguments stay.
      std::size_t const tab = line.find('\t');
      started.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
      line.clear();
    }
    std::fclose(log);
  }
  return started;
}

bool FactoryMode() { return FactorySettings::getInstance().factoryMode; }

std::string Settings() {
  StringOutputStream tree;
  zarn_configuration::Export(tree);
  std::string objects;
  ParameterObject::SerializeToString(objects);
  FactorySettings const& f = FactorySettings::getInstance();
  std::string text = tree.text + '\n' + objects + '\n' + (f.factoryMode ? "factory" : "user") + ' ' +
                     std::to_string(f.selectedLine) + '\n' + f.model + '\n' + f.configuration + '\n' + f.serialNumber;
  // What the files hold comes back with a load.
  for (char const* file : {"/data/factory", "/data/settings", "/data/properties", "/data/custom_default"}) {
    text += '\n';
    if (std::FILE* in = std::fopen((Root() + file).c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(in)) != EOF) text.push_back(static_cast<char>(c));
      std::fclose(in);
    }
  }
  return text;
}

unsigned long Refusals() { return Refused().count; }

}  // namespace app
}  // namespace fuzz
