# The tests of the Level 1 routines: the C API against the contract's plain
# loops and its refusals, and the BLAS names (the shim, linked) against the
# reference BLAS, loaded on its own, bit for bit.
add_executable(plainbits_level1_test level1_test.cpp)
target_link_libraries(plainbits_level1_test PRIVATE build_rules plainbits -Wl,--no-as-needed plainbits-blas
                      -Wl,--as-needed GTest::gtest_main dl)
target_compile_definitions(plainbits_level1_test PRIVATE PLAINBITS_REFERENCE_BLAS="${PLAINBITS_REFERENCE_BLAS}"
                           PLAINBITS_BLAS_OBJECT="$<TARGET_FILE:plainbits-blas>")
gtest_discover_tests(plainbits_level1_test PROPERTIES LABELS unit)
