# The BLAS names that are no routine: the error handlers, lsame_ and the CBLAS tests' data.
