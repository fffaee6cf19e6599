// The run of a fuzz target before libFuzzer times its inputs (warm_up.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Runs LLVMFuzzerTestOneInput once with the first file of the folder in name order (a folder that
// is missing or empty: no bytes).
void WarmUp(const char* seeds);

}  // namespace fuzz
