# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS): a
# package whose postinst and postrm only call ldconfig, as CPack writes them
# for a shared library, is made again without them; its ldconfig trigger
# (packaging/triggers) does that work, as Debian's way is. A script of the
# package's own, which calls no ldconfig, stays.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig-scripts)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(removed FALSE)
  foreach(script postinst postrm)
    set(path ${tree}/DEBIAN/${script})
    if(EXISTS ${path})
      file(STRINGS ${path} lines REGEX "[^ \t]")
      list(FILTER lines INCLUDE REGEX "ldconfig")
      if(NOT lines)  # the package's own (the BLAS's alternatives): kept
        continue()
      endif()
      file(STRINGS ${path} lines REGEX "[^ \t]")
      list(FILTER lines EXCLUDE REGEX "^[ \t]*(#|set -e$|if \\[ .* \\]; then$|fi$|exit 0$)")
      list(FILTER lines EXCLUDE REGEX "ldconfig")
      if(lines)
        message(FATAL_ERROR "${package}: its ${script} does more than call ldconfig: ${lines}")
      endif()
      file(REMOVE ${path})
      set(removed TRUE)
    endif()
  endforeach()
  if(removed)
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
