/* modeflip: writes the boot-mode word into the chip's boot-mode register and restarts the machine. */
#ifndef MODEFLIP_H
#define MODEFLIP_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MODEFLIP_REGISTER_ADDRESS 0x100000CCul
#define MODEFLIP_BOOT_MODE_WORD 0x42575302u
/* Bytes from the register on that must lie inside the mapping. */
#define MODEFLIP_REGISTER_SPAN 32u

/* Which part of the device is mapped for a given page size. */
struct modeflip_mapping {
  off_t base;           /* page-aligned device offset of the mapping */
  size_t offset;        /* the register's offset inside the mapping */
  size_t length;        /* one page, or two when the span would cross the page end */
};

struct modeflip_mapping modeflip_mapping_for(unsigned long page_size);

/* The whole program: 0 once the restart command has run, -1 when the mapping fails. */
int modeflip_run(void);

#ifdef MODEFLIP_TEST_SEAMS
/* Test builds only: a page size other than 0 replaces getpagesize(). */
extern unsigned long modeflip_test_page_size;
#endif

#ifdef __cplusplus
}
#endif

#endif
