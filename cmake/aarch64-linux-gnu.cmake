# Cross build for 64-bit Arm Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu) against the arm64 packages of the multiarch archive
# (libgtest-dev:arm64, libbenchmark-dev:arm64, libopenblas-serial-dev:arm64).
# Tests run through qemu-aarch64's user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 libraries live beside the host's, in the multiarch folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The dynamic loader and the C++ runtime of the cross toolchain.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
