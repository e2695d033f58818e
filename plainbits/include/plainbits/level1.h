/* plainbits: the Level 1 routines of the whole BLAS, in s, d, c and z.
 * Included by plainbits/plainbits.h, whose contract they keep. */
#ifndef PLAINBITS_LEVEL1_H
#define PLAINBITS_LEVEL1_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
