// Built with -mavx: four doubles a vector, 16 vector registers, a tile of
// 4 x 12 elements of C.
#include "fp_rules.h"
#include "schedule_loops.h"

using Lanes4 = double __attribute__((vector_size(32)));
extern const SchedulePath avx_path = make_schedule_path<Lanes4, 8, 4, 3, 6>("avx");
