# The Debian packages of the install rules (`make deb`), one per component,
# for the Debian release they are built on: dpkg-shlibdeps computes each
# package's dependencies from its binaries, so a package built on Debian 12
# depends on Debian 12's libraries.
#
#   bench          the programs (component programs)
#   libmylib0      mylib's shared library (runtime)
#   libmylib-dev   its header, CMake package and pkg-config file (development)
#   libplainbits0      plainbits' shared library (plainbits_runtime)
#   libplainbits-blas3     plainbits' libblas.so.3, an alternative of the system's BLAS (plainbits_blas_runtime)
#   libplainbits-blas-dev  its libblas.so, cblas.h and blas.pc, alternatives too (plainbits_blas_development)
#   libplainbits-dev   its headers, CMake package and pkg-config file (plainbits_development)
#   plainbits-tools    the plainbits command (plainbits_tools)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bench)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the bench project")
set(CPACK_PACKAGE_CONTACT "bench maintainers <bench-maintainers@example.org>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Installed with DESTDIR under the prefix /usr, so that mylib.pc, written at
# install time, names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(plainbits_components plainbits_runtime plainbits_blas_runtime plainbits_blas_development plainbits_development
    plainbits_tools)
set(CPACK_COMPONENTS_ALL programs runtime development ${plainbits_components})

# The release built on, in each version: 0.1-1+deb12.
file(STRINGS /etc/debian_version debian_version LIMIT_COUNT 1)
string(REGEX MATCH "^[0-9]+" debian_major "${debian_version}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
if(debian_major)
  set(CPACK_DEBIAN_PACKAGE_RELEASE "1+deb${debian_major}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(package_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

# Each package's description is its own, synopsis first: CPack puts the
# project's summary before it unless the summary is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME bench)
# The serial OpenBLAS by name: the libraries' own dependency (libopenblas0)
# is met by any build, and apt's first choice is the threaded one.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS libopenblas0-serial)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION science)
# The lab's scripts: Python for the comparison table; matplotlib for the
# charts, SciPy and Google Benchmark's tools for the U test. Only Python is
# recommended: matplotlib depends on SciPy through fonttools on Debian 13, and
# SciPy recommends a C++ compiler, which apt would then install with bench.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "python3")
# The suggested are the charts' set of the build's own list of packages.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/debian-packages chart_packages REGEX "^charts ")
string(REGEX REPLACE "^charts +" "" chart_packages "${chart_packages}")
string(REGEX REPLACE " +" ", " chart_packages "${chart_packages}")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS "${chart_packages}")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "benchmark of dense double-precision kernels on one core
bench times fixed-order dot products, matrix products, Horner's scheme, a
norm and a Kahan sum on one core and prints a report whose values are known
in advance. bench-lab explains its figures against this core's ceilings,
OpenBLAS and bit-identical schedules.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libmylib${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS libopenblas0-serial)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # for libmylib0; its ldconfig by trigger
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# CPack also writes a postinst and a postrm that call ldconfig, which the
# trigger does already: they are taken out of the package once it is made.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/without-ldconfig-scripts.cmake)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "reference dot products and norm of the bench project
Length-checked plain and BLAS-backed dot products and a Euclidean norm, each
loop in a fixed order of rounded double operations; the BLAS is the serial
OpenBLAS.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmylib-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libmylib${PROJECT_VERSION_MAJOR} (= ${package_version})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "reference dot products and norm of bench (development files)
The header of mylib, its CMake package (find_package(mylib), target
mylib::mylib) and its pkg-config file (mylib.pc).")

set(CPACK_DEBIAN_PLAINBITS_RUNTIME_PACKAGE_NAME libplainbits${PLAINBITS_SOVERSION})
set(CPACK_DEBIAN_PLAINBITS_RUNTIME_PACKAGE_SECTION libs)
# Its symbols file, made by the build from the C API's list, and the ldconfig trigger.
set(CPACK_DEBIAN_PLAINBITS_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers ${PLAINBITS_SYMBOLS_FILE})
set(CPACK_DEBIAN_PLAINBITS_RUNTIME_DESCRIPTION "plain-loop bits of dense double kernels on every processor
plainbits computes matrix products, matrix-vector products, dot products
and Horner's scheme with the bits of the plain loop: every sum in index
order, every product rounded before it is added, no fused multiply-add.
The result is the same on AVX-512, AVX, SSE2 and NEON, chosen at run time,
at the speed of a BLAS. Its C API takes CBLAS's layouts and transposes.")

# plainbits' BLAS, libblas.so.3 in a folder of its own, which the package
# registers as an alternative of the system's libblas.so.3 (Debian's BLAS
# packages' way: libopenblas0-pthread, libblis4-pthread, libatlas3-base).
# Its name is the project's and the ABI's: the library of plainbits' BLAS,
# of libblas.so.3's ABI, as libatlas3-base is ATLAS's of libatlas.so.3;
# libblas3 is the reference's. It replaces no file of another package, and
# its priority is below the reference's 10 (OpenBLAS has 100 and 90, BLIS
# 75): installing it never changes the BLAS a system's programs load; the
# user chooses it (update-alternatives --set, README.Debian).
set(PLAINBITS_BLAS_PRIORITY 5)
set(blas_package libplainbits-blas3)
set(blas_development_package libplainbits-blas-dev)
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_PACKAGE_NAME ${blas_package})
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_PACKAGE_PROVIDES libblas.so.3)
# It needs libplainbits.so.0, of the package made beside it: dpkg-shlibdeps
# finds it in the build tree, and the dependency on its package is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/plainbits)
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_PACKAGE_DEPENDS "libplainbits${PLAINBITS_SOVERSION} (= ${package_version})")
# The maintainer scripts that add and remove the alternatives, for this
# build's folders; no ldconfig trigger, since the library is in no folder
# of the dynamic linker's own, and no symbols file: nothing links against it
# by its folder.
set(blas_libdir ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(blas_scripts "")
foreach(package ${blas_package} ${blas_development_package})
  foreach(script postinst prerm)
    set(LIBDIR ${blas_libdir})
    set(INCLUDEDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${PLAINBITS_CBLAS_HEADER_DIR})
    set(TRIPLET ${CMAKE_LIBRARY_ARCHITECTURE})
    set(PRIORITY ${PLAINBITS_BLAS_PRIORITY})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/blas/${package}.${script}.in
                   ${PROJECT_BINARY_DIR}/packaging/scripts/${package}/${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)
    list(APPEND blas_scripts_${package} ${PROJECT_BINARY_DIR}/packaging/scripts/${package}/${script})
  endforeach()
endforeach()
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_PACKAGE_CONTROL_EXTRA ${blas_scripts_${blas_package}})
# What it is, how to choose it and go back, what it covers: the package's
# README.Debian, in the packages only, as the changelog.
configure_file(${PROJECT_SOURCE_DIR}/packaging/blas/README.Debian.in ${PROJECT_BINARY_DIR}/packaging/README.Debian
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.Debian DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${blas_package}
        COMPONENT plainbits_blas_runtime EXCLUDE_FROM_ALL)
set(CPACK_DEBIAN_PLAINBITS_BLAS_RUNTIME_DESCRIPTION "plain-loop bits behind every BLAS name, as the system's libblas.so.3
libplainbits-blas3 is the whole BLAS (libblas.so.3: the Fortran and the
CBLAS names, single, double, complex and double complex) with the bits of
plainbits, the same on every processor and for any thread count. It is an
alternative of the system's libblas.so.3 (priority ${PLAINBITS_BLAS_PRIORITY}, below the
reference's): chosen with update-alternatives, numpy, R, Octave and any
program linked to -lblas run on it, without a change; LAPACK's own
arithmetic stays LAPACK's.")

set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_PACKAGE_NAME ${blas_development_package})
set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_PACKAGE_PROVIDES libblas.so)
set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_PACKAGE_DEPENDS "${blas_package} (= ${package_version})")
set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_PACKAGE_CONTROL_EXTRA ${blas_scripts_${blas_development_package}})
set(CPACK_DEBIAN_PLAINBITS_BLAS_DEVELOPMENT_DESCRIPTION "plain-loop bits behind every BLAS name (development files)
The link libblas.so, the C header cblas.h of the CBLAS names and the
pkg-config file blas.pc of plainbits' BLAS, alternatives of the system's
(libblas.so-, cblas.h- and blas.pc-<triplet>), at the priority of
libplainbits-blas3.")

set(CPACK_DEBIAN_PLAINBITS_TOOLS_PACKAGE_NAME plainbits-tools)
set(CPACK_DEBIAN_PLAINBITS_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PLAINBITS_TOOLS_PACKAGE_DEPENDS "libplainbits${PLAINBITS_SOVERSION} (= ${package_version})")
set(CPACK_DEBIAN_PLAINBITS_TOOLS_PACKAGE_SUGGESTS ${blas_package})
set(CPACK_DEBIAN_PLAINBITS_TOOLS_DESCRIPTION "says which plainbits runs, and whether libblas.so.3 is plainbits'
The plainbits command prints the library's version and contract, the path
(instruction set) that runs and the others this processor runs, the thread
count and where it comes from, and what libblas.so.3 resolves to for a
program: its file, and whether it is plainbits' BLAS.")

set(CPACK_DEBIAN_PLAINBITS_DEVELOPMENT_PACKAGE_NAME libplainbits-dev)
set(CPACK_DEBIAN_PLAINBITS_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PLAINBITS_DEVELOPMENT_PACKAGE_DEPENDS
    "libplainbits${PLAINBITS_SOVERSION} (= ${package_version})")
set(CPACK_DEBIAN_PLAINBITS_DEVELOPMENT_DESCRIPTION "plain-loop bits of dense double kernels (development files)
The headers of plainbits (plainbits/plainbits.h, its C API, and
plainbits/plainbits.hpp, a thin C++ layer over it), its CMake package
(find_package(plainbits), target plainbits::plainbits) and its pkg-config
file (plainbits.pc).")

# Every package's copyright and changelog, in its documentation folder. The
# changelog and lintian's overrides are Debian's alone: EXCLUDE_FROM_ALL keeps
# them out of a plain `cmake --install`, and CPack, which installs component
# by component, puts them into the packages.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(component programs runtime development ${plainbits_components})
  string(TOUPPER ${component} upper)
  set(name ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(doc ${PROJECT_BINARY_DIR}/packaging/${name})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog.Debian @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name}
          COMPONENT ${component})
  if(component STREQUAL "programs" OR component STREQUAL "runtime")
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides.${component} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            RENAME ${name} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
  install(CODE "execute_process(COMMAND gzip -9nc \"${doc}/changelog.Debian\" OUTPUT_FILE \"${doc}/changelog.Debian.gz\")
                file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/${name}\"
                     TYPE FILE FILES \"${doc}/changelog.Debian.gz\")" COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
