# What `cmake --install` puts where (GNUInstallDirs), and the Debian packages
# that `make deb` builds from the same rules with CPack:
#
#   programs      bench, bench-lab, the lab's scripts, man pages, bash completion (package bench)
#   runtime       mylib's shared library (libmylib0)
#   development   its header, the CMake package mylib::mylib, mylib.pc (libmylib-dev)
#
# The installed programs and library find the serial OpenBLAS through their
# run path, the folder they were linked against, as in the build tree.
include(CMakePackageConfigHelpers)

set(package_dir ${PROJECT_SOURCE_DIR}/packaging)

# A manual page of section 1, compressed as Debian keeps them.
function(install_manual_page page)
  get_filename_component(name ${page} NAME)
  install(CODE "execute_process(COMMAND gzip -9nc \"${page}\" OUTPUT_FILE \"${PROJECT_BINARY_DIR}/${name}.gz\")
                file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE
                     FILES \"${PROJECT_BINARY_DIR}/${name}.gz\")" COMPONENT programs)
endfunction()
set(mylib_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/mylib)

# The programs.
install(TARGETS bench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install_manual_page(${package_dir}/bench.1)
if(BENCH_LAB)
  install(TARGETS bench-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  # The scripts stay together in the lab's data folder (they import their
  # reader from beside them); commands on the PATH link to them.
  set(lab_scripts ${CMAKE_INSTALL_DATADIR}/bench-lab)
  install(PROGRAMS lab/plot_lab.py lab/compare_lab.py DESTINATION ${lab_scripts} COMPONENT programs)
  install(FILES lab/lab_results.py lab/output_file.py lab/roofline_chart.py DESTINATION ${lab_scripts} COMPONENT programs)
  file(RELATIVE_PATH scripts_from_bin /${CMAKE_INSTALL_BINDIR} /${lab_scripts})
  foreach(command plot compare)
    file(CREATE_LINK ${scripts_from_bin}/${command}_lab.py ${PROJECT_BINARY_DIR}/bench-lab-${command} SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/bench-lab-${command} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endforeach()
  install(FILES ${package_dir}/bench-lab.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME bench-lab COMPONENT programs)
  # bench-lab(1) from its own --help, by help2man, where the build can run it.
  find_program(HELP2MAN help2man)
  if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/bench-lab.1
      COMMAND ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
              "--name=bench's kernels against this core's ceilings, OpenBLAS and bit-identical schedules"
              --include=${package_dir}/bench-lab.h2m --output=${PROJECT_BINARY_DIR}/bench-lab.1 $<TARGET_FILE:bench-lab>
      DEPENDS bench-lab ${package_dir}/bench-lab.h2m VERBATIM)
    add_custom_target(bench-lab-man ALL DEPENDS ${PROJECT_BINARY_DIR}/bench-lab.1)
    install_manual_page(${PROJECT_BINARY_DIR}/bench-lab.1)
  endif()
endif()

# mylib: the runtime library, and what a project builds against.
install(TARGETS mylib_shared EXPORT mylibTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(FILES src/mylib.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT mylibTargets NAMESPACE mylib:: DESTINATION ${mylib_cmake_dir} COMPONENT development)
configure_package_config_file(${package_dir}/mylibConfig.cmake.in ${PROJECT_BINARY_DIR}/mylibConfig.cmake
                              INSTALL_DESTINATION ${mylib_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/mylibConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/mylibConfig.cmake ${PROJECT_BINARY_DIR}/mylibConfigVersion.cmake
        DESTINATION ${mylib_cmake_dir} COMPONENT development)
# mylib.pc, written at install time with the prefix installed into (a staged
# `cmake --install --prefix DIR` too): a prefix derived from where the file
# lies would hand the compiler -I/usr/lib/../include, which pkg-config no
# longer recognises as the system's and which breaks the C++ headers' include_next.
configure_file(${package_dir}/mylib.pc.in ${PROJECT_BINARY_DIR}/mylib.pc.in @ONLY)
install(CODE "
  file(READ \"${PROJECT_BINARY_DIR}/mylib.pc.in\" pc)
  string(REPLACE \"%INSTALL_PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE \"${PROJECT_BINARY_DIR}/mylib.pc\" \"\${pc}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"${PROJECT_BINARY_DIR}/mylib.pc\")" COMPONENT development)

include(cmake/DebianPackages.cmake)
