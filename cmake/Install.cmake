# What `cmake --install` puts where (GNUInstallDirs), and the Debian packages
# that `make deb` builds from the same rules with CPack:
#
#   programs      bench, bench-lab, the lab's scripts, man pages, bash completion (package bench)
#   runtime       mylib's shared library (libmylib0)
#   development   its header, the CMake package mylib::mylib, mylib.pc (libmylib-dev)
#   plainbits_runtime      plainbits' shared library (libplainbits0)
#   plainbits_blas_runtime plainbits' libblas.so.3, the system's BLAS by alternatives (libplainbits-blas3)
#   plainbits_blas_development  its link, cblas.h and blas.pc, by alternatives (libplainbits-blas-dev)
#   plainbits_development  its headers, the CMake package plainbits::plainbits,
#                          plainbits.pc, the library's link (libplainbits-dev)
#   plainbits_tools        the plainbits command, which says what runs (plainbits-tools)
#
# The installed programs and library find the serial OpenBLAS through their
# run path, the folder they were linked against, as in the build tree.
include(CMakePackageConfigHelpers)

set(package_dir ${PROJECT_SOURCE_DIR}/packaging)

# A manual page of section 1, compressed as Debian keeps them, into the
# programs' package, or the component named.
function(install_manual_page page)
  set(component programs)
  if(ARGC GREATER 1)
    set(component ${ARGV1})
  endif()
  get_filename_component(name ${page} NAME)
  install(CODE "execute_process(COMMAND gzip -9nc \"${page}\" OUTPUT_FILE \"${PROJECT_BINARY_DIR}/${name}.gz\")
                file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE
                     FILES \"${PROJECT_BINARY_DIR}/${name}.gz\")" COMPONENT ${component})
endfunction()
set(mylib_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/mylib)

# A library's CMake package (NAMEConfig.cmake from packaging/, its version
# file) and NAME.pc, into `component`. The .pc is written at install time
# with the prefix installed into (a staged `cmake --install --prefix DIR`
# too): a prefix derived from where the file lies would hand the compiler
# -I/usr/lib/../include, which pkg-config no longer recognises as the
# system's and which breaks the C++ headers' include_next.
function(install_package_files name version component)
  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  configure_package_config_file(${package_dir}/${name}Config.cmake.in ${PROJECT_BINARY_DIR}/${name}Config.cmake
                                INSTALL_DESTINATION ${cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/${name}ConfigVersion.cmake VERSION ${version}
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/${name}Config.cmake ${PROJECT_BINARY_DIR}/${name}ConfigVersion.cmake
          DESTINATION ${cmake_dir} COMPONENT ${component})
  configure_file(${package_dir}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc.in @ONLY)
  install(CODE "
    file(READ \"${PROJECT_BINARY_DIR}/${name}.pc.in\" pc)
    string(REPLACE \"%INSTALL_PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
    file(WRITE \"${PROJECT_BINARY_DIR}/${name}.pc\" \"\${pc}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
         FILES \"${PROJECT_BINARY_DIR}/${name}.pc\")" COMPONENT ${component})
endfunction()

# The programs.
install(TARGETS bench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install_manual_page(${package_dir}/bench.1)
if(BENCH_LAB)
  install(TARGETS bench-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  # The scripts and the package they run stay together in the lab's data
  # folder, a private module folder: Python finds the package beside a
  # script, through the links on the PATH too. The package's tools stay in
  # the source tree.
  set(lab_scripts ${CMAKE_INSTALL_DATADIR}/bench-lab)
  install(PROGRAMS lab/plot_lab.py lab/compare_lab.py DESTINATION ${lab_scripts} COMPONENT programs)
  install(DIRECTORY lab/benchlab DESTINATION ${lab_scripts} COMPONENT programs
          FILES_MATCHING PATTERN "*.py" PATTERN "*.json"
          PATTERN "__pycache__" EXCLUDE PATTERN "contention.py" EXCLUDE PATTERN "fraction_spread.py" EXCLUDE)
  file(RELATIVE_PATH scripts_from_bin /${CMAKE_INSTALL_BINDIR} /${lab_scripts})
  foreach(command plot compare)
    file(CREATE_LINK ${scripts_from_bin}/${command}_lab.py ${PROJECT_BINARY_DIR}/bench-lab-${command} SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/bench-lab-${command} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endforeach()
  install(FILES ${package_dir}/bench-lab.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME bench-lab COMPONENT programs)
  # A page of section 1 for each command, from its own --help by help2man,
  # where the build can run it: run under the name it is installed as, so
  # that its usage lines name it. bench-lab's page gives Google Benchmark's
  # flags in words (bench-lab.h2m), not in the library's usage form.
  find_program(HELP2MAN help2man)
  if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
    set(as_installed ${PROJECT_BINARY_DIR}/as-installed)
    file(WRITE ${as_installed}/bench-lab
         "#!/bin/sh\n\"${PROJECT_BINARY_DIR}/bench-lab\" \"$@\" | sed '/^Google Benchmark.s flags/,$d'\n")
    # The scripts run by the build's Python, through a link of the installed
    # name, which their usage lines give. (An older build folder holds a link
    # to the script where the wrapper goes: removed first, never written
    # through into the source.)
    file(MAKE_DIRECTORY ${as_installed}/scripts)
    foreach(command plot compare)
      file(REMOVE ${as_installed}/bench-lab-${command})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/lab/${command}_lab.py ${as_installed}/scripts/bench-lab-${command}
           SYMBOLIC)
      file(WRITE ${as_installed}/bench-lab-${command}
           "#!/bin/sh\nexec \"${LAB_PYTHON}\" \"${as_installed}/scripts/bench-lab-${command}\" \"$@\"\n")
    endforeach()
    file(CHMOD ${as_installed}/bench-lab ${as_installed}/bench-lab-plot ${as_installed}/bench-lab-compare
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(summary_bench-lab "bench's kernels against this core's ceilings, OpenBLAS and bit-identical schedules")
    set(summary_bench-lab-plot "the run chart and the roofline of a bench-lab results file")
    set(summary_bench-lab-compare "two bench-lab results files side by side")
    set(commands bench-lab)
    if(EXISTS ${LAB_PYTHON})  # the scripts' --help needs a Python to run them
      list(APPEND commands bench-lab-plot bench-lab-compare)
    else()
      message(STATUS "No ${LAB_PYTHON}: the scripts' manual pages are not made")
    endif()
    set(pages "")
    foreach(command ${commands})
      set(source bench-lab)  # what the page is made from: the program, or the script
      if(NOT command STREQUAL "bench-lab")
        string(REPLACE "bench-lab-" "" script ${command})
        set(source ${PROJECT_SOURCE_DIR}/lab/${script}_lab.py)
      endif()
      # Its EXIT STATUS section from the one list of exit statuses.
      set(statuses ${PROJECT_SOURCE_DIR}/lab/benchlab/exit_statuses.json)
      set(status_section ${PROJECT_BINARY_DIR}/${command}-exit-status.h2m)
      add_custom_command(OUTPUT ${status_section}
        COMMAND ${PROJECT_BINARY_DIR}/lab-python -B -m benchlab.exit_status manual ${command} ${status_section}
        DEPENDS ${statuses} ${PROJECT_SOURCE_DIR}/lab/benchlab/exit_status.py VERBATIM)
      add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${command}.1
        COMMAND ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION} --name=${summary_${command}}
                --include=${package_dir}/${command}.h2m --include=${status_section}
                --output=${PROJECT_BINARY_DIR}/${command}.1 ${as_installed}/${command}
        DEPENDS ${source} ${package_dir}/${command}.h2m ${status_section} VERBATIM)
      list(APPEND pages ${PROJECT_BINARY_DIR}/${command}.1)
      install_manual_page(${PROJECT_BINARY_DIR}/${command}.1)
    endforeach()
    add_custom_target(manual-pages ALL DEPENDS ${pages})
  endif()
endif()

# mylib: the runtime library, and what a project builds against.
install(TARGETS mylib_shared EXPORT mylibTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT mylibTargets NAMESPACE mylib:: DESTINATION ${mylib_cmake_dir} COMPONENT development)
install_package_files(mylib ${PROJECT_VERSION} development)

# plainbits' version and its packages' symbols files, from its targets.
get_target_property(PLAINBITS_VERSION plainbits VERSION)
get_target_property(PLAINBITS_SOVERSION plainbits SOVERSION)
get_target_property(PLAINBITS_SYMBOLS_FILE plainbits DEBIAN_SYMBOLS_FILE)

# plainbits: its runtime library, and what a project builds against, a
# CMake package (plainbits::plainbits) and plainbits.pc.
install(TARGETS plainbits EXPORT plainbitsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT plainbits_runtime NAMELINK_COMPONENT plainbits_development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT plainbits_development)
# The BLAS, libblas.so.3 in a folder of its own (the Debian way of a BLAS
# that the alternatives make the system's), and its link for a build's
# -lblas there (libplainbits-blas-dev); its cblas.h and blas.pc beside them,
# which the alternatives make the system's too.
set(PLAINBITS_BLAS_LIBDIR ${CMAKE_INSTALL_LIBDIR}/plainbits)
install(TARGETS plainbits-blas
        LIBRARY DESTINATION ${PLAINBITS_BLAS_LIBDIR} COMPONENT plainbits_blas_runtime
        NAMELINK_COMPONENT plainbits_blas_development)
get_target_property(plainbits_cblas_header plainbits-blas CBLAS_HEADER)
set(PLAINBITS_CBLAS_HEADER_DIR ${CMAKE_INSTALL_INCLUDEDIR}/${CMAKE_LIBRARY_ARCHITECTURE})
install(FILES ${plainbits_cblas_header} DESTINATION ${PLAINBITS_CBLAS_HEADER_DIR} RENAME cblas-plainbits.h
        COMPONENT plainbits_blas_development)
configure_file(${package_dir}/blas-plainbits.pc.in ${PROJECT_BINARY_DIR}/blas-plainbits.pc.in @ONLY)
install(CODE "
  file(READ \"${PROJECT_BINARY_DIR}/blas-plainbits.pc.in\" pc)
  string(REPLACE \"%INSTALL_PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${PROJECT_BINARY_DIR}/blas-plainbits.pc\" \"\${pc}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${PLAINBITS_BLAS_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"${PROJECT_BINARY_DIR}/blas-plainbits.pc\")" COMPONENT plainbits_blas_development)

# The plainbits command, and its page.
install(TARGETS plainbits-command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT plainbits_tools)
install_manual_page(${package_dir}/plainbits.1 plainbits_tools)
install(EXPORT plainbitsTargets NAMESPACE plainbits:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/plainbits
        COMPONENT plainbits_development)
install_package_files(plainbits ${PLAINBITS_VERSION} plainbits_development)

include(cmake/DebianPackages.cmake)
