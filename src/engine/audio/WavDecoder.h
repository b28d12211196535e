#pragma once
// Reads RIFF/WAVE files holding integer PCM: 8-bit (unsigned) or 16-bit (signed, little-endian),
// mono or stereo, at any rate from 1 Hz to 384 kHz. Samples come out as signed 16-bit,
// interleaved. WAVE_FORMAT_EXTENSIBLE is accepted when its sub-format is PCM.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PcmData {
    std::vector<int16_t> samples;  // interleaved, channels per frame
    int channels = 0;              // 1 or 2
    int frequency = 0;             // frames per second
};

struct WavResult {
    bool ok = false;
    std::string error;    // why the bytes were refused: the chunk or field and the reason
    std::string warning;  // accepted with a fault (a data chunk cut short)
};

WavResult DecodeWav(const uint8_t* bytes, size_t size, PcmData& out);
