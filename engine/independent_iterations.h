// Marks a loop whose iterations touch nothing another iteration touches, so that the compiler
// vectorises it without checking at run time whether its arrays overlap.
#pragma once

#if defined(__clang__)
#define CASEBOOK_INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define CASEBOOK_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define CASEBOOK_INDEPENDENT_ITERATIONS
#endif
