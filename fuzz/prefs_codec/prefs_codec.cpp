// Decodes arbitrary bytes as a stored int-array value. Any array that decodes must encode back to
// the very same text: the decoder accepts one text per array and nothing else.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/state/PrefsArrayCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = PrefsArrayCodec::Decode("PurchasedItem", text);
    if (!values.empty() && PrefsArrayCodec::Encode(values) != text) std::abort();
    return 0;
}
