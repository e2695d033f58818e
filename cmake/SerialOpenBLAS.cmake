# Locates the single-threaded OpenBLAS and provides the target OpenBLAS::serial.
#
# Debian's default libopenblas-dev is the pthreads build, which starts a worker
# thread per core as soon as it is loaded. The serial build
# (libopenblas-serial-dev) lives in folders of its own, and only those are
# searched: the threaded library is never a fallback. Its CMake package file is
# not trusted, since Debian 13's derives its root from where it lies and names
# folders that do not exist; the library and cblas.h are looked up directly.
#
# Another OpenBLAS is named with -DOpenBLAS_DIR=<folder of OpenBLASConfig.cmake>,
# or with -DOPENBLAS_SERIAL_LIBRARY=<library> -DOPENBLAS_SERIAL_INCLUDE_DIR=<folder of cblas.h>.
if(OpenBLAS_DIR)
  find_package(OpenBLAS CONFIG REQUIRED PATHS "${OpenBLAS_DIR}" NO_DEFAULT_PATH)
  set(OPENBLAS_SERIAL_LIBRARY "${OpenBLAS_LIBRARIES}" CACHE FILEPATH "The serial OpenBLAS library")
  set(OPENBLAS_SERIAL_INCLUDE_DIR "${OpenBLAS_INCLUDE_DIRS}" CACHE PATH "The folder of the serial OpenBLAS's cblas.h")
  set(openblas_named_by "${OpenBLAS_DIR}")
else()
  find_library(OPENBLAS_SERIAL_LIBRARY NAMES openblas
    PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial" NO_DEFAULT_PATH)
  find_path(OPENBLAS_SERIAL_INCLUDE_DIR cblas.h
    PATHS "/usr/include/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial" NO_DEFAULT_PATH)
  set(openblas_named_by "the serial folders of ${CMAKE_LIBRARY_ARCHITECTURE}")
endif()

if(NOT EXISTS "${OPENBLAS_SERIAL_LIBRARY}" OR NOT EXISTS "${OPENBLAS_SERIAL_INCLUDE_DIR}/cblas.h")
  message(FATAL_ERROR
    "No serial OpenBLAS in ${openblas_named_by}: library '${OPENBLAS_SERIAL_LIBRARY}', "
    "cblas.h in '${OPENBLAS_SERIAL_INCLUDE_DIR}'. On Debian install libopenblas-serial-dev; "
    "elsewhere name one with -DOPENBLAS_SERIAL_LIBRARY=... -DOPENBLAS_SERIAL_INCLUDE_DIR=...")
endif()
if(NOT OPENBLAS_SERIAL_LIBRARY MATCHES "serial")
  message(WARNING "OpenBLAS at ${OPENBLAS_SERIAL_LIBRARY} does not look like the serial "
                  "build; a threaded OpenBLAS starts worker threads at load time.")
endif()

# The version as the library's own header states it: " OpenBLAS 0.3.21 ".
set(OPENBLAS_SERIAL_VERSION "(version unknown)")
if(EXISTS "${OPENBLAS_SERIAL_INCLUDE_DIR}/openblas_config.h")
  file(STRINGS "${OPENBLAS_SERIAL_INCLUDE_DIR}/openblas_config.h" openblas_version_line
       REGEX "#define OPENBLAS_VERSION ")
  string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" OPENBLAS_SERIAL_VERSION "${openblas_version_line}")
endif()
message(STATUS "OpenBLAS ${OPENBLAS_SERIAL_VERSION} (serial): ${OPENBLAS_SERIAL_LIBRARY}, "
               "cblas.h in ${OPENBLAS_SERIAL_INCLUDE_DIR}")

add_library(OpenBLAS::serial INTERFACE IMPORTED)
target_include_directories(OpenBLAS::serial INTERFACE "${OPENBLAS_SERIAL_INCLUDE_DIR}")
target_link_libraries(OpenBLAS::serial INTERFACE "${OPENBLAS_SERIAL_LIBRARY}")
