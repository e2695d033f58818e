# The tests of the Level 3 routines: the C API against the plain loops in
# every form and precision, and Debian's reference BLAS as the oracle of the
# forms whose loops run in the contract's order (skipped where it is not
# installed).
add_executable(plainbits_level3_test ${CMAKE_CURRENT_LIST_DIR}/level3_test.cpp)
target_link_libraries(plainbits_level3_test PRIVATE build_rules plainbits GTest::gtest_main dl)
target_compile_definitions(plainbits_level3_test PRIVATE PLAINBITS_REFERENCE_BLAS="${PLAINBITS_REFERENCE_BLAS}")
# Under an emulator every call on the calling thread (CMakeLists.txt).
gtest_discover_tests(plainbits_level3_test PROPERTIES LABELS unit ${emulated_environment})
# The BLAS names too: the test calls libplainbits-blas's and exports its own
# handlers, xerbla_ and cblas_xerbla, as a netlib test program does.
target_link_libraries(plainbits_level3_test PRIVATE plainbits-blas)
set_target_properties(plainbits_level3_test PROPERTIES ENABLE_EXPORTS ON)
