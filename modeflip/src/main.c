#include "modeflip.h"

/* Arguments are ignored: the program always does the same thing. */
int main(void) { return modeflip_run(); }
