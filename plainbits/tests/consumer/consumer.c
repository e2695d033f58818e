/* Uses the installed plainbits from C as any project would, and prints
 * results that are exact: a 2 x 3 times 3 x 2 product both ways round, a
 * matrix-vector product, a dot product that a fused multiply-add would get
 * wrong, and Horner's scheme. */
#include <math.h>
#include <stdio.h>

#include <plainbits/plainbits.h>

int main(void) {
  const double A[6] = {1, 2, 3, 4, 5, 6}, B[6] = {7, 8, 9, 10, 11, 12};
  double C[4] = {0, 0, 0, 0}, y[2] = {0, 0}, dot = -1.0, points[3] = {2, 0, -1}, values[3];
  const double x[3] = {1, 10, 100}, coeff[3] = {1, 2, 3};
  const double a30 = 1.0 + ldexp(1.0, -30), minus_a29 = -(1.0 + ldexp(1.0, -29));
  const double u[2] = {minus_a29, a30}, v[2] = {1.0, a30};
  int status = plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, 2, 2, 3, 1.0, A, 3, B, 2,
                               0.0, C, 2);
  printf("dgemm %d: %g %g %g %g\n", status, C[0], C[1], C[2], C[3]);
  status = plainbits_dgemm(PLAINBITS_COL_MAJOR, PLAINBITS_TRANS, PLAINBITS_TRANS, 2, 2, 3, 1.0, A, 3, B, 2, 0.0, C, 2);
  printf("dgemm column-major of the transposes %d: %g %g %g %g\n", status, C[0], C[2], C[1], C[3]);
  status = plainbits_dgemv(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, 2, 3, 1.0, A, 3, x, 1, 0.0, y, 1);
  printf("dgemv %d: %g %g\n", status, y[0], y[1]);
  status = plainbits_ddot(2, u, 1, v, 1, &dot);
  printf("ddot %d: %a\n", status, dot);
  status = plainbits_dhorner(3, coeff, 3, points, 1, values, 1);
  printf("dhorner %d: %g %g %g\n", status, values[0], values[1], values[2]);
  printf("refused %d: %s\n", plainbits_dgemv(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, 2, 3, 1.0, A, 2, x, 1, 0.0, y, 1),
         plainbits_status_text(PLAINBITS_ERR_LEADING_DIMENSION));
  printf("contract %d\n", plainbits_contract_version());
  return 0;
}
