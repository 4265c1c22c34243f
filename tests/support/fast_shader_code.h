// llvmpipe's fast code generation for a test process that runs the game's
// power-on shader build: no LLVM optimisation passes and 128-bit vectors, as
// for the game processes the tests start (game_process.h), whose Mesa shader
// cache entries it then shares. The standard shader's 372 variants take about
// a third of the processor time to generate; frames shade more slowly. Read
// when the process makes its first GL context: call it before that. A
// setting given in the environment stays.
#pragma once

#include <cstdlib>

inline void FastShaderCodeGeneration() {
    setenv("GALLIVM_PERF", "nopt", 0);
    setenv("LP_NATIVE_VECTOR_WIDTH", "128", 0);
}
