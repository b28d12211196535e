/*
 * Turns the bytes of a WAV file into 16-bit samples without reading past size. DecodeWav walks the
 * chunks first, noting the format fields and the first data chunk, then checks what it found and
 * converts last. Because the walk only notes where the data lies, the format may come before or
 * after it. A refusal goes through Fail and leaves out empty; a shortened or uneven data chunk is
 * accepted with a warning.
 */
#include "engine/audio/WavDecoder.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxFrequency = 384000;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

WavResult Fail(std::string why) {
    WavResult r;
    r.error = std::move(why);
    return r;
}
}  // namespace

WavResult DecodeWav(const uint8_t* bytes, size_t size, PcmData& out) {
    out = {};
    if (size < 12 || !Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE"))
        return Fail("header: not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t frequency = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0, declaredDataBytes = 0;

    // Chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
    size_t at = 12;
    // at never passes size, so the unsigned subtraction cannot wrap: the step at the end is taken
    // only when declared is less than available, which leaves room even for the pad byte.
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const size_t declared = U32(chunk + 4);
        const size_t available = size - at - 8;
        // A length larger than the rest of the file is cut to what is there: 1000 declared with
        // 600 present gives 600.
        const size_t length = declared < available ? declared : available;
        if (Tag(chunk, "fmt ")) {
            if (length < 16) return Fail(fmt::format("fmt chunk: {} bytes, needs 16", length));
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            frequency = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (length < 40) return Fail("fmt chunk: extensible format without its sub-format");
                // The real format tag is the first two bytes of the sub-format, 24 bytes into the
                // chunk body.
                format = U16(chunk + 32);
            }
            haveFormat = true;
        } else if (Tag(chunk, "data") && !data) {
            data = chunk + 8;
            dataBytes = length;
            declaredDataBytes = declared;
        }
        if (declared >= available) break;
        at += 8 + declared + (declared & 1);
    }

    if (!haveFormat) return Fail("fmt chunk: missing");
    if (format != kFormatPcm)
        return Fail(fmt::format("fmt chunk: format tag {} is not integer PCM", format));
    if (channels != 1 && channels != 2)
        return Fail(fmt::format("fmt chunk: {} channels (1 or 2 supported)", channels));
    if (bits != 8 && bits != 16)
        return Fail(fmt::format("fmt chunk: {} bits per sample (8 or 16 supported)", bits));
    if (frequency == 0 || frequency > kMaxFrequency)
        return Fail(fmt::format("fmt chunk: sample rate {} Hz out of range", frequency));
    if (!data) return Fail("data chunk: missing");

    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // Division drops an incomplete last frame: 1002 bytes of 16-bit stereo are 250 frames of 4
    // bytes, with 2 left over.
    const size_t frames = dataBytes / frameBytes;
    if (frames == 0) return Fail("data chunk: holds no samples");

    out.channels = channels;
    out.frequency = static_cast<int>(frequency);
    out.samples.resize(frames * channels);
    if (bits == 8) {
        // Unsigned 8-bit samples have silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
    } else if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order: the samples as they are (a start reads about 1.4 million).
        std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(int16_t));
    } else {
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = static_cast<int16_t>(U16(data + 2 * i));
    }

    WavResult r;
    r.ok = true;
    // One warning is kept at most, and a cut chunk takes precedence over a leftover part of a
    // frame.
    if (declaredDataBytes > dataBytes) {
        r.warning = fmt::format("data chunk: cut short, {} of {} bytes present", dataBytes,
                                declaredDataBytes);
    } else if (dataBytes % frameBytes != 0) {
        // Half a sample (or a left channel without its right) at the end: played without it.
        r.warning = fmt::format(
            "data chunk: {} bytes are not a whole number of {}-byte samples; "
            "the last {} ignored",
            dataBytes, frameBytes, dataBytes % frameBytes);
    }
    return r;
}
