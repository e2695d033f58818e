# Locates the single-threaded OpenBLAS and provides the target OpenBLAS::serial.
#
# Debian's default libopenblas-dev is the pthreads build, which starts a worker
# thread per core as soon as it is loaded. The serial build (libopenblas-serial-dev)
# lives in a folder of its own with its own CMake package; it is searched there
# only, unless OpenBLAS_DIR names another one.
find_package(OpenBLAS CONFIG REQUIRED
  PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial/cmake"
  NO_DEFAULT_PATH)

if(NOT OpenBLAS_LIBRARIES MATCHES "serial")
  message(WARNING "OpenBLAS at ${OpenBLAS_LIBRARIES} does not look like the serial "
                  "build; a threaded OpenBLAS starts worker threads at load time.")
endif()
message(STATUS "OpenBLAS ${OpenBLAS_VERSION} (serial): ${OpenBLAS_LIBRARIES}")

add_library(OpenBLAS::serial INTERFACE IMPORTED)
target_include_directories(OpenBLAS::serial INTERFACE ${OpenBLAS_INCLUDE_DIRS})
target_link_libraries(OpenBLAS::serial INTERFACE ${OpenBLAS_LIBRARIES})
