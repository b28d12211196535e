#pragma once
// Clocks for benchmarks on a shared machine: CPU time used, not wall time, so that other work on
// the machine (which takes the processor away) does not count against the figure. Both meet
// std::chrono's clock requirements.
#include <time.h>

#include <chrono>

template <clockid_t Id>
struct CpuClockOf {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClockOf>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec t{};
        clock_gettime(Id, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

using ThreadCpuClock = CpuClockOf<CLOCK_THREAD_CPUTIME_ID>;    // this thread only
using ProcessCpuClock = CpuClockOf<CLOCK_PROCESS_CPUTIME_ID>;  // every thread of the process
