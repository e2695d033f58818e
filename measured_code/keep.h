#pragma once
// Optimizer barriers for the timed loops. They emit no instruction; they only
// tell the compiler that a value is used, or that memory is read and may have
// changed, so that no repetition can be deleted or hoisted out of its loop even
// when the kernel is inlined (LTO, or a compiler that sees both sides).

// The register class that holds a double: the SSE registers of x86-64, the
// floating-point and vector registers of AArch64.
#if defined(__x86_64__)
#define KEEP_DOUBLE_REGISTER "x"
#elif defined(__aarch64__)
#define KEEP_DOUBLE_REGISTER "w"
#else
#error "name the asm constraint of this processor's floating-point registers"
#endif

// The memory that `memory` points to is read here and may have been changed.
inline void escape(const void* memory) { asm volatile("" : : "r"(memory) : "memory"); }

// The value is used here, and any escaped memory may have changed.
inline void keep(double value) { asm volatile("" : : KEEP_DOUBLE_REGISTER(value) : "memory"); }

// The value is in a register of its own here: stops a compiler from packing
// independent scalar chains into the lanes of one vector register.
inline void in_register(double& value) { asm volatile("" : "+" KEEP_DOUBLE_REGISTER(value)); }
