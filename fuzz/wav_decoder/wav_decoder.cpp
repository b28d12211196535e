// Decodes arbitrary bytes as a WAV file. Whatever is accepted must be whole frames of a shape
// the mixer takes (mono or stereo, a sane rate), and never more samples than the bytes hold.
#include <cstdint>
#include <cstdlib>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcmData pcm;
    const WavResult r = DecodeWav(data, size, pcm);
    if (!r.ok) {
        if (!pcm.samples.empty() || r.error.empty()) std::abort();
        return 0;
    }
    if (pcm.channels != 1 && pcm.channels != 2) std::abort();
    if (pcm.frequency <= 0 || pcm.frequency > 384000) std::abort();
    if (pcm.samples.empty() || pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
        std::abort();
    if (pcm.samples.size() > size) std::abort();  // at least one byte per sample
    return 0;
}
