// Writes the reader's factory settings as JSON to standard output; the argument is the write
// flags in hexadecimal (10 for hidden values too).
#include <cstdio>
#include <cstdlib>

#include "settings/settings.h"

namespace {

class StandardOutput : public zarn_configuration::OutputStream {
 public:
  using OutputStream::Write;
  bool Write(char c) override { return std::fputc(c, stdout) != EOF; }
  bool Flush() override { return std::fflush(stdout) == 0; }
};

}  // namespace

int main(int argc, char** argv) {
  unsigned flags = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 16)) : 0u;
  StandardOutput out;
  zarn_configuration::JSONOutputStream json(out);
  zarn_configuration::Root().Write(json, flags);
  return json.Flush() ? 0 : 1;
}
