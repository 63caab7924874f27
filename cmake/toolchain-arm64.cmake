# Builds for arm64 on an amd64 Debian system with Debian's cross compilers and the arm64
# libraries installed through multiarch (the "arm64" set of tools/packages.list). Qt's moc and
# rcc are this machine's own; what the build made for arm64 runs under qemu-user, with the arm64
# libraries of this system.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# The plain pkg-config looks for this machine's libraries and finds no arm64 xkbcommon.
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
