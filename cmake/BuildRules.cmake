# Compile options that every target of the project carries.
#
# The kernels must evaluate each multiplication and addition as its own rounded
# double operation in source order. GCC contracts a*b+c into a fused multiply-add
# by default whenever the target has FMA, and clang does so inside one expression,
# so contraction is switched off explicitly. Fast-math is refused at compile time
# (see src/fp_rules.h).
add_library(build_rules INTERFACE)
target_compile_features(build_rules INTERFACE cxx_std_17)
target_compile_options(build_rules INTERFACE
  -ffp-contract=off
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(BENCH_NATIVE)
  target_compile_options(build_rules INTERFACE -O3 -march=native)
endif()

set(BENCH_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(BENCH_SANITIZE)
  target_compile_options(build_rules INTERFACE
    -fsanitize=${BENCH_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(build_rules INTERFACE -fsanitize=${BENCH_SANITIZE})
endif()

# Code measured as scalar loops (the kernels, the latency probes): the
# vectorizers stay off it, also across independent points where the order of
# each sum would survive.
add_library(scalar_code INTERFACE)
target_compile_options(scalar_code INTERFACE
  $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>
  $<$<CXX_COMPILER_ID:Clang>:-fno-vectorize -fno-slp-vectorize>)
