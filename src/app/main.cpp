#include <malloc.h>

#include "app/AppOptions.h"
#include "app/Application.h"

namespace {
// glibc raises its mmap and trim thresholds (up to 32 and 64 MB) each time a large block is
// freed, so the level load's big temporary buffers end up inside the heap and their pages stay
// resident after it, about 2.5 MB of a mission's peak. A fixed threshold keeps blocks of 128 KB
// and more in their own mappings, returned whole when freed, and the heap's free top is given
// back past 128 KB.
void KeepHeapTight() {
    constexpr int kTrimThreshold = 128 * 1024;  // bytes; glibc's starting value, held fixed
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
}  // namespace

int main(int argc, char** argv) {
    KeepHeapTight();
    AppOptions options;
    if (auto status = ParseAppOptions(argc, argv, options)) return *status;
    Application app(options);
    return app.Run();
}
