// The seam to the operating system. Everything above it names the device's fixed paths
// (/dev, /sys, /data, /usr/bin) and calls these functions in place of the C library's; the device
// build forwards them unchanged, the host build resolves the paths under its own root folder and
// stands in for the nodes this machine lacks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

int open(const char* path, int flags, mode_t mode = 0);
int close(int fd);
ssize_t read(int fd, void* buffer, std::size_t length);
ssize_t write(int fd, const void* buffer, std::size_t length);
// Requests that carry a value rather than a pointer pass it cast to void*.
int ioctl(int fd, unsigned long request, void* argument);
int poll(struct pollfd* fds, nfds_t count, int timeoutMs);
int pipe(int fds[2]);
int isatty(int fd);
void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset);
int munmap(void* address, std::size_t length);
int stat(const char* path, struct stat* info);
std::FILE* fopen(const char* path, const char* mode);
int rename(const char* from, const char* to);
int unlink(const char* path);

// Names the calling thread (at most 15 characters are kept).
int setThreadName(const char* name);
// Copies the calling thread's name into buffer; false when it cannot be read.
bool threadName(char* buffer, std::size_t length);

// Runs a program in place of system(): path and argument vector (argv[0] first, ended by a null
// pointer), no shell in between. Answers the program's exit status, or -errno when it did not run.
int runProcess(const char* path, const char* const argv[]);

}  // namespace platform
