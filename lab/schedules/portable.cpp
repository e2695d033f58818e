// The portable path: two doubles a vector, which every x86-64 processor
// (SSE2) and every 64-bit Arm processor (NEON) executes, and which the
// compiler splits into scalars elsewhere. A tile of 4 x 4 elements of C.
#include "fp_rules.h"
#include "schedule_loops.h"

#if defined(__x86_64__)
#define PORTABLE_NAME "sse2"
#elif defined(__aarch64__)
#define PORTABLE_NAME "neon"
#else
#define PORTABLE_NAME "generic"
#endif

using Lanes2 = double __attribute__((vector_size(16)));
extern const SchedulePath portable_path = make_schedule_path<Lanes2, 8, 4, 2, 6>(PORTABLE_NAME);
