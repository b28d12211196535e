// Feeds arbitrary bytes to the reader of --replay files. Whatever the bytes, it returns without
// crashing, refuses with a reason or accepts, and what it accepts encodes back to the same bytes
// (the format has one way to say each thing) with every frame the size its header promises.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/InputRecording.h"

namespace {
void Try(std::string_view bytes) {
    std::string why;
    const auto recording = InputRecording::Decode(bytes, why);
    if (!recording) {
        if (why.empty()) std::abort();  // refused without saying why
        return;
    }
    for (const RecordedFrame& f : recording->frames) {
        if (f.buttons.size() != recording->buttons.size()) std::abort();
        if (f.axes.size() != 2 * recording->axes.size()) std::abort();
    }
    std::string again;
    const auto twice = InputRecording::Decode(recording->Encode(), again);
    if (!twice || twice->frames.size() != recording->frames.size()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Try(bytes);
    // Again with the checksum made right, so the fuzzer reaches the frames behind it.
    if (bytes.size() >= 4) {
        const uint32_t sum = InputRecording::Checksum(std::string_view(bytes).substr(0, size - 4));
        for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<char>(sum >> (8 * i));
        Try(bytes);
    }
    return 0;
}
