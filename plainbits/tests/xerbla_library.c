/* A library of the program's own that defines xerbla_, as R's libR.so does:
 * it hands the error to the program's record_fortran(). */
#include <stddef.h>

void record_fortran(const char* name, int position, size_t length);

void xerbla_(const char* name, const int* info, size_t length) { record_fortran(name, *info, length); }
