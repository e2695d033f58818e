# Compile options that every target of the project carries.
#
# The kernels must evaluate each multiplication and addition as its own rounded
# double operation in source order. GCC contracts a*b+c into a fused multiply-add
# by default whenever the target has FMA, and clang does so inside one expression,
# so contraction is switched off explicitly. Fast-math is refused at compile time
# (see measured_code/fp_rules.h).
add_library(build_rules INTERFACE)
target_compile_features(build_rules INTERFACE cxx_std_17)
target_compile_options(build_rules INTERFACE
  -ffp-contract=off
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
# The folders of the sources and of the build are left out of what the
# binaries keep (an assertion's "src/mylib.cpp:28", debug information), so
# that two builds of one commit in two folders are the same bytes.
target_compile_options(build_rules INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
if(BENCH_NATIVE)
  target_compile_options(build_rules INTERFACE -O3 -march=native)
endif()

# Debian's hardening where it leaves the measured code as it is. Linking:
# every symbol bound at start and the relocated data read-only after it
# (-z now, -z relro), which changes no instruction. Compiling: the libc calls
# of the code that does not measure (the lab's command line, results files,
# analysis and report) checked against their buffers' sizes; the kernels,
# schedules and probes keep their flags. _FORTIFY_SOURCE needs an optimized
# build, and the sanitizers check those calls their own way.
target_link_options(build_rules INTERFACE -Wl,-z,relro -Wl,-z,now)

set(BENCH_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(BENCH_SANITIZE)
  target_compile_options(build_rules INTERFACE
    -fsanitize=${BENCH_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(build_rules INTERFACE -fsanitize=${BENCH_SANITIZE})
endif()
add_library(fortified_code INTERFACE)
if(NOT BENCH_SANITIZE)
  target_compile_options(fortified_code INTERFACE $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
endif()

# Every timed loop starts on a 64-byte boundary. Where the linker happens to
# put a function decides whether a 25-byte inner loop lies inside one
# instruction-fetch block or straddles two, and that alone moved block A's time
# by 12-17% on the AMD EPYC guest (AVX-512, 32 KiB L1d) of docs/results/amd-epyc-kvm. With
# loop heads aligned the figures belong to the kernels, not to the link order. The padding lies before each loop head: no
# instruction is added inside an inner loop, only a few no-ops on entering it
# (once per row or column in B, C and D), negligible beside the loop itself.
# Both compilers align loops only when optimizing, and g++'s sanitizer checks
# split a loop into several, so the placement test holds the optimized,
# uninstrumented builds to it: those that give figures.
add_library(timed_loop_placement INTERFACE)
target_compile_options(timed_loop_placement INTERFACE -falign-loops=64)

# Code measured as scalar loops (the kernels, the latency probes): the loop as
# written. The vectorizers stay off it, also across independent points where
# the order of each sum would survive, and so does unrolling: clang unrolls an
# inner loop by four at -O2, which keeps the order but is not the loop being
# measured and no longer fits one fetch block.
add_library(scalar_code INTERFACE)
target_link_libraries(scalar_code INTERFACE timed_loop_placement)
target_compile_options(scalar_code INTERFACE
  -fno-unroll-loops
  $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>
  $<$<CXX_COMPILER_ID:Clang>:-fno-vectorize -fno-slp-vectorize>)

# The flags CMake's configuration gives every unit (CMAKE_CXX_FLAGS and the
# build type's), as a list in `out`: what the lab's context names as the
# measured code's flags and what the placement-effect target compiles the
# kernels with.
function(configured_cxx_flags out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()
