# Cross build for the device: 32-bit little-endian MIPS, Debian's mipsel toolchain.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(CMAKE_C_COMPILER mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
# Libraries beyond the C library (libjpeg; libzint, libpng and zlib for the tests) come from Debian's
# mipsel packages that scripts/mipsel-sysroot unpacks into the build tree.
set(READERD_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)
set(READERD_SYSROOT_LIBS
    ${READERD_SYSROOT}/usr/lib/mipsel-linux-gnu ${READERD_SYSROOT}/lib/mipsel-linux-gnu ${READERD_SYSROOT}/usr/lib)
string(REPLACE ";" ":" READERD_SYSROOT_LIBPATH "${READERD_SYSROOT_LIBS}")
# libpng's own dependency (zlib) is found by the linker through the same folders.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${READERD_SYSROOT_LIBPATH}")
set(CMAKE_FIND_ROOT_PATH /usr/mipsel-linux-gnu ${READERD_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE mipsel-linux-gnu)
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${READERD_SYSROOT}/usr/include/mipsel-linux-gnu)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${READERD_SYSROOT}/usr/include/mipsel-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Unit tests run under qemu-user with the target's C library.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -L /usr/mipsel-linux-gnu
    -E LD_LIBRARY_PATH=${READERD_SYSROOT_LIBPATH}
    -E GCONV_PATH=${READERD_SYSROOT}/usr/lib/mipsel-linux-gnu/gconv)
