#pragma once

// How a fuzz target says that the code it drives broke a promise. Under libFuzzer it
// aborts, so the fuzzer keeps the input as a crash; when the test suite replays the corpus
// (TOYSWAP_FUZZ_REPLAY) it throws, so the test names the input and goes on with the next.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef TOYSWAP_FUZZ_REPLAY
#define FUZZ_REQUIRE(cond)                                 \
  do {                                                     \
    if (!(cond)) throw std::logic_error("broken: " #cond); \
  } while (0)
#else
#define FUZZ_REQUIRE(cond)                                                     \
  do {                                                                         \
    if (!(cond)) {                                                             \
      std::fprintf(stderr, "broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)
#endif
