// How hot loops are made to vectorise.
#pragma once

// Marks a loop whose iterations touch nothing another iteration touches, so that GCC
// vectorises it without checking at run time whether its arrays overlap. Clang checks at run
// time (its own hint would warn, as an error, wherever a build does not vectorise).
#if defined(__GNUC__) && !defined(__clang__)
#define CASEBOOK_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define CASEBOOK_INDEPENDENT_ITERATIONS
#endif

// Marks a function whose loops are worth a second build for wider vectors: with GCC on
// x86-64 Linux, an AVX2 copy too, picked when the program loads on a processor that has it.
// AVX2 brings no fused multiply-add, so both copies give the same results to the bit.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define CASEBOOK_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define CASEBOOK_WIDE_VECTORS
#endif
