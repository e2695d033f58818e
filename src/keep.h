#pragma once
// Optimizer barriers for the timed loops. They emit no instruction; they only
// tell the compiler that a value is used, or that memory is read and may have
// changed, so that no repetition can be deleted or hoisted out of its loop even
// when the kernel is inlined (LTO, or a compiler that sees both sides).

// The memory that p points to is read here and may have been changed.
inline void escape(const void* memory) { asm volatile("" : : "r"(memory) : "memory"); }

// The value is used here, and any escaped memory may have changed.
inline void keep(double value) { asm volatile("" : : "x"(value) : "memory"); }

// The value is in a register of its own here: stops a compiler from packing
// independent scalar chains into the lanes of one vector register.
inline void in_register(double& value) { asm volatile("" : "+x"(value)); }
