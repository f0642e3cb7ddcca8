#pragma once

// The loops of the whole-set evaluation run over columns of bytes and 32-bit
// counts. Built for plain x86-64 they use 16-byte vectors; this attribute adds
// a copy for processors with AVX2 (32-byte vectors), chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QDG_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define QDG_WIDE_LOOP
#endif
