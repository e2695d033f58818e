# The BLAS names that are no routine: the error handlers, lsame_ and the CBLAS tests' data.
plainbits_blas_names(xerbla_ cblas_xerbla xerbla_array_ lsame_ CBLAS_CallFromC RowMajorStrg)
plainbits_face_units(blas/errors_names.cpp)
