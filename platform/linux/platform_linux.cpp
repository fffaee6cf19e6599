// Device build: every call goes straight to the C library.
#include "platform/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the program its own names for the system calls it uses, plus one larger operation that
// runs a program and waits for it. The one-line wrappers pass arguments and results through
// unchanged, so failures appear as the C library reports them, through errno. runProcess instead
// folds the cause into a negative return value.
extern char** environ;

namespace platform {

// The leading :: reaches the C library; an unqualified open here would call this wrapper again
// without end.
int open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int close(int fd) { return ::close(fd); }
ssize_t read(int fd, void* buffer, std::size_t length) { return ::read(fd, buffer, length); }
ssize_t write(int fd, const void* buffer, std::size_t length) { return ::write(fd, buffer, length); }
int ioctl(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }
int poll(struct pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); }
int pipe(int fds[2]) { return ::pipe(fds); }
int isatty(int fd) { return ::isatty(fd); }
void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) {
  return ::mmap(address, length, protection, flags, fd, offset);
}
int munmap(void* address, std::size_t length) { return ::munmap(address, length); }
int stat(const char* path, struct stat* info) { return ::stat(path, info); }
std::FILE* fopen(const char* path, const char* mode) { return std::fopen(path, mode); }
int rename(const char* from, const char* to) { return std::rename(from, to); }
int unlink(const char* path) { return ::unlink(path); }

int runProcess(const char* path, const char* const argv[]) {
  // Checked first: some spawn paths report a failed exec only as exit status 127.
  if (::access(path, X_OK) != 0) return -errno;
  pid_t pid = 0;
  // posix_spawn takes char* const[]; it does not write through them.
  const int error = posix_spawn(&pid, path, nullptr, nullptr, const_cast<char* const*>(argv), environ);
  // posix_spawn returns the error number itself, so errno is not consulted here.
  if (error != 0) return -error;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -errno;
  }
  // An exit status is 0 to 255 and so never collides with the negated errno values; a child ended
  // by a signal falls through to -ECHILD.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -ECHILD;
}

}  // namespace platform
