// target.h - one fuzzing input run through the routine, with every promise
// of the argument table checked. Shared by the libFuzzer target and by the
// corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

// Name of the input being run, printed when a promise is broken; null when
// the inputs come from libFuzzer.
extern const char *mpsfuzz_input;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);
