// readerd-decode: decodes image files with the reader's decoder library and settings.
//   readerd-decode [-c COMMAND]... [--raw | --format serial|hid] [--as-is] IMAGE...
// -c evaluates one command frame first (e.g. -c 'set "read":{"code11":true}'); --raw prints only
// each label's data bytes and a newline; --format serial prints the bytes the serial host receives
// for each label (prefixes, suffixes and code options applied by the formatter); --format hid
// prints the keyboard reports the USB HID host receives, eight hexadecimal bytes a line, through
// the keyboard layout the settings select (pauses as the delay-marker reports).
// A picture is shown as the reader's camera would see that label (on its paper, a small drawing
// enlarged, a sharp one softened as a lens does); --as-is centres it unchanged on its border colour.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "devices/hid_layouts.h"
#include "devices/usb_hid_keyboard.h"
#include "engine/dec2d_types.h"
#include "formatting/formatter.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "tools/decode_reader.h"

namespace {

// The serial host: the bytes of every data record, in queue order.
class SerialHost : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override {
    if (record.kind == OutputBufferData::kSerial || record.kind == OutputBufferData::kEci)
      bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  void IndicatorAction(int, int) override {}
  void PlayBuzzer(int, int) override {}
  unsigned char InterfaceCode() override { return 9; }
  std::string bytes;
};

// The USB HID host: the key reports of every code-point record and pause, in queue order, typed
// as the output thread types them.
class HidHost : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override {
    if (record.kind == OutputBufferData::kCodePoints) {
      for (std::uint32_t codepoint : record.Values()) Type(codepoint);
    } else if (record.kind == OutputBufferData::kPause10ms && record.ValueCount() > 0) {
      std::uint32_t rest = record.Value(0);
      do {
        std::uint32_t const steps = rest > 255 ? 255 : rest;
        Type(HidBase::kDelayCodepoint + steps);
        rest -= steps;
      } while (rest > 0);
    }
  }
  void IndicatorAction(int, int) override {}
  void PlayBuzzer(int, int) override {}
  unsigned char InterfaceCode() override { return 10; }
  std::string text;

 private:
  void Type(std::uint32_t codepoint) {
    auto& hid = zarn_configuration::RootAs<zarn_configuration::configuration::Handle>().interface.usb_hid;
    HidBase::codePointChangeDirectKeyCode(hid.direct_key_input.enable.Get(), codepoint);
    auto layout = UsbHidKeyboard::keyboards_.find(static_cast<int>(hid.keyboard.language.Get()));
    if (layout == UsbHidKeyboard::keyboards_.end()) layout = UsbHidKeyboard::keyboards_.find(1);
    layout->second()->write(codepoint, [this](HidReport const& report) {
      char line[32];
      std::snprintf(line, sizeof line, "%02x %02x %02x %02x %02x %02x %02x %02x\n", report[0], report[1], report[2],
                    report[3], report[4], report[5], report[6], report[7]);
      text += line;
      return true;
    });
  }
};

// What the reading state machine does with each label the decoder reports.
void FormatLabel(void*, const tagDecodedLabel* label) {
  Formatter& formatter = Formatter::getInstance();
  formatter.SetDecodeResult(label->identifier, label->data, label->length, label->region, label->structuredAppend,
                            label->angle);
  formatter.SearchECIPatterns(label->data, label->length);
  formatter.FormatData();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> commands, images;
  bool raw = false, serial = false;
  bool hid = false, asIs = false;
  const char* usage = "usage: readerd-decode [-c COMMAND]... [--raw | --format serial|hid] [--as-is] IMAGE...\n";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(usage, stdout);
      return 0;
    } else if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc) {
      commands.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--raw") == 0) {
      raw = true;
    } else if (std::strcmp(argv[i], "--as-is") == 0) {
      asIs = true;
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      ++i;
      if (std::strcmp(argv[i], "serial") == 0) {
        serial = true;
      } else if (std::strcmp(argv[i], "hid") == 0) {
        hid = true;
      } else {
        std::fprintf(stderr, "readerd-decode: unknown format %s; use serial or hid\n", argv[i]);
        return 2;
      }
    } else if (argv[i][0] == '-') {
      std::fputs(usage, stderr);
      return 2;
    } else {
      images.push_back(argv[i]);
    }
  }
  if (images.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  SerialHost host;
  HidHost keyboard;
  if (hid) {
    Formatter::getInstance().SetServices(&keyboard);
  } else {
    Formatter::getInstance().SetServices(&host);
  }
  readerd_decode::DecodeReader reader;
  for (const std::string& c : commands) {
    const std::string reply = reader.Command(c);
    if (reply.find('\x15') != std::string::npos) {
      std::fprintf(stderr, "readerd-decode: command refused: %s\n", c.c_str());
      return 2;
    }
  }
  // 1 when a picture could not be read or held no code, so that scripts tell it from a read.
  int failures = 0;
  // One frame's storage and one loader's buffers for every image: pictures of one size cost no
  // memory after the first.
  std::vector<std::uint16_t> frame;
  imagefile::FrameLoader loader;
  for (const std::string& path : images) {
    const bool loaded = asIs ? loader.Load(path, frame) : loader.LoadCamera(path, frame);
    if (!loaded) {
      std::fprintf(stderr, "readerd-decode: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    if (serial || hid) {
      host.bytes.clear();
      keyboard.text.clear();
      const bool found = !reader.Decode(frame, false, FormatLabel, nullptr).empty();
      if (serial) std::fwrite(host.bytes.data(), 1, host.bytes.size(), stdout);
      if (hid) std::fputs(keyboard.text.c_str(), stdout);
      if (!found) {
        std::fflush(stdout);
        std::fprintf(stderr, "no code found: %s\n", path.c_str());
        ++failures;
      }
      continue;
    }
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
    if (labels.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "no code found: %s\n", path.c_str());
      ++failures;
    }
    for (const readerd_decode::Label& label : labels) {
      if (raw) {
        std::fwrite(label.data.data(), 1, label.data.size(), stdout);
        std::fputc('\n', stdout);
      } else {
        std::printf("%s%s%s\n", images.size() > 1 ? path.c_str() : "", images.size() > 1 ? ": " : "",
                    readerd_decode::Describe(label).c_str());
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
