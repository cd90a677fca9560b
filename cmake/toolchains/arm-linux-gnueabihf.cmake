# Cross build for Linux on arm with Debian's cross compiler (crossbuild-essential), its
# multiarch libraries, and qemu-user to run what it builds (no binfmt needed): tests, the sim
# and the build's own tools run through the emulator. The multiarch C library puts the ARM
# loader at its usual path, so qemu needs no -L (with -L naming the cross compiler's own
# libraries, a new thread hangs under Debian 12's qemu 7.2).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
# pkg-config sees only this architecture's packages.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
# gcc notes that it passes some structures as gcc 7.1 began to: no code here is built by an
# older one.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
