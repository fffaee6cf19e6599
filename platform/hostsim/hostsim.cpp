// Host build of the seam: fixed paths resolve under the stand-in's root folder and descriptors of
// special devices are routed to their stand-ins.
#include "platform/platform.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "device.h"
#include "hostsim/hostsim.h"

namespace hostsim {
namespace {

// Forwards the seam's calls to the C library, or to a device when a device opened the descriptor.
// open picks the device by the unresolved path and enters its Descriptor in a table; read, write,
// ioctl, poll and mmap look it up there by number, and close takes it out. Mappings made through a
// device are kept in a second table until munmap. One State, guarded by its mutex, holds both
// tables, the root folder and the process settings. That mutex is not recursive, so code holding
// it must not call root, resolve, logPath or appendLog.
struct State {
  std::mutex mutex;
  bool rootSet = false;
  std::string root;
  std::map<int, Descriptor> descriptors;
  std::map<void*, Device*> mappings;
  int processStatus = 0;
  bool holdProcesses = false;
  std::condition_variable processesReleased;
};

State& state() {
  static State s;
  return s;
}

const char* const kFixedFolders[] = {"/dev", "/sys", "/data", "/usr/bin"};

// Matches whole path components: after a folder's text the path must end or go on with a slash.
// "/dev" and "/dev/video0" are fixed, while "/device" stops matching at the 'i' and is not.
bool isFixed(const char* path) {
  for (const char* folder : kFixedFolders) {
    std::size_t n = 0;
    while (folder[n] != '\0' && path[n] == folder[n]) ++n;
    if (folder[n] == '\0' && (path[n] == '\0' || path[n] == '/')) return true;
  }
  return false;
}

// The caller must hold s.mutex. The environment is read at most once, and an empty variable counts
// as unset.
std::string rootLocked(State& s) {
  if (!s.rootSet) {
    const char* env = std::getenv("READERD_HOSTSIM_ROOT");
    s.root = (env != nullptr && env[0] != '\0') ? env : "/tmp/readerd-hostsim";
    s.rootSet = true;
  }
  return s.root;
}

// The backslash is escaped too, so that a real tab (written as \t) stays distinct from a backslash
// followed by the letter t in the field.
void escapeInto(std::string& out, const std::string& field) {
  for (char c : field) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
}

// Hands out a copy, so the device call that follows runs without the mutex. A read that blocks
// then holds up no other descriptor, and a device may call appendLog, which takes the mutex itself
// through root.
bool lookup(int fd, Descriptor& out) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.descriptors.find(fd);
  if (it == s.descriptors.end()) return false;
  out = it->second;
  return true;
}

// A log that cannot be opened drops the record, and the caller is not told.
void writeRecord(const std::string& file, const std::string& record) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  // One write per record keeps records whole when threads log at once.
  ssize_t done = ::write(fd, record.data(), record.size());
  (void)done;
  ::close(fd);
}

}  // namespace

void setRoot(const std::string& folder) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.root = folder;
  s.rootSet = true;
}

std::string root() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return rootLocked(s);
}

// Null gives an empty string. With the root "/tmp/r", "/dev/video0" becomes "/tmp/r/dev/video0".
std::string resolve(const char* path) {
  if (path == nullptr || !isFixed(path)) return path == nullptr ? std::string() : std::string(path);
  return root() + path;
}

void setProcessStatus(int status) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.processStatus = status;
}

void holdProcesses(bool held) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.holdProcesses = held;
  s.processesReleased.notify_all();
}

std::string logPath(const char* name) { return root() + "/.hostsim-" + name + ".log"; }

// For example, 3 s and 4567000 ns give 3004567. The cast comes before the multiplication so that
// the product is computed in 64 bits.
std::int64_t nowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void appendLog(const char* name, const std::string& path, const std::string& value) {
  std::string record = std::to_string(nowUs());
  record += '\t';
  escapeInto(record, path);
  record += '\t';
  escapeInto(record, value);
  record += '\n';
  writeRecord(logPath(name), record);
}

bool Device::Open(Descriptor& d, mode_t mode) {
  d.fd = ::open(d.hostPath.c_str(), d.flags, mode);
  return d.fd >= 0;
}
ssize_t Device::Read(const Descriptor& d, void* buffer, std::size_t length) {
  return ::read(d.fd, buffer, length);
}
ssize_t Device::Write(const Descriptor& d, const void* buffer, std::size_t length) {
  return ::write(d.fd, buffer, length);
}
int Device::Ioctl(const Descriptor& d, unsigned long request, void* argument) {
  return ::ioctl(d.fd, request, argument);
}
int Device::PollFd(const Descriptor& d, short) { return d.fd; }
void* Device::Mmap(const Descriptor& d, void* address, std::size_t length, int protection,
                   int flags, off_t offset) {
  return ::mmap(address, length, protection, flags, d.fd, offset);
}
int Device::Munmap(void* address, std::size_t length) { return ::munmap(address, length); }

}  // namespace hostsim

namespace platform {

using hostsim::Descriptor;
using hostsim::Device;

int open(const char* path, int flags, mode_t mode) {
  if (path == nullptr) {
    errno = EFAULT;
    return -1;
  }
  Device* device = nullptr;
  const std::string fixed(path);
  for (Device* const* d = hostsim::devices(); *d != nullptr; ++d) {
    if ((*d)->Serves(fixed)) {
      device = *d;
      break;
    }
  }
  if (device == nullptr) return ::open(hostsim::resolve(path).c_str(), flags, mode);
  // Asked before resolve, so a refused open costs neither the state mutex nor a host call.
  if (device->Absent(fixed)) {
    errno = ENOENT;
    return -1;
  }
  Descriptor d;
  d.flags = flags;
  d.path = fixed;
  d.hostPath = hostsim::resolve(path);
  d.device = device;
  // A failed open returns before anything is entered in the table; errno is left as the device set
  // it.
  if (!device->Open(d, mode)) return -1;
  hostsim::State& s = hostsim::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.descriptors[d.fd] = d;
  return d.fd;
}

int close(int fd) {
  int aux = -1;
  {
    hostsim::State& s = hostsim::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.descriptors.find(fd);
    if (it != s.descriptors.end()) {
      aux = it->second.aux;
      // The entry goes before the host descriptor is closed. Once closed, the number can be handed
      // to an open on another thread, and erasing afterwards would remove that new entry.
      s.descriptors.erase(it);
    }
  }
  // The code above the seam knows only fd, so the second descriptor has to be closed here.
  if (aux >= 0) ::close(aux);
  return ::close(fd);
}

ssize_t read(int fd, void* buffer, std::size_t length) {
  Descriptor d;
  if (hostsim::lookup(fd, d)) return d.device->Read(d, buffer, length);
  return ::read(fd, buffer, length);
}

ssize_t write(int fd, const void* buffer, std::size_t length) {
  Descriptor d;
  if (hostsim::lookup(fd, d)) return d.device->Write(d, buffer, length);
  return ::write(fd, buffer, length);
}

int ioctl(int fd, unsigned long request, void* argument) {
  Descriptor d;
  if (hostsim::lookup(fd, d)) return d.device->Ioctl(d, request, argument);
  return ::ioctl(fd, request, argument);
}

// Polls a copy in which device descriptors are swapped for the host ones that stand for them. Only
// revents is copied back, so the caller's fd values stay as they were.
int poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  std::vector<struct pollfd> host(fds, fds + count);
  for (nfds_t i = 0; i < count; ++i) {
    Descriptor d;
    if (hostsim::lookup(fds[i].fd, d)) host[i].fd = d.device->PollFd(d, fds[i].events);
  }
  const int n = ::poll(host.data(), count, timeoutMs);
  for (nfds_t i = 0; i < count; ++i) fds[i].revents = host[i].revents;
  return n;
}

int pipe(int fds[2]) { return ::pipe(fds); }
// The stand-in serial ports are host ptys: the host answers for them.
int isatty(int fd) { return ::isatty(fd); }

void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) {
  Descriptor d;
  if (!hostsim::lookup(fd, d)) return ::mmap(address, length, protection, flags, fd, offset);
  void* mapped = d.device->Mmap(d, address, length, protection, flags, offset);
  if (mapped != MAP_FAILED) {
    hostsim::State& s = hostsim::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Keyed by start address: only a munmap of exactly this address reaches the device.
    s.mappings[mapped] = d.device;
  }
  return mapped;
}

int munmap(void* address, std::size_t length) {
  Device* device = nullptr;
  {
    hostsim::State& s = hostsim::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.mappings.find(address);
    if (it != s.mappings.end()) {
      device = it->second;
      // Forgotten before the unmapping, since the address may be given to a new mapping on another
      // thread as soon as it is free.
      s.mappings.erase(it);
    }
  }
  if (device != nullptr) return device->Munmap(address, length);
  return ::munmap(address, length);
}

// Null is refused first because resolve would turn it into an empty path, which the host reports
// as ENOENT rather than EFAULT.
int stat(const char* path, struct stat* info) {
  if (path == nullptr) {
    errno = EFAULT;
    return -1;
  }
  return ::stat(hostsim::resolve(path).c_str(), info);
}

std::FILE* fopen(const char* path, const char* mode) {
  if (path == nullptr) {
    errno = EFAULT;
    return nullptr;
  }
  return std::fopen(hostsim::resolve(path).c_str(), mode);
}

int rename(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) {
    errno = EFAULT;
    return -1;
  }
  return std::rename(hostsim::resolve(from).c_str(), hostsim::resolve(to).c_str());
}

int unlink(const char* path) {
  if (path == nullptr) {
    errno = EFAULT;
    return -1;
  }
  return ::unlink(hostsim::resolve(path).c_str());
}

// Starts no program: it logs the call, waits while processes are held and answers the configured
// status. A null path is answered as -EFAULT in the return value, not through errno.
int runProcess(const char* path, const char* const argv[]) {
  if (path == nullptr) return -EFAULT;
  std::string args;
  for (std::size_t i = 0; argv != nullptr && argv[i] != nullptr; ++i) {
    // The separator is added outside escapeInto, so a raw tab divides arguments while a tab within
    // one is written as \t.
    if (i > 0) args += '\t';
    hostsim::escapeInto(args, argv[i]);
  }
  std::string record = std::to_string(hostsim::nowUs());
  record += '\t';
  hostsim::escapeInto(record, path);
  record += '\t';
  record += args;
  record += '\n';
  // Logged before the wait, so a test can see the record while the process is still held.
  hostsim::writeRecord(hostsim::logPath("process"), record);
  hostsim::State& s = hostsim::state();
  std::unique_lock<std::mutex> lock(s.mutex);
  // The wait gives up the mutex while blocked, which lets holdProcesses and setProcessStatus in.
  // The status is read after the release, so one set during the hold is the one returned.
  s.processesReleased.wait(lock, [&s] { return !s.holdProcesses; });
  return s.processStatus;
}

}  // namespace platform
