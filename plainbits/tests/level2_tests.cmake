# The tests of the Level 2 routines.

# General, symmetric and hermitian: the C API against the plain loops, and
# the Fortran names of libplainbits-blas against the reference BLAS where
# its order is the contract's, both loaded on their own.
add_executable(plainbits_level2_general_test level2_general_test.cpp)
target_link_libraries(plainbits_level2_general_test PRIVATE build_rules plainbits GTest::gtest_main dl)
target_compile_definitions(plainbits_level2_general_test PRIVATE
                           PLAINBITS_REFERENCE_BLAS="${PLAINBITS_REFERENCE_BLAS}"
                           PLAINBITS_BLAS_OBJECT="$<TARGET_FILE:plainbits-blas>")
add_dependencies(plainbits_level2_general_test plainbits-blas)
gtest_discover_tests(plainbits_level2_general_test PROPERTIES LABELS unit)
# its own xerbla_, which the library's Fortran names find in the program
set_target_properties(plainbits_level2_general_test PROPERTIES ENABLE_EXPORTS ON)
# Triangular: trmv, trsv and their band and packed forms, the C API against
# the chains' plain loops, and the BLAS names (linked, and this program's own
# xerbla_ and cblas_xerbla exported to catch their refusals) against the
# reference BLAS.
add_executable(plainbits_level2_triangular_test level2_triangular_test.cpp)
target_link_libraries(plainbits_level2_triangular_test PRIVATE build_rules plainbits -Wl,--no-as-needed
                      plainbits-blas -Wl,--as-needed GTest::gtest_main dl)
target_compile_definitions(plainbits_level2_triangular_test PRIVATE
                           PLAINBITS_REFERENCE_BLAS="${PLAINBITS_REFERENCE_BLAS}")
set_target_properties(plainbits_level2_triangular_test PROPERTIES ENABLE_EXPORTS ON)
gtest_discover_tests(plainbits_level2_triangular_test PROPERTIES LABELS unit)
