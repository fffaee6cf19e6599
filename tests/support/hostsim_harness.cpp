/*
 * Gives tests a temporary folder that stands in for a device's root, with pseudo-terminals, FIFOs,
 * files and logs in it, and reads the state of other processes from /proc. Callers use fixed
 * device paths, which hostPath places below the folder. With READERD_HOSTSIM the simulation is
 * given the folder too, so path hands the fixed name back unchanged. HostsimRoot keeps the
 * descriptors it hands out and closes them before it removes the folder.
 */
#include "hostsim_harness.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#ifdef READERD_HOSTSIM
#include "hostsim/hostsim.h"
#endif

namespace testkit {
namespace {

// Callback for nftw; a non-zero answer from remove stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Splits at tabs and undoes the escapes for tab and newline; another character after a backslash
// stands for itself. An empty line gives one empty field, and a backslash at the very end is kept.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char e = line[++i];
      fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A file that can't be opened gives an empty text, so a thread that ends during a look simply
// fails to match.
std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

// Compares the name before it checks the process and the deadline, so even a bound of zero gets
// one look. Linux keeps 15 characters of a thread name, so a longer name can't match.
bool WaitForMainThreadName(pid_t pid, const std::string& name, std::chrono::milliseconds bound) {
  const std::string comm = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/comm";
  const auto end = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (firstLine(comm) == name) return true;
    // A process that ended (or became a zombie) never names itself.
    if (::kill(pid, 0) != 0 || firstLine("/proc/" + std::to_string(pid) + "/stat").find(") Z") != std::string::npos) {
      return false;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ThreadLook LookAtThread(pid_t pid, const std::string& name) {
  ThreadLook look;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
  DIR* dir = ::opendir(tasks.c_str());
  if (dir == nullptr) return look;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + entry->d_name + "/";
    if (firstLine(task + "comm") != name) continue;
    // The fields after the command's closing parenthesis: state, then utime and stime 11 and 12 on.
    const std::string stat = firstLine(task + "stat");
    // The command may itself contain parentheses and spaces, so the last closing one is the mark.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) break;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    fields >> state;
    std::string skip;
    // Ten fields lie between the state and utime.
    for (int i = 1; i < 11; ++i) fields >> skip;
    long long user = 0, system = 0;
    fields >> user >> system;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Clock ticks to milliseconds: 25 ticks at 100 per second make 250.
    look.processorMs = ticks > 0 ? (user + system) * 1000 / ticks : 0;
    // Names the kernel function the thread sleeps in. The exact name varies, so only a part of it
    // is matched.
    const std::string wchan = firstLine(task + "wchan");
    look.waiting = state == "S" && wchan.rfind("futex", 0) == 0;
    look.pausing = state == "S" && wchan.find("nanosleep") != std::string::npos;
    std::ifstream status(task + "status");
    std::string line;
    while (std::getline(status, line)) {
      // The label with its colon is 24 characters long. Matching at the start of the line keeps
      // out the nonvoluntary counter.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) look.voluntarySwitches = std::atoll(line.c_str() + 24);
    }
    look.found = true;
    break;
  }
  ::closedir(dir);
  return look;
}

HostsimRoot::HostsimRoot() {
  char pattern[] = "/tmp/readerd-root-XXXXXX";
  const char* made = mkdtemp(pattern);
  folder_ = made != nullptr ? made : "/tmp";
  // Parents are listed before their children, because mkdir makes one level at a time.
  for (const char* sub : {"/dev", "/dev/input", "/sys", "/sys/class", "/data", "/usr", "/usr/bin"}) {
    ::mkdir((folder_ + sub).c_str(), 0777);
  }
#ifdef READERD_HOSTSIM
  hostsim::setRoot(folder_);
  hostsim::setProcessStatus(0);
#endif
}

HostsimRoot::~HostsimRoot() {
  for (int fd : descriptors_) ::close(fd);
  // FTW_DEPTH visits a folder after its contents, so it is empty when removed; FTW_PHYS keeps the
  // walk from following links such as those of MakePty.
  nftw(folder_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool HostsimRoot::Simulated() {
#ifdef READERD_HOSTSIM
  return true;
#else
  return false;
#endif
}

std::string HostsimRoot::hostPath(const std::string& fixed) const { return folder_ + fixed; }

std::string HostsimRoot::path(const std::string& fixed) const {
  return Simulated() ? fixed : hostPath(fixed);
}

// For /dev/input/x this makes /dev and then /dev/input, and leaves the last part to the caller.
// Folders that exist already make mkdir fail, which is ignored.
void HostsimRoot::MakeParents(const std::string& fixed) const {
  for (std::size_t slash = fixed.find('/', 1); slash != std::string::npos;
       slash = fixed.find('/', slash + 1)) {
    ::mkdir(hostPath(fixed.substr(0, slash)).c_str(), 0777);
  }
}

int HostsimRoot::MakePty(const std::string& fixed) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* slave = ptsname(master);
  if (slave == nullptr) return -1;
  MakeParents(fixed);
  // The link puts the terminal at its fixed path; a path already in use makes this fail.
  if (::symlink(slave, hostPath(fixed).c_str()) != 0) return -1;
  descriptors_.push_back(master);
  // A slave kept open here keeps the master readable after the reader closes its port.
  const int keep = ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (keep >= 0) descriptors_.push_back(keep);
  return master;
}

int HostsimRoot::MakeFifo(const std::string& fixed) {
  MakeParents(fixed);
  if (::mkfifo(hostPath(fixed).c_str(), 0666) != 0) return -1;
  // On Linux, opening a FIFO for both reading and writing does not wait for a peer, and this end
  // does not see end of file when other writers leave.
  const int fd = ::open(hostPath(fixed).c_str(), O_RDWR);
  if (fd >= 0) descriptors_.push_back(fd);
  return fd;
}

// Ends a descriptor before the root does. It must leave the list too, or the destructor would
// close the same number again, which may belong to something else by then. A number not in the
// list is ignored.
void HostsimRoot::Close(int fd) {
  for (auto it = descriptors_.begin(); it != descriptors_.end(); ++it) {
    if (*it == fd) {
      descriptors_.erase(it);
      ::close(fd);
      return;
    }
  }
}

// One FIFO for each direction; a member is -1 when its FIFO could not be made.
HostsimRoot::HidGadget HostsimRoot::MakeHidGadget(const std::string& fixed) {
  HidGadget gadget;
  gadget.reports = MakeFifo(fixed + ".reports");
  gadget.leds = MakeFifo(fixed + ".leds");
  return gadget;
}

// Replaces the whole set, one code per line; an empty list leaves an empty file.
void HostsimRoot::SetKeysDown(const std::string& fixed, const std::vector<int>& codes) {
  std::string text;
  for (int code : codes) text += std::to_string(code) + "\n";
  WriteFile(fixed + ".keys", text);
}

void HostsimRoot::WriteFile(const std::string& fixed, const std::string& content) {
  MakeParents(fixed);
  std::ofstream out(hostPath(fixed), std::ios::binary | std::ios::trunc);
  out << content;
}

// A missing file also reads as an empty text; Exists tells the two apart.
std::string HostsimRoot::ReadFile(const std::string& fixed) const {
  std::ifstream in(hostPath(fixed), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HostsimRoot::Exists(const std::string& fixed) const {
  struct stat info {};
  // lstat looks at a link itself, so a link whose target is gone still exists.
  return ::lstat(hostPath(fixed).c_str(), &info) == 0;
}

// A line holds a time, a path and any number of values, split by tabs. Lines with fewer than two
// fields are skipped, and a missing log gives no records.
std::vector<LogRecord> HostsimRoot::Log(const char* name) const {
  std::vector<LogRecord> records;
  std::ifstream in(folder_ + "/.hostsim-" + name + ".log");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = splitFields(line);
    if (fields.size() < 2) continue;
    LogRecord record;
    record.us = std::strtoll(fields[0].c_str(), nullptr, 10);
    record.path = fields[1];
    record.values.assign(fields.begin() + 2, fields.end());
    records.push_back(record);
  }
  return records;
}

// Keeps the order of the log and takes the first value of each matching record.
std::vector<std::string> HostsimRoot::SysfsWrites(const std::string& fixed) const {
  std::vector<std::string> values;
  for (const LogRecord& record : Log("sysfs")) {
    if (record.path == fixed && !record.values.empty()) values.push_back(record.values[0]);
  }
  return values;
}

}  // namespace testkit
