// Host stand-ins behind the platform seam: the settings of the simulated device and where it
// records what the code above the seam did. Nothing of the system's own code uses this header;
// tests and host tools do.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

// The folder under which /dev, /sys, /data and /usr/bin resolve. Unless set here it is read, on
// first use, from the environment variable READERD_HOSTSIM_ROOT (default /tmp/readerd-hostsim).
// Setting it forgets the modem bits kept for the previous root.
void setRoot(const std::string& folder);
std::string root();

// The host path a fixed device path resolves to; other paths are returned unchanged.
std::string resolve(const char* path);

// The status the process runner answers (0 unless set).
void setProcessStatus(int status);
// While held, a process the runner starts (and logs) runs until released, as a real program takes
// its time: a test sees what the caller does meanwhile.
void holdProcesses(bool held);

// Logs under the root, one record a line: fields separated by tabs, with tab, newline and
// backslash written as \t, \n and \\.
//   sysfs:   time (monotonic us), attribute path, value written
//   modem:   time, device path, modem-bit word after the change (decimal)
//   process: time, program path, then every argument from argv[0] on
std::string logPath(const char* name);  // "sysfs", "modem" or "process"

// Monotonic clock in microseconds, the time base of every log.
std::int64_t nowUs();

// The modem-bit word kept for a serial device path.
int modemBits(const char* path);

// A serial node unplugged at no cost: while set, every open of the path fails at once with ENOENT,
// whatever the root holds, and never reaches the host. For a harness that drives the command side
// itself and lets replies go nowhere (the reply streams reopen their port for every byte they
// cannot write, so a missing node costs a host open per byte). Kept across roots until cleared.
void setSerialUnplugged(const char* path, bool unplugged);
// The opens of the path refused so since it was last set unplugged.
long serialRefusedOpens(const char* path);

}  // namespace hostsim
