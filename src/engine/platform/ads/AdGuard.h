#pragma once
// Every call into an ad provider runs inside this guard: whatever a provider throws becomes one
// error line naming the caller, and the request ends without an ad. Play goes on.
#include <exception>

#include "engine/core/Log.h"

template <typename Call>
bool AdGuard(const char* where, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Error("{}: {}", where, e.what());
    } catch (...) {
        Log::Error("{}: unknown failure in an ad provider", where);
    }
    return false;
}
