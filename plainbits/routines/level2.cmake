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
plainbits_face_units(blas/level2_general_fortran.cpp
                     blas/level2_general_cblas.cpp)
# Triangular: trmv, trsv and their band and packed forms.
plainbits_routine(plainbits_strmv api/level2_triangular.cpp BLAS cblas_strmv strmv_)
plainbits_routine(plainbits_stbmv api/level2_triangular.cpp BLAS cblas_stbmv stbmv_)
plainbits_routine(plainbits_stpmv api/level2_triangular.cpp BLAS cblas_stpmv stpmv_)
plainbits_routine(plainbits_strsv api/level2_triangular.cpp BLAS cblas_strsv strsv_)
plainbits_routine(plainbits_stbsv api/level2_triangular.cpp BLAS cblas_stbsv stbsv_)
plainbits_routine(plainbits_stpsv api/level2_triangular.cpp BLAS cblas_stpsv stpsv_)
plainbits_routine(plainbits_dtrmv api/level2_triangular.cpp BLAS cblas_dtrmv dtrmv_)
plainbits_routine(plainbits_dtbmv api/level2_triangular.cpp BLAS cblas_dtbmv dtbmv_)
plainbits_routine(plainbits_dtpmv api/level2_triangular.cpp BLAS cblas_dtpmv dtpmv_)
plainbits_routine(plainbits_dtrsv api/level2_triangular.cpp BLAS cblas_dtrsv dtrsv_)
plainbits_routine(plainbits_dtbsv api/level2_triangular.cpp BLAS cblas_dtbsv dtbsv_)
plainbits_routine(plainbits_dtpsv api/level2_triangular.cpp BLAS cblas_dtpsv dtpsv_)
plainbits_routine(plainbits_ctrmv api/level2_triangular.cpp BLAS cblas_ctrmv ctrmv_)
plainbits_routine(plainbits_ctbmv api/level2_triangular.cpp BLAS cblas_ctbmv ctbmv_)
plainbits_routine(plainbits_ctpmv api/level2_triangular.cpp BLAS cblas_ctpmv ctpmv_)
plainbits_routine(plainbits_ctrsv api/level2_triangular.cpp BLAS cblas_ctrsv ctrsv_)
plainbits_routine(plainbits_ctbsv api/level2_triangular.cpp BLAS cblas_ctbsv ctbsv_)
plainbits_routine(plainbits_ctpsv api/level2_triangular.cpp BLAS cblas_ctpsv ctpsv_)
plainbits_routine(plainbits_ztrmv api/level2_triangular.cpp BLAS cblas_ztrmv ztrmv_)
plainbits_routine(plainbits_ztbmv api/level2_triangular.cpp BLAS cblas_ztbmv ztbmv_)
plainbits_routine(plainbits_ztpmv api/level2_triangular.cpp BLAS cblas_ztpmv ztpmv_)
plainbits_routine(plainbits_ztrsv api/level2_triangular.cpp BLAS cblas_ztrsv ztrsv_)
plainbits_routine(plainbits_ztbsv api/level2_triangular.cpp BLAS cblas_ztbsv ztbsv_)
plainbits_routine(plainbits_ztpsv api/level2_triangular.cpp BLAS cblas_ztpsv ztpsv_)
# The faces' units, named from here: blas/CMakeLists.txt takes them from its own folder.
plainbits_face_units(blas/level2_triangular_fortran.cpp
                     blas/level2_triangular_cblas.cpp)
