/*
 * Builds WAV files in memory with MakeWav and runs them through DecodeWav. The tests cover the
 * sample formats that are accepted, the reasons given for refusals, and files whose data ends
 * early. A refusal shows as ok being false with an error and no samples, while a playable but
 * damaged file keeps ok true and carries a warning.
 */
#include "AudioTestKit.h"
#include "engine/audio/WavDecoder.h"

using namespace audiotest;

namespace {
// Starts from an empty PcmData on each call and returns it even after a refusal, so a test can
// check that no samples were left in it.
PcmData Decode(const std::vector<uint8_t>& bytes, WavResult* result = nullptr) {
    PcmData pcm;
    WavResult r = DecodeWav(bytes.data(), bytes.size(), pcm);
    if (result) *result = r;
    return pcm;
}
}  // namespace

TEST(WavDecoder, pcm_shapes_decode_to_signed_16_bit_frames) {
    struct Case {
        const char* what;
        WavSpec spec;
        std::vector<int16_t> expected;
        int channels;
    };
    // An 8-bit value b becomes (b - 128) * 256, so 255 gives 127 * 256 = 32512 and not 32767. In
    // the last case a stereo frame takes 4 bytes, so 5 bytes hold one frame and the fifth byte is
    // dropped.
    const Case cases[] = {
        {"8-bit mono is unsigned around 128",
         {.bits = 8, .data = {0, 128, 255}},
         {-32768, 0, 32512},
         1},
        {"16-bit stereo is little-endian, interleaved",
         {.channels = 2, .data = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}},
         {1, -1, -32768, 32767},
         2},
        {"extensible header with a PCM sub-format",
         {.data = {0x10, 0x00}, .extensible = true},
         {16},
         1},
        {"a partial last frame is dropped", {.channels = 2, .data = {1, 0, 2, 0, 3}}, {1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavResult r;
        PcmData pcm = Decode(MakeWav(c.spec), &r);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(pcm.samples, c.expected);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.frequency, 22050);
    }
}

TEST(WavDecoder, refuses_what_it_cannot_play_naming_the_chunk_and_reason) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const std::vector<uint8_t> pcm16 = {0, 0, 1, 0};
    // The unsupported widths and channel counts carry one whole frame (3 bytes at 24 bits, 12
    // bytes for 6 channels), so short data cannot be the cause of the refusal. An extensible
    // header is judged by its sub-format, hence tag 3 again.
    const Case cases[] = {
        {{}, "header: not a RIFF/WAVE file"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "header: not a RIFF/WAVE file"},
        {MakeWav({.format = 3, .bits = 32, .data = pcm16}), "format tag 3 is not integer PCM"},
        {MakeWav({.format = 3, .data = pcm16, .extensible = true}), "format tag 3"},
        {MakeWav({.bits = 24, .data = {0, 0, 0}}), "24 bits per sample"},
        {MakeWav({.channels = 6, .data = std::vector<uint8_t>(12)}), "6 channels"},
        {MakeWav({.rate = 0, .data = pcm16}), "sample rate 0 Hz"},
        {MakeWav({.data = pcm16, .withFormat = false}), "fmt chunk: missing"},
        {MakeWav({.withData = false}), "data chunk: missing"},
        {MakeWav({.data = {}}), "data chunk: holds no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        WavResult r;
        PcmData pcm = Decode(c.bytes, &r);
        EXPECT_FALSE(r.ok);
        // The reason is matched as a part of the message, so the text around it may vary.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_TRUE(pcm.samples.empty());
    }
}

TEST(WavDecoder, data_cut_short_plays_the_samples_present_with_a_warning) {
    WavResult r;
    PcmData pcm = Decode(MakeWav({.data = {1, 0, 2, 0, 3}, .declaredDataBytes = 100}), &r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1, 2}));
    // The warning counts the bytes present, 5, although only 4 of them form whole samples.
    EXPECT_NE(r.warning.find("5 of 100 bytes"), std::string::npos) << r.warning;

    // An odd sample count: a stereo file ending on a left sample plays without it, and says so.
    pcm = Decode(MakeWav({.channels = 2, .data = {1, 0, 2, 0, 3, 0}}), &r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1, 2}));
    // Six bytes at 4 per stereo frame leave 2 over.
    EXPECT_NE(r.warning.find("the last 2 ignored"), std::string::npos) << r.warning;

    // Every shorter prefix of a valid file is refused or decoded, never read past its end.
    const std::vector<uint8_t> full = MakeWav({.channels = 2, .data = std::vector<uint8_t>(64, 7)});
    // The cuts fall at every length from 0 up, including inside the header and the chunk headers.
    // Each prefix is copied, so its buffer ends exactly at the cut.
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
        PcmData p = Decode(prefix, &r);
        // 64 data bytes hold at most 32 samples of 16 bits. Whether a prefix is accepted depends
        // on where it is cut, so ok is not checked.
        EXPECT_LE(p.samples.size(), 32u);
    }
}
