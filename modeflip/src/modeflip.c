#include "modeflip.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* The test build points both at files under a scratch folder. */
#ifndef MODEFLIP_DEVICE
#define MODEFLIP_DEVICE "/dev/mem"
#endif
#ifndef MODEFLIP_RESTART_COMMAND
#define MODEFLIP_RESTART_COMMAND "/sbin/reboot"
#endif

#ifdef MODEFLIP_TEST_SEAMS
unsigned long modeflip_test_page_size;

static unsigned long page_size(void) {
  return modeflip_test_page_size ? modeflip_test_page_size : (unsigned long)getpagesize();
}
#else
static unsigned long page_size(void) { return (unsigned long)getpagesize(); }
#endif

struct modeflip_mapping modeflip_mapping_for(unsigned long page) {
  struct modeflip_mapping m;
  m.offset = (size_t)(MODEFLIP_REGISTER_ADDRESS & (page - 1));
  m.base = (off_t)(MODEFLIP_REGISTER_ADDRESS & ~(page - 1));
  m.length = page < m.offset + MODEFLIP_REGISTER_SPAN ? 2 * page : page;
  return m;
}

int modeflip_run(void) {
  /* Not checked on purpose: a failed open surfaces as a failed mapping of descriptor -1. */
  int fd = open(MODEFLIP_DEVICE, O_RDWR | O_SYNC);
  struct modeflip_mapping m = modeflip_mapping_for(page_size());
  void *map = mmap(NULL, m.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, m.base);
  if (map == MAP_FAILED) {
    int err = errno; /* puts may change errno; the mapping's error is the one to show */
    puts("Failed to creating mapping.");
    printf("ERRNO: %s\n", strerror(err));
    return -1;
  }
  *(volatile uint32_t *)((unsigned char *)map + m.offset) = MODEFLIP_BOOT_MODE_WORD;
  /* The store must have reached the register before the mapping goes and the restart starts. */
  __sync_synchronize();
  munmap(map, m.length);
  close(fd);
  /* The switch has happened; nothing reads what the restart reports. */
  (void)system(MODEFLIP_RESTART_COMMAND);
  return 0;
}
