// readerd-decode: decodes image files with the reader's decoder library and settings.
//   readerd-decode [-c COMMAND]... [--raw | --format serial] IMAGE...
// -c evaluates one command frame first (e.g. -c 'set "read":{"code11":true}'); --raw prints only
// each label's data bytes and a newline; --format serial prints the bytes the serial host receives
// for each label (prefixes, suffixes and code options applied by the formatter).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "engine/dec2d_types.h"
#include "formatting/formatter.h"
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
  const char* usage = "usage: readerd-decode [-c COMMAND]... [--raw | --format serial] IMAGE...\n";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc) {
      commands.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--raw") == 0) {
      raw = true;
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      if (std::strcmp(argv[++i], "serial") != 0) {
        // The keyboard form needs the HID layouts of the output interface.
        std::fprintf(stderr, "readerd-decode: --format %s is not available; use serial\n", argv[i]);
        return 2;
      }
      serial = true;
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
  Formatter::getInstance().SetServices(&host);
  readerd_decode::DecodeReader reader;
  for (const std::string& c : commands) {
    const std::string reply = reader.Command(c);
    if (reply.find('\x15') != std::string::npos) {
      std::fprintf(stderr, "readerd-decode: command refused: %s\n", c.c_str());
      return 2;
    }
  }
  int failures = 0;
  std::vector<std::uint16_t> frame;  // one frame's storage for every image
  for (const std::string& path : images) {
    if (!readerd_decode::LoadFrame(path, frame)) {
      std::fprintf(stderr, "readerd-decode: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    if (serial) {
      host.bytes.clear();
      reader.Decode(frame, false, FormatLabel, nullptr);
      std::fwrite(host.bytes.data(), 1, host.bytes.size(), stdout);
      continue;
    }
    for (const readerd_decode::Label& label : reader.Decode(frame)) {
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
