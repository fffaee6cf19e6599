// readerd-console: speaks the reader's command language over its settings, with factory defaults.
//   piped:       printf '\033get -ih /interface/uart\r' | readerd-console
//   on a tty:    each typed line is sent as one frame; ACK and NAK are shown by name.
#include <unistd.h>

#include <cstdio>

#include "tools/console.h"

int main() {
  readerd_console::FdOutputStream out(STDOUT_FILENO);
  if (isatty(STDIN_FILENO)) {
    readerd_console::RunTerminal(stdin, out, true);
  } else {
    readerd_console::FdInputStream in(STDIN_FILENO);
    readerd_console::RunPipe(in, out);
  }
  return 0;
}
