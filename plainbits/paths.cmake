# plainbits' paths, a row each: the one list that plainbits' build, its tests
# under qemu and the lab's ceiling probes read (each includes this file). A
# build takes the rows of its processor's architecture, widest first, down to
# the first that needs no check at run time: its baseline, which every
# processor of the architecture runs ("any" rows stand for every
# architecture, after the rows that name one).
#
#   name   what plainbits_path_name() says; plainbits.h names every row's
#   arch   the architecture, as CMAKE_SYSTEM_PROCESSOR names it (x86_64,
#          aarch64), or any
#   unit   the unit UNIT.cpp of plainbits/src/paths/ that defines
#          plainbits::UNIT_path, and of lab/probes/paths/ that defines
#          UNIT_probes; a build takes a unit once
#   flags  the unit's compiler flags, comma-separated; - for none
#   cpu    the feature that __builtin_cpu_supports must find before the path
#          runs; - for none (a baseline)
#   qemu   the CPU model of qemu whose widest path this is, for the tests
#          under qemu; - for none
#
# A new path is a row here and its unit in plainbits/src/paths/ (and, for the
# lab's ceilings, in lab/probes/paths/): the unit takes its name and its check
# at run time from the row, as PLAINBITS_PATH_NAME and PLAINBITS_PATH_RUNS_HERE.
# plainbits.h names the path to callers (plainbits/CMakeLists.txt checks it).
set(plainbits_path_rows
  # name    arch     unit      flags      cpu      qemu
  "avx512f  x86_64   avx512f   -mavx512f  avx512f  -"
  "avx      x86_64   avx       -mavx      avx      Haswell"
  "sse2     x86_64   baseline  -          -        Nehalem"
  "neon     aarch64  baseline  -          -        -"
  "generic  any      baseline  -          -        -")

# The rows read into the includer's scope: plainbits_path_arch (this build's
# architecture), plainbits_all_paths (every row's name), plainbits_paths (the
# names this build takes, widest first) and, for each name taken,
# plainbits_path_<name>_unit, _flags (a list), _cpu and _qemu (empty for -).
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" plainbits_path_arch)
if(plainbits_path_arch MATCHES "^(x86_64|amd64)$")
  set(plainbits_path_arch x86_64)
elseif(plainbits_path_arch MATCHES "^(aarch64|arm64)$")
  set(plainbits_path_arch aarch64)
endif()
set(plainbits_all_paths "")
set(plainbits_paths "")
set(plainbits_path_units "")
set(plainbits_path_baseline "")
foreach(row IN LISTS plainbits_path_rows)
  separate_arguments(row UNIX_COMMAND "${row}")
  list(LENGTH row columns)
  if(NOT columns EQUAL 6)
    message(FATAL_ERROR "plainbits/paths.cmake: the row \"${row}\" has ${columns} columns, not 6")
  endif()
  list(GET row 0 name)
  list(GET row 1 arch)
  if(name IN_LIST plainbits_all_paths)
    message(FATAL_ERROR "plainbits/paths.cmake: two rows name the path ${name}")
  endif()
  list(APPEND plainbits_all_paths ${name})
  if(plainbits_path_baseline OR NOT (arch STREQUAL plainbits_path_arch OR arch STREQUAL "any"))
    continue()
  endif()
  list(GET row 2 unit)
  if(unit IN_LIST plainbits_path_units)
    message(FATAL_ERROR "plainbits/paths.cmake: the unit ${unit} serves two paths of ${plainbits_path_arch}")
  endif()
  list(APPEND plainbits_path_units ${unit})
  list(APPEND plainbits_paths ${name})
  set(plainbits_path_${name}_unit ${unit})
  list(GET row 3 flags)
  list(GET row 4 cpu)
  list(GET row 5 qemu)
  foreach(column flags cpu qemu)
    if(${column} STREQUAL "-")
      set(${column} "")
    endif()
    string(REPLACE "," ";" plainbits_path_${name}_${column} "${${column}}")
  endforeach()
  if(NOT cpu)
    set(plainbits_path_baseline ${name})
  endif()
endforeach()
if(NOT plainbits_path_baseline)
  message(FATAL_ERROR "plainbits/paths.cmake: no row is a baseline for ${plainbits_path_arch}")
endif()

# Adds this build's units in DIRECTORY to TARGET, each built with its row's
# flags and told its name and its check at run time (PLAINBITS_PATH_NAME, a
# string, and PLAINBITS_PATH_RUNS_HERE, true where the path runs); and
# generates HEADER in the current binary folder, which includes INCLUDE,
# declares each unit's object `extern const TYPE UNIT<SUFFIX>` (in NAMESPACE
# where one is given) and defines BUILT_PATHS (their addresses, widest
# first), BUILT_PATH_COUNT and BUILT_PATH_NAMES (their names in one string,
# comma-separated). The target's PATH_NAMES are the names, its PATH_FLAGS
# each path's flags as the lab's context gives them.
function(add_path_units target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIRECTORY;TYPE;SUFFIX;NAMESPACE;INCLUDE;HEADER" "")
  get_target_property(sources ${target} SOURCES)
  set(declarations "")
  set(addresses "")
  set(path_flags "")
  set(qualifier "")
  if(arg_NAMESPACE)
    set(qualifier "${arg_NAMESPACE}::")
  endif()
  foreach(name IN LISTS plainbits_paths)
    set(unit ${plainbits_path_${name}_unit})
    set(source ${arg_DIRECTORY}/${unit}.cpp)
    if(NOT source IN_LIST sources)  # the baseline may be in the target's own list
      target_sources(${target} PRIVATE ${source})
    endif()
    set(runs_here true)
    if(plainbits_path_${name}_cpu)
      set(runs_here "__builtin_cpu_supports(\"${plainbits_path_${name}_cpu}\")!=0")
    endif()
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${plainbits_path_${name}_flags}"
      COMPILE_DEFINITIONS "PLAINBITS_PATH_NAME=\"${name}\";PLAINBITS_PATH_RUNS_HERE=${runs_here}")
    if(plainbits_path_${name}_flags)
      list(JOIN plainbits_path_${name}_flags " " flags)
      string(APPEND path_flags " (${name}: ${flags})")
    endif()
    string(APPEND declarations "extern const ${arg_TYPE} ${unit}${arg_SUFFIX};\n")
    list(APPEND addresses "&${qualifier}${unit}${arg_SUFFIX}")
  endforeach()
  if(arg_NAMESPACE)
    set(declarations "namespace ${arg_NAMESPACE} {\n${declarations}}  // namespace ${arg_NAMESPACE}\n")
  endif()
  list(JOIN addresses ", " addresses)
  list(LENGTH plainbits_paths count)
  list(JOIN plainbits_paths "," names)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${arg_HEADER} CONTENT
"// Generated by CMake from plainbits/paths.cmake: the paths of this build, widest first.
#pragma once
#include \"${arg_INCLUDE}\"

${declarations}
#define BUILT_PATHS ${addresses}
#define BUILT_PATH_COUNT ${count}
#define BUILT_PATH_NAMES \"${names}\"
")
  set_target_properties(${target} PROPERTIES PATH_NAMES "${plainbits_paths}" PATH_FLAGS "${path_flags}")
endfunction()
