// readerd-console: speaks the reader's command language over its settings, with factory defaults.
//   piped:       printf '\033get -ih /interface/uart\r' | readerd-console
//   on a tty:    each typed line is sent as one frame; ACK and NAK are shown by name.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tools/console.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0;
    std::fputs("usage: readerd-console   (no arguments)\n"
               "  Evaluates the reader's settings commands over its settings tree with factory defaults.\n"
               "  Piped input is read as the reader reads its serial input, e.g.\n"
               "    printf '\\033get -ih /interface/uart\\r' | readerd-console\n"
               "  On a terminal each typed line is one command frame; ACK and NAK are shown by name.\n"
               "  The application's own commands (Z1 and the other Z-commands) are not evaluated here.\n",
               help ? stdout : stderr);
    return help ? 0 : 2;
  }
  readerd_console::FdOutputStream out(STDOUT_FILENO);
  if (isatty(STDIN_FILENO)) {
    readerd_console::RunTerminal(stdin, out, true);
  } else {
    readerd_console::FdInputStream in(STDIN_FILENO);
    readerd_console::RunPipe(in, out);
  }
  return 0;
}
