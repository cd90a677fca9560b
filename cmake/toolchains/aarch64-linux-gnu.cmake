# Cross build for Linux on aarch64 with Debian's cross compiler (crossbuild-essential), its
# multiarch libraries, and qemu-user to run what it builds (no binfmt needed): tests, the sim
# and the build's own tools run through the emulator. The multiarch C library puts the ARM
# loader at its usual path, so qemu needs no -L (with -L naming the cross compiler's own
# libraries, a new thread hangs under Debian 12's qemu 7.2).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# pkg-config sees only this architecture's packages.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
