// Reading the settings files at start-up, the save and load actions, the return to factory
// defaults with the factory command lines, and the UART line settings.
#pragma once

#include <string>

#include "settings/streams.h"

bool LoadActiveSettings();
bool DoLoadProperties();
bool DoSaveProperties();
// Back to factory defaults and the command lines. Asked for from inside a command it runs once that
// frame has ended; asked for while it runs (a command line holding an interface command) it does
// nothing.
void ToDefault();
void InitCommandLines();
// The frame InitCommandLines evaluates.
std::string CommandLinesFrame();
void updateUartSettings();
// Start-up: the model file, the settings file, then the saved settings or, failing them, the
// factory defaults with the command lines; then the UART line. True when saved settings were taken.
bool LoadSettingsAtStartup();

// Where the command lines' replies go (the output multiplexer in the reader).
void SetCommandLineReplyStream(zarn_configuration::OutputStream* stream);
// Applies the UART values to the UART port of the output multiplexer too.
void SetUartPortHook(void (*apply)(unsigned baud, unsigned parity, unsigned databits, unsigned stopbits));
