// Feeds arbitrary bytes to the remote configuration reader as a downloaded reply or a cached
// file. Whatever the bytes, it returns without throwing or crashing, and a reply it accepts
// holds at most its key limit, every key of a length it allows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfig::Values values;
    values.ints["kept"] = 7;
    const bool accepted = RemoteConfig::Parse(text, "fuzz.json", values);
    if (!accepted) {
        Need(values.ints.size() == 1 && values.ints["kept"] == 7 && values.bools.empty());
        return 0;
    }
    Need(values.ints.size() + values.bools.size() <= RemoteConfig::kMaxKeys);
    for (const auto& [key, value] : values.ints)
        Need(!key.empty() && key.size() <= RemoteConfig::kMaxKeyLength);
    for (const auto& [key, value] : values.bools)
        Need(!key.empty() && key.size() <= RemoteConfig::kMaxKeyLength);
    return 0;
}
