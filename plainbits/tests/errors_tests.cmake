# The tests of the error handlers and of the names that are no routine.

# The gate: plainbits' libblas.so.3 exports the reference's dynamic symbols,
# name for name and kind for kind, with those of its later releases, and
# nothing else (skipped without it).
add_test(NAME plainbits_blas_symbols COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/blas_symbols_test.sh ${TARGET_NM}
                                             $<TARGET_FILE:plainbits-blas> ${PLAINBITS_REFERENCE_BLAS}
                                             "$<JOIN:$<TARGET_PROPERTY:plainbits,LATER_NAMES>, >")
set_tests_properties(plainbits_blas_symbols PROPERTIES LABELS unit SKIP_RETURN_CODE 77)

# A refused argument reaches the program's own handler, or is printed, and
# the call returns: xerbla_test.c built for each handler a program may have
# (its own xerbla_, its own cblas_xerbla, xerbla_ in a library of its own,
# xerbla_ in a module it loads with RTLD_LOCAL that makes the calls, none,
# none with the reference LAPACK's xerbla_ (which stops) before the BLAS),
# built against the reference BLAS and run with plainbits as libblas.so.3.
# The programs export their handlers (-rdynamic), as one built against the
# reference CBLAS does.
if(NOT CMAKE_CROSSCOMPILING AND EXISTS ${PLAINBITS_REFERENCE_BLAS})
  set(reference_lapack_folder /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/lapack)
  add_library(plainbits_test_xerbla SHARED xerbla_library.c)
  target_compile_options(plainbits_test_xerbla PRIVATE -ffp-contract=off)
  add_library(plainbits_test_xerbla_module MODULE xerbla_module.c)
  target_compile_options(plainbits_test_xerbla_module PRIVATE -ffp-contract=off -fno-optimize-sibling-calls)
  target_link_libraries(plainbits_test_xerbla_module PRIVATE ${PLAINBITS_REFERENCE_BLAS})
  set(handlers own_xerbla own_cblas_xerbla library_xerbla module_xerbla no_handler)
  if(EXISTS ${reference_lapack_folder}/liblapack.so.3)
    list(APPEND handlers lapack_first)
  endif()
  foreach(handler ${handlers})
    set(program plainbits_xerbla_${handler})
    add_executable(${program} xerbla_test.c)
    target_compile_options(${program} PRIVATE -ffp-contract=off)
    set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
    string(TOUPPER ${handler} definition)
    target_compile_definitions(${program} PRIVATE ${definition})
    target_link_libraries(${program} PRIVATE dl)
    set(folders "")
    if(handler STREQUAL module_xerbla)  # the program itself links no BLAS, as Python does not
      target_compile_definitions(${program} PRIVATE MODULE_PATH="$<TARGET_FILE:plainbits_test_xerbla_module>")
      add_dependencies(${program} plainbits_test_xerbla_module)
    elseif(handler STREQUAL library_xerbla)  # the program calls nothing else of it
      target_link_libraries(${program} PRIVATE -Wl,--no-as-needed plainbits_test_xerbla ${PLAINBITS_REFERENCE_BLAS})
    elseif(handler STREQUAL lapack_first)
      target_link_libraries(${program} PRIVATE -Wl,--no-as-needed ${reference_lapack_folder}/liblapack.so.3
                                               ${PLAINBITS_REFERENCE_BLAS})
      set(folders ${reference_lapack_folder})
    else()
      target_link_libraries(${program} PRIVATE ${PLAINBITS_REFERENCE_BLAS})
    endif()
    add_test(NAME plainbits_blas_xerbla_${handler} COMMAND ${PLAINBITS_AS_LIBBLAS} ${folders} -- $<TARGET_FILE:${program}>)
    set_tests_properties(plainbits_blas_xerbla_${handler} PROPERTIES LABELS blas)
  endforeach()
endif()
