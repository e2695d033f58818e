// Built with -mavx512f: eight doubles a vector, 32 vector registers, a tile
// of 8 x 24 elements of C.
#include "fp_rules.h"
#include "schedule_loops.h"

using Lanes8 = double __attribute__((vector_size(64)));
extern const SchedulePath avx512_path = make_schedule_path<Lanes8, 8, 8, 3, 8>("avx512f");
