#pragma once
// Stops the build where the compiler would not evaluate double arithmetic as the
// kernels state it: one rounded IEEE-754 double operation at a time, in source order.
#include <cfloat>

#if defined(__FAST_MATH__)
#error "fast-math reorders sums and flushes subnormals; build without -ffast-math / -Ofast"
#endif
#if defined(__ASSOCIATIVE_MATH__)
#error "-fassociative-math reorders sums; build without it"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "double expressions would be evaluated in a wider format (FLT_EVAL_METHOD != 0); build for SSE2"
#endif
