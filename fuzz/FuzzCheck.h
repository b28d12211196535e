// What every fuzz target starts from: a check that ends the run where a promise is broken, and
// a quiet debug channel (the readers log every refused field, which would swamp the fuzzer).
#pragma once

#include <cstdlib>

#include "engine/core/Log.h"

inline void Need(bool ok) {
    if (!ok) std::abort();
}

inline void QuietLogs() {
    static const bool quiet = [] {
        Log::SetDebugVisible(false);
        return true;
    }();
    (void)quiet;
}
