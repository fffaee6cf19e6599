// readerd-decode: decodes image files with the reader's decoder library and settings.
//   readerd-decode [-c COMMAND]... [--raw] IMAGE...
// -c evaluates one command frame first (e.g. -c 'set "read":{"code11":true}'); --raw prints only
// each label's data bytes and a newline.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/decode_reader.h"

int main(int argc, char** argv) {
  std::vector<std::string> commands, images;
  bool raw = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc) {
      commands.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--raw") == 0) {
      raw = true;
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "usage: readerd-decode [-c COMMAND]... [--raw] IMAGE...\n");
      return 2;
    } else {
      images.push_back(argv[i]);
    }
  }
  if (images.empty()) {
    std::fprintf(stderr, "usage: readerd-decode [-c COMMAND]... [--raw] IMAGE...\n");
    return 2;
  }
  readerd_decode::DecodeReader reader;
  for (const std::string& c : commands) {
    const std::string reply = reader.Command(c);
    if (reply.find('\x15') != std::string::npos) {
      std::fprintf(stderr, "readerd-decode: command refused: %s\n", c.c_str());
      return 2;
    }
  }
  int failures = 0;
  for (const std::string& path : images) {
    std::vector<std::uint16_t> frame;
    if (!readerd_decode::LoadFrame(path, frame)) {
      std::fprintf(stderr, "readerd-decode: cannot read %s\n", path.c_str());
      ++failures;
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
