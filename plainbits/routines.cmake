# The library's routines, one row each: its C function, the unit that holds
# it, and the BLAS names that libplainbits-blas answers with it. From this
# table the build takes the units of the C API, the shared objects' version
# scripts and their Debian symbols files, and the tests the names they hold
# the objects, the header and the docs to. A new routine is a row here and
# its unit (with its BLAS names' wrappers in blas/, where it has them).
# The whole BLAS's routines are in routines/, a table a level; the BLAS
# names that are no routine of the C API (xerbla_, lsame_, the data the
# CBLAS tests read) are rows of BLAS names alone.
#
#   plainbits_routine(C_FUNCTION UNIT [BLAS NAME ...])
#   plainbits_blas_names(NAME ...)
#   plainbits_face_units(UNIT ...)     units of blas/, the BLAS names' wrappers
#   plainbits_later_names(NAME ...)    BLAS names of the table that a later
#                                      reference release brought (the tests
#                                      allow them beyond an older reference's)
set(PLAINBITS_ROUTINES "")
set(PLAINBITS_API_UNITS "")
set(PLAINBITS_BLAS_NAMES "")
set(PLAINBITS_FACE_UNITS "")
set(PLAINBITS_LATER_NAMES "")
macro(plainbits_routine function unit)
  cmake_parse_arguments(routine "" "" "BLAS" ${ARGN})
  list(APPEND PLAINBITS_ROUTINES ${function})
  list(APPEND PLAINBITS_API_UNITS src/${unit})
  list(APPEND PLAINBITS_BLAS_NAMES ${routine_BLAS})
endmacro()
macro(plainbits_blas_names)
  list(APPEND PLAINBITS_BLAS_NAMES ${ARGN})
endmacro()
macro(plainbits_face_units)
  list(APPEND PLAINBITS_FACE_UNITS ${ARGN})
endmacro()
macro(plainbits_later_names)
  list(APPEND PLAINBITS_LATER_NAMES ${ARGN})
endmacro()

# Their BLAS names are in routines/level1.cmake, level2.cmake and level3.cmake.
plainbits_routine(plainbits_dgemm   api/gemm.cpp)
plainbits_routine(plainbits_dgemv   api/gemv.cpp)
plainbits_routine(plainbits_dsyrk   api/syrk.cpp)
plainbits_routine(plainbits_daxpy   api/vectors.cpp)
plainbits_routine(plainbits_ddot    api/vectors.cpp)
plainbits_routine(plainbits_dhorner api/horner.cpp)
# What the library says of itself and its threads.
plainbits_routine(plainbits_contract_version info.cpp)
plainbits_routine(plainbits_version          info.cpp)
plainbits_routine(plainbits_status_text      info.cpp)
plainbits_routine(plainbits_path_name        info.cpp)
plainbits_routine(plainbits_runnable_paths   info.cpp)
plainbits_routine(plainbits_set_threads      api/threads.cpp)
plainbits_routine(plainbits_threads          api/threads.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/routines/level1.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/routines/level2.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/routines/level3.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/routines/errors.cmake)
list(REMOVE_DUPLICATES PLAINBITS_API_UNITS)
list(REMOVE_DUPLICATES PLAINBITS_FACE_UNITS)

# A shared object's version script and Debian symbols file, for the names
# given: `node` names the version node (none: unversioned, as BLAS's names
# are).
function(plainbits_symbol_files library node out_map out_symbols)
  string(JOIN "; " listed ${ARGN})
  set(map "/* Generated from plainbits/routines.cmake: ${library}'s dynamic symbols, nothing else. */\n")
  if(node)
    string(APPEND map "${node} {\n  global:\n    ${listed};\n  local:\n    *;\n};\n")
  else()
    string(APPEND map "{\n  global:\n    ${listed};\n  local:\n    *;\n};\n")
  endif()
  file(WRITE ${out_map} "${map}")
  set(symbols "${library}.so.${PLAINBITS_SOVERSION} ${library}${PLAINBITS_SOVERSION} #MINVER#\n")
  if(node)
    string(APPEND symbols " ${node}@${node} 0.1\n")
  endif()
  foreach(name ${ARGN})
    if(node)
      string(APPEND symbols " ${name}@${node} 0.1\n")
    else()
      string(APPEND symbols " ${name}@Base 0.1\n")
    endif()
  endforeach()
  file(WRITE ${out_symbols} "${symbols}")
endfunction()
