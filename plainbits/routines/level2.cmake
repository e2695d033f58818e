# The Level 2 rows of the routine table (see routines.cmake).

# General, symmetric and hermitian
foreach(name sgemv cgemv zgemv sgbmv dgbmv cgbmv zgbmv sger dger cgeru cgerc zgeru zgerc)
  plainbits_routine(plainbits_${name} api/level2_general.cpp BLAS ${name}_ cblas_${name})
endforeach()
plainbits_blas_names(dgemv_ cblas_dgemv)  # plainbits_dgemv's own row is in routines.cmake
foreach(name ssymv dsymv chemv zhemv ssbmv dsbmv chbmv zhbmv sspmv dspmv chpmv zhpmv ssyr dsyr cher zher sspr dspr
             chpr zhpr ssyr2 dsyr2 cher2 zher2 sspr2 dspr2 chpr2 zhpr2)
  plainbits_routine(plainbits_${name} api/level2_symmetric.cpp BLAS ${name}_ cblas_${name})
endforeach()
# (their paths absolute: blas/CMakeLists.txt takes them from its own folder)
plainbits_face_units(${CMAKE_CURRENT_LIST_DIR}/../blas/level2_general_fortran.cpp
                     ${CMAKE_CURRENT_LIST_DIR}/../blas/level2_general_cblas.cpp)
