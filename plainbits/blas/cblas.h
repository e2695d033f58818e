/* cblas.h: the C interface of the BLAS, as plainbits' libblas.so.3 answers it.
 *
 * The CBLAS names and types a program compiled against the reference CBLAS
 * (3.11, and the gemmtr of 3.12) uses: the same functions, argument for
 * argument, the same enum values, sizes, increments and leading dimensions
 * as int, an index as size_t.
 * Complex scalars and arrays are passed as pointers to interleaved (real,
 * imaginary) pairs; a complex dot product comes back through its last
 * argument. Installed as the system's cblas.h (the cblas.h-<triplet>
 * alternative) where plainbits is the BLAS of its builds.
 */
#ifndef PLAINBITS_CBLAS_H
#define PLAINBITS_CBLAS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* This is the return type of the amax searches. Being unsigned, it cannot carry a negative "not
   found" value, so a caller must check n itself before using the result as an index. */
#define CBLAS_INDEX size_t

/* The five enums use ranges that do not overlap (101-102, 111-113, 121-122, 131-132, 141-142). In
   C an enum argument is just an integer, so a uplo passed where a trans belongs compiles, but its
   value, 121 say, is no valid transpose and can be refused. The numbers are part of the binary
   interface: programs already compiled hold them as constants, so they must not be renumbered. */
typedef enum CBLAS_LAYOUT { CblasRowMajor = 101, CblasColMajor = 102 } CBLAS_LAYOUT;
/* For real matrices CblasConjTrans means the same as CblasTrans. For complex ones the two differ
   by the sign of the imaginary parts, and some routines below accept only one of them. */
typedef enum CBLAS_TRANSPOSE { CblasNoTrans = 111, CblasTrans = 112, CblasConjTrans = 113 } CBLAS_TRANSPOSE;
/* Names the triangle that is referenced, as seen in the caller's own layout. The upper triangle of
   a row-major matrix occupies the same memory as the lower triangle of its column-major transpose,
   so code that changes the layout has to flip this value too. */
typedef enum CBLAS_UPLO { CblasUpper = 121, CblasLower = 122 } CBLAS_UPLO;
/* With CblasUnit the diagonal is taken as ones and its stored elements are not read, so one array
   can hold a unit lower factor and an upper factor together, as an LU factorization leaves them. */
typedef enum CBLAS_DIAG { CblasNonUnit = 131, CblasUnit = 132 } CBLAS_DIAG;
/* Says on which side of the product the symmetric, hermitian or triangular matrix A stands, and so
   its order: m for CblasLeft, n for CblasRight. */
typedef enum CBLAS_SIDE { CblasLeft = 141, CblasRight = 142 } CBLAS_SIDE;
/* An alias rather than a second enum, so a variable declared with either name passes to these
   prototypes without a cast, in C++ as well. */
typedef CBLAS_LAYOUT CBLAS_ORDER; /* the layout's older name */

/* Level 1: vectors. */

float cblas_sdsdot(const int n, const float alpha, const float *x, const int incx, const float *y, const int incy);
/* Takes single-precision vectors but multiplies and sums in double. A product of two floats has at
   most 48 significant bits and so fits a double's 53 exactly; only the additions round. */
double cblas_dsdot(const int n, const float *x, const int incx, const float *y, const int incy);
/* An increment is the distance between consecutive elements, and a negative one walks the vector
   backwards from its far end while the pointer still names the lowest address. With n = 3 and incx
   = -2 the elements are read at x[4], x[2], x[0]. For n <= 0 the dot product is 0. */
float cblas_sdot(const int n, const float *x, const int incx, const float *y, const int incy);
double cblas_ddot(const int n, const double *x, const int incx, const double *y, const int incy);
/* The result goes through the last pointer because C compilers and Fortran compilers disagree on
   how a complex value is returned. dotu multiplies the elements as they are; dotc conjugates x,
   the first vector, so exchanging x and y in dotc conjugates the result. */
void cblas_cdotu_sub(const int n, const void *x, const int incx, const void *y, const int incy, void *dotu);
void cblas_cdotc_sub(const int n, const void *x, const int incx, const void *y, const int incy, void *dotc);
void cblas_zdotu_sub(const int n, const void *x, const int incx, const void *y, const int incy, void *dotu);
void cblas_zdotc_sub(const int n, const void *x, const int incx, const void *y, const int incy, void *dotc);

/* The Euclidean norm. Squaring the elements directly could overflow or underflow although the norm
   itself is representable: in single precision 1e30 squared is already infinite, while the norm of
   that one element is 1e30. */
float cblas_snrm2(const int n, const float *x, const int incx);
float cblas_sasum(const int n, const float *x, const int incx);
double cblas_dnrm2(const int n, const double *x, const int incx);
double cblas_dasum(const int n, const double *x, const int incx);
/* The complex norm returns a real number, and so does the complex asum, but they measure an
   element differently. For the single element (3, 4) scnrm2 gives the modulus, 5, while scasum
   gives |3| + |4| = 7. */
float cblas_scnrm2(const int n, const void *x, const int incx);
float cblas_scasum(const int n, const void *x, const int incx);
double cblas_dznrm2(const int n, const void *x, const int incx);
double cblas_dzasum(const int n, const void *x, const int incx);
/* The |re| + |im| of one complex number, the same cheap size that the complex asum sums and the
   complex amax compares. It needs no square root and is never smaller than the modulus. */
float cblas_scabs1(const void *c);
double cblas_dcabs1(const void *z);

/* The index counts from 0, where the Fortran routine's counts from 1, and it counts elements, not
   array slots: with incx = 2 a result of 3 means x[6]. The first of equal maxima wins. An empty
   vector also gives 0, the same answer as a maximum in the first element. */
CBLAS_INDEX cblas_isamax(const int n, const float *x, const int incx);
CBLAS_INDEX cblas_idamax(const int n, const double *x, const int incx);
/* Compares |re| + |im|, not the modulus, so the element chosen need not be the one of largest
   modulus: (3, 3) counts as 6 and beats (5, 0), though its modulus is only about 4.24. */
CBLAS_INDEX cblas_icamax(const int n, const void *x, const int incx);
CBLAS_INDEX cblas_izamax(const int n, const void *x, const int incx);

/* The two vectors have independent increments, so these routines also move a row to a column. With
   increments of opposite sign a copy reverses the order: n = 3, incx = 1, incy = -1 puts x[0] in
   y[2]. */
void cblas_sswap(const int n, float *x, const int incx, float *y, const int incy);
void cblas_scopy(const int n, const float *x, const int incx, float *y, const int incy);
/* Adds alpha times x to y in place. With n <= 0 or alpha = 0 y is left as it was, so a NaN or an
   infinity in x does not reach y when alpha is 0. */
void cblas_saxpy(const int n, const float alpha, const float *x, const int incx, float *y, const int incy);
void cblas_dswap(const int n, double *x, const int incx, double *y, const int incy);
void cblas_dcopy(const int n, const double *x, const int incx, double *y, const int incy);
void cblas_daxpy(const int n, const double alpha, const double *x, const int incx, double *y, const int incy);
/* For the complex routines n and the increments count complex elements, not their parts: incx = 1
   advances two floats here and two doubles in the z routines. The compiler cannot check the
   precision behind a void pointer, so passing a double array to a c routine compiles silently. */
void cblas_cswap(const int n, void *x, const int incx, void *y, const int incy);
void cblas_ccopy(const int n, const void *x, const int incx, void *y, const int incy);
/* alpha is a pointer to one (real, imaginary) pair, unlike the real axpy's alpha by value. Passing
   a plain number here is an error the compiler catches only where the number does not convert to a
   pointer; a literal 0 does convert, to null. */
void cblas_caxpy(const int n, const void *alpha, const void *x, const int incx, void *y, const int incy);
void cblas_zswap(const int n, void *x, const int incx, void *y, const int incy);
void cblas_zcopy(const int n, const void *x, const int incx, void *y, const int incy);
void cblas_zaxpy(const int n, const void *alpha, const void *x, const int incx, void *y, const int incy);

/* Builds the rotation that turns (a, b) into (r, 0), and overwrites its inputs: a receives r and b
   a single number from which c and s can be rebuilt. For a = 3, b = 4 it gives r = 5, c = 0.6, s =
   0.8. Keep copies of a and b if they are needed afterwards. */
void cblas_srotg(float *a, float *b, float *c, float *s);
/* Builds a modified Givens rotation, overwriting d1, d2 and b1; b2 is only read and so comes by
   value. param has five elements: a flag, then h11, h21, h12, h22. The flag says which of the four
   are stored: -1 all, 0 only h21 and h12, 1 only h11 and h22, -2 none, for the identity. */
void cblas_srotmg(float *d1, float *d2, float *b1, const float b2, float *param);
/* Replaces each pair (x, y) by (c*x + s*y, c*y - s*x). Both new values need both old ones, so an
   implementation must hold the old x until y is computed. */
void cblas_srot(const int n, float *x, const int incx, float *y, const int incy, const float c, const float s);
/* Reads the five elements that rotmg wrote, flag first. The entries which the flag implies are not
   stored by rotmg, so code that reads all of param without looking at the flag may use values that
   were never set. */
void cblas_srotm(const int n, float *x, const int incx, float *y, const int incy, const float *param);
void cblas_drotg(double *a, double *b, double *c, double *s);
void cblas_drotmg(double *d1, double *d2, double *b1, const double b2, double *param);
void cblas_drot(const int n, double *x, const int incx, double *y, const int incy, const double c, const double s);
void cblas_drotm(const int n, double *x, const int incx, double *y, const int incy, const double *param);
/* The complex rotation has a real c and a complex s. a is overwritten with r, but b does not
   receive the packed form of c and s that the real rotg leaves there. */
void cblas_crotg(void *a, void *b, float *c, void *s);
/* Applies a rotation whose c and s are both real to complex vectors, so the real and the imaginary
   parts rotate separately. It does not fit a rotation from crotg, whose s is complex. */
void cblas_csrot(const int n, void *x, const int incx, void *y, const int incy, const float c, const float s);
void cblas_zrotg(void *a, void *b, double *c, void *s);
void cblas_zdrot(const int n, void *x, const int incx, void *y, const int incy, const double c, const double s);

/* Scales in place. A zero or negative increment makes the call do nothing, unlike the two-vector
   routines, where a negative one means a backward walk. */
void cblas_sscal(const int n, const float alpha, float *x, const int incx);
void cblas_dscal(const int n, const double alpha, double *x, const int incx);
void cblas_cscal(const int n, const void *alpha, void *x, const int incx);
void cblas_zscal(const int n, const void *alpha, void *x, const int incx);
/* A real alpha by value on a complex vector: each part is multiplied once. Calling cscal with
   (alpha, 0) instead would also form products with the zero imaginary part, which can turn an
   infinity in x into a NaN. */
void cblas_csscal(const int n, const float alpha, void *x, const int incx);
void cblas_zdscal(const int n, const double alpha, void *x, const int incx);

/* Level 2: a matrix and vectors. */

void cblas_sgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const float alpha,
                 const float *a, const int lda, const float *x, const int incx, const float beta, float *y,
                 const int incy);
/* Only the band is stored: kl diagonals below the main one and ku above, so lda must be at least
   kl + ku + 1. In column-major order element (i, j), from 0, is a[ku + i - j + j * lda]; in
   row-major order it is a[kl + j - i + i * lda]. With kl = 1, ku = 2, lda = 4, element (3, 2) is
   a[11] by column and a[12] by row. */
void cblas_sgbmv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const int kl,
                 const int ku, const float alpha, const float *a, const int lda, const float *x, const int incx,
                 const float beta, float *y, const int incy);
/* The product overwrites x, so there is no separate output vector and no beta. Only the triangle
   named by uplo is read; the other one may hold unrelated data. */
void cblas_strmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const float *a, const int lda, float *x, const int incx);
/* A triangular band with k diagonals beside the main one, on the side uplo names, so lda must be
   at least k + 1 whatever n is. */
void cblas_stbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const float *a, const int lda, float *x, const int incx);
/* The triangle is packed without gaps into n * (n + 1) / 2 elements, which is why there is no lda.
   For a column-major upper triangle element (i, j), from 0, is ap[i + j * (j + 1) / 2]: with n = 3
   there are 6 elements, and (1, 2) is ap[4]. */
void cblas_stpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const float *ap, float *x, const int incx);
/* x enters as the right-hand side and leaves as the solution. Nothing tests for a singular matrix:
   a zero on a non-unit diagonal is divided by and yields infinities or NaNs, so the caller must
   check the diagonal first. */
void cblas_strsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const float *a, const int lda, float *x, const int incx);
void cblas_stbsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const float *a, const int lda, float *x, const int incx);
void cblas_stpsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const float *ap, float *x, const int incx);

/* y becomes alpha * op(A) * x + beta * y. m and n are the sizes of A as stored, so without a
   transpose x has n elements and y has m, and with one they trade. When beta is 0 y is only
   written, so it may be uninitialized. In a row-major call a bad n is argument 4, and
   row_major_swap hands it to the program's own cblas_xerbla as 3. */
void cblas_dgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const double alpha,
                 const double *a, const int lda, const double *x, const int incx, const double beta, double *y,
                 const int incy);
/* kl and ku exchange roles when the matrix is transposed, as m and n do, which is why
   row_major_swap holds two pairs for gbmv: {3, 4} for the sizes and {5, 6} for the bandwidths. */
void cblas_dgbmv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const int kl,
                 const int ku, const double alpha, const double *a, const int lda, const double *x, const int incx,
                 const double beta, double *y, const int incy);
void cblas_dtrmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const double *a, const int lda, double *x, const int incx);
void cblas_dtbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const double *a, const int lda, double *x, const int incx);
void cblas_dtpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const double *ap, double *x, const int incx);
/* Solves by substitution in place, so x must not overlap a. Its one size, n, serves both layouts,
   so row_major_swap leaves its argument positions unchanged. */
void cblas_dtrsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const double *a, const int lda, double *x, const int incx);
void cblas_dtbsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const double *a, const int lda, double *x, const int incx);
void cblas_dtpsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const double *ap, double *x, const int incx);

/* alpha and beta are pointers to complex pairs here and must stay valid for the call. CblasTrans
   and CblasConjTrans give different results for this routine, unlike for sgemv and dgemv. */
void cblas_cgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const void *alpha,
                 const void *a, const int lda, const void *x, const int incx, const void *beta, void *y,
                 const int incy);
void cblas_cgbmv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const int kl,
                 const int ku, const void *alpha, const void *a, const int lda, const void *x, const int incx,
                 const void *beta, void *y, const int incy);
void cblas_ctrmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *a, const int lda, void *x, const int incx);
void cblas_ctbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const void *a, const int lda, void *x, const int incx);
void cblas_ctpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *ap, void *x, const int incx);
/* The conjugate-transposed solve conjugates the diagonal as well, so with CblasNonUnit it divides
   by the conjugate of each diagonal element. */
void cblas_ctrsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *a, const int lda, void *x, const int incx);
void cblas_ctbsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const void *a, const int lda, void *x, const int incx);
void cblas_ctpsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *ap, void *x, const int incx);

void cblas_zgemv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const void *alpha,
                 const void *a, const int lda, const void *x, const int incx, const void *beta, void *y,
                 const int incy);
void cblas_zgbmv(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE trans, const int m, const int n, const int kl,
                 const int ku, const void *alpha, const void *a, const int lda, const void *x, const int incx,
                 const void *beta, void *y, const int incy);
void cblas_ztrmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *a, const int lda, void *x, const int incx);
void cblas_ztbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const void *a, const int lda, void *x, const int incx);
void cblas_ztpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *ap, void *x, const int incx);
void cblas_ztrsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *a, const int lda, void *x, const int incx);
void cblas_ztbsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const int k, const void *a, const int lda, void *x, const int incx);
void cblas_ztpsv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, CBLAS_DIAG diag,
                 const int n, const void *ap, void *x, const int incx);

/* Level 2, symmetric and rank updates: real. */
void cblas_ssymv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *a,
                 const int lda, const float *x, const int incx, const float beta, float *y, const int incy);
/* k counts the diagonals on one side only, since symmetry gives the other side. A matrix with k =
   1 is tridiagonal and needs lda of at least 2. */
void cblas_ssbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const int k, const float alpha,
                 const float *a, const int lda, const float *x, const int incx, const float beta, float *y,
                 const int incy);
void cblas_sspmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *ap,
                 const float *x, const int incx, const float beta, float *y, const int incy);
/* Adds alpha * x * y^T to an m x n matrix, x having m elements and y n. In the transposed matrix x
   and y trade places, so row_major_swap exchanges positions 2 and 3 (m and n) and 6 and 8 (incx
   and incy). */
void cblas_sger(CBLAS_LAYOUT layout, const int m, const int n, const float alpha, const float *x,
                const int incx, const float *y, const int incy, float *a, const int lda);
/* Adds alpha * x * x^T, updating only the triangle uplo names. The other triangle is not written,
   so it does not mirror the result unless the caller copies it over. */
void cblas_ssyr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *x,
                const int incx, float *a, const int lda);
void cblas_sspr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *x,
                const int incx, float *ap);
/* Adds alpha * (x * y^T + y * x^T). The sum is symmetric in x and y, and this routine's name
   matches no entry of row_major_swap, so its positions are handed on unchanged. */
void cblas_ssyr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *x,
                 const int incx, const float *y, const int incy, float *a, const int lda);
/* The last argument is a packed triangle of n * (n + 1) / 2 elements, here as in dspr2, although
   it is named a; hence no leading dimension follows it. */
void cblas_sspr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const float *x,
                 const int incx, const float *y, const int incy, float *a);

/* Reads one triangle of A and uses each element off the diagonal twice, once for its own row and
   once for the mirrored one. As in gemv, a beta of 0 means y is written without being read. */
void cblas_dsymv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *a,
                 const int lda, const double *x, const int incx, const double beta, double *y, const int incy);
void cblas_dsbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const int k, const double alpha,
                 const double *a, const int lda, const double *x, const int incx, const double beta, double *y,
                 const int incy);
void cblas_dspmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *ap,
                 const double *x, const int incx, const double beta, double *y, const int incy);
void cblas_dger(CBLAS_LAYOUT layout, const int m, const int n, const double alpha, const double *x,
                const int incx, const double *y, const int incy, double *a, const int lda);
void cblas_dsyr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *x,
                const int incx, double *a, const int lda);
void cblas_dspr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *x,
                const int incx, double *ap);
void cblas_dsyr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *x,
                 const int incx, const double *y, const int incy, double *a, const int lda);
void cblas_dspr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const double *x,
                 const int incx, const double *y, const int incy, double *a);

/* Level 2, hermitian and rank updates: complex (her and hpr take a real alpha). */
void cblas_chemv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *a,
                 const int lda, const void *x, const int incx, const void *beta, void *y, const int incy);
/* The stored half of the band stands for the other half by conjugation, and the diagonal of a
   hermitian matrix is real, so the imaginary parts stored there are taken as zero. */
void cblas_chbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const int k, const void *alpha,
                 const void *a, const int lda, const void *x, const int incx, const void *beta, void *y,
                 const int incy);
void cblas_chpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *ap,
                 const void *x, const int incx, const void *beta, void *y, const int incy);
/* geru uses y as it is and gerc conjugates it. Transposing the matrix for the other layout leaves
   the conjugate on y, which is then the first vector, so a row-major gerc is not simply a
   column-major gerc with x and y exchanged. Both names contain "ger" and share its position swaps. */
void cblas_cgeru(CBLAS_LAYOUT layout, const int m, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
void cblas_cgerc(CBLAS_LAYOUT layout, const int m, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
/* alpha is real because x * x^H is hermitian and only a real multiple of it stays so. The update
   also sets the imaginary parts of the diagonal to zero. */
void cblas_cher(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const void *x,
                const int incx, void *a, const int lda);
void cblas_chpr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const float alpha, const void *x,
                const int incx, void *a);
/* Adds alpha * x * y^H + conj(alpha) * y * x^H; the conjugate in the second term keeps the sum
   hermitian for a complex alpha. That makes the roles of x and y differ, and row_major_swap
   exchanges 6 and 8, incx and incy. */
void cblas_cher2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
void cblas_chpr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *ap);

void cblas_zhemv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *a,
                 const int lda, const void *x, const int incx, const void *beta, void *y, const int incy);
void cblas_zhbmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const int k, const void *alpha,
                 const void *a, const int lda, const void *x, const int incx, const void *beta, void *y,
                 const int incy);
void cblas_zhpmv(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *ap,
                 const void *x, const int incx, const void *beta, void *y, const int incy);
void cblas_zgeru(CBLAS_LAYOUT layout, const int m, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
void cblas_zgerc(CBLAS_LAYOUT layout, const int m, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
void cblas_zher(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const void *x,
                const int incx, void *a, const int lda);
void cblas_zhpr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const double alpha, const void *x,
                const int incx, void *a);
void cblas_zher2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *a, const int lda);
void cblas_zhpr2(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, const int n, const void *alpha, const void *x,
                 const int incx, const void *y, const int incy, void *ap);

/* Level 3: matrices. */

void cblas_sgemm(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb, const int m,
                 const int n, const int k, const float alpha, const float *a, const int lda, const float *b,
                 const int ldb, const float beta, float *c, const int ldc);
/* Computes a gemm product but updates only one triangle of the n x n matrix C, for products known
   to be symmetric. Because "gemmtr" contains "gemm", row_major_swap tests for it first: gemm's
   pair {4, 5} would here exchange transb and n. */
void cblas_sgemmtr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb,
                   const int n, const int k, const float alpha, const float *a, const int lda, const float *b,
                   const int ldb, const float beta, float *c, const int ldc);
/* The symmetric A is m x m on the left and n x n on the right; B and C are m x n. Seen as a
   column-major call, a row-major one has the side and the triangle flipped and m and n exchanged,
   hence the pair {4, 5} in row_major_swap. */
void cblas_ssymm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const float alpha, const float *a, const int lda, const float *b, const int ldb, const float beta,
                 float *c, const int ldc);
/* C is n x n and k is the inner size. Without a transpose A is n x k and the update is A * A^T;
   with one A is k x n and the update is A^T * A. The smallest valid lda therefore depends on both
   trans and layout. */
void cblas_ssyrk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const float alpha, const float *a, const int lda, const float beta, float *c,
                 const int ldc);
void cblas_ssyr2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const float alpha, const float *a, const int lda, const float *b, const int ldb,
                  const float beta, float *c, const int ldc);
/* B, m x n, is both input and result, so there is no C and no beta. Two enum arguments more than
   in gemm's opening put m and n at positions 6 and 7, the pair row_major_swap exchanges for trmm
   and trsm. */
void cblas_strmm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const float alpha,
                 const float *a, const int lda, float *b, const int ldb);
void cblas_strsm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const float alpha,
                 const float *a, const int lda, float *b, const int ldb);

/* C becomes alpha * op(A) * op(B) + beta * C, with k the size the two factors share. In row-major
   order lda must be at least k for an untransposed A, in column-major order at least m. With k = 0
   the product is empty, but C is still scaled by beta. A refused row-major lda, argument 9, is
   handed to the program's handler as 11, ldb's place. */
void cblas_dgemm(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb, const int m,
                 const int n, const int k, const double alpha, const double *a, const int lda, const double *b,
                 const int ldb, const double beta, double *c, const int ldc);
void cblas_dgemmtr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb,
                   const int n, const int k, const double alpha, const double *a, const int lda, const double *b,
                   const int ldb, const double beta, double *c, const int ldc);
void cblas_dsymm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const double alpha, const double *a, const int lda, const double *b, const int ldb,
                 const double beta, double *c, const int ldc);
void cblas_dsyrk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const double alpha, const double *a, const int lda, const double beta, double *c,
                 const int ldc);
void cblas_dsyr2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const double alpha, const double *a, const int lda, const double *b, const int ldb,
                  const double beta, double *c, const int ldc);
void cblas_dtrmm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const double alpha,
                 const double *a, const int lda, double *b, const int ldb);
/* Solves op(A) * X = alpha * B, or X * op(A) = alpha * B for CblasRight, and leaves X in B. Many
   right-hand sides are solved in one call, one for each column of B on the left and one for each
   row on the right. As in trsv, a singular A is not detected. */
void cblas_dtrsm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const double alpha,
                 const double *a, const int lda, double *b, const int ldb);

void cblas_cgemm(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb, const int m,
                 const int n, const int k, const void *alpha, const void *a, const int lda, const void *b,
                 const int ldb, const void *beta, void *c, const int ldc);
void cblas_cgemmtr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb,
                   const int n, const int k, const void *alpha, const void *a, const int lda, const void *b,
                   const int ldb, const void *beta, void *c, const int ldc);
/* A is symmetric without conjugation: element (j, i) equals element (i, j). For a matrix whose
   mirrored elements are conjugates, chemm is the routine; the two give different results as soon
   as an off-diagonal imaginary part is nonzero. */
void cblas_csymm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const void *alpha, const void *a, const int lda, const void *b, const int ldb, const void *beta,
                 void *c, const int ldc);
/* alpha and beta are complex and the product is A * A^T without a conjugate, so trans may be
   CblasNoTrans or CblasTrans; CblasConjTrans is refused as a hermitian form that belongs to herk. */
void cblas_csyrk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const void *alpha, const void *a, const int lda, const void *beta, void *c,
                 const int ldc);
void cblas_csyr2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const void *alpha, const void *a, const int lda, const void *b, const int ldb,
                  const void *beta, void *c, const int ldc);
void cblas_ctrmm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const void *alpha,
                 const void *a, const int lda, void *b, const int ldb);
/* Here CblasTrans and CblasConjTrans solve different systems, and alpha scales B before the solve,
   so an alpha of 0 sets B to zero without reading A. */
void cblas_ctrsm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const void *alpha,
                 const void *a, const int lda, void *b, const int ldb);

void cblas_zgemm(CBLAS_LAYOUT layout, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb, const int m,
                 const int n, const int k, const void *alpha, const void *a, const int lda, const void *b,
                 const int ldb, const void *beta, void *c, const int ldc);
void cblas_zgemmtr(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE transa, CBLAS_TRANSPOSE transb,
                   const int n, const int k, const void *alpha, const void *a, const int lda, const void *b,
                   const int ldb, const void *beta, void *c, const int ldc);
void cblas_zsymm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const void *alpha, const void *a, const int lda, const void *b, const int ldb, const void *beta,
                 void *c, const int ldc);
void cblas_zsyrk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const void *alpha, const void *a, const int lda, const void *beta, void *c,
                 const int ldc);
void cblas_zsyr2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const void *alpha, const void *a, const int lda, const void *b, const int ldb,
                  const void *beta, void *c, const int ldc);
void cblas_ztrmm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const void *alpha,
                 const void *a, const int lda, void *b, const int ldb);
void cblas_ztrsm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo,
                 CBLAS_TRANSPOSE transa, CBLAS_DIAG diag, const int m, const int n, const void *alpha,
                 const void *a, const int lda, void *b, const int ldb);

/* Level 3, hermitian (herk's alpha and beta, her2k's beta, are real). */
void cblas_chemm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const void *alpha, const void *a, const int lda, const void *b, const int ldb, const void *beta,
                 void *c, const int ldc);
/* The real alpha and beta, by value, keep C hermitian with a real diagonal. trans must be
   CblasNoTrans (A * A^H) or CblasConjTrans (A^H * A); a plain CblasTrans is refused. */
void cblas_cherk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const float alpha, const void *a, const int lda, const float beta, void *c,
                 const int ldc);
/* alpha is complex, its conjugate scaling the mirrored term, while beta must be real to keep C
   hermitian. The name contains "her2", so row_major_swap excludes "her2k" explicitly: otherwise a
   refused lda, argument 8, would be handed on as 6, which is alpha here. */
void cblas_cher2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const void *alpha, const void *a, const int lda, const void *b, const int ldb,
                  const float beta, void *c, const int ldc);
void cblas_zhemm(CBLAS_LAYOUT layout, CBLAS_SIDE side, CBLAS_UPLO uplo, const int m, const int n,
                 const void *alpha, const void *a, const int lda, const void *b, const int ldb, const void *beta,
                 void *c, const int ldc);
void cblas_zherk(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                 const int k, const double alpha, const void *a, const int lda, const double beta, void *c,
                 const int ldc);
/* beta is a double by value and alpha a pointer, next to each other in meaning but not in form;
   zherk takes both by value and zhemm both by pointer, so a call cannot be turned into another by
   changing the name alone. */
void cblas_zher2k(CBLAS_LAYOUT layout, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, const int n,
                  const int k, const void *alpha, const void *a, const int lda, const void *b, const int ldb,
                  const double beta, void *c, const int ldc);

/* A refused argument: p is its position, rout the routine's name, form a
 * printf format of the rest. A program may define its own. */
void cblas_xerbla(int p, const char *rout, const char *form, ...);

#ifdef __cplusplus
}
#endif

#endif /* PLAINBITS_CBLAS_H */
