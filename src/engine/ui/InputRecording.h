#pragma once
// A recorded run: what is needed to start it again (seed, fixed frame step, level) and, for
// every frame, the named inputs as the game read them plus the pointer events the UI received.
//
// File layout (little-endian), version 1:
//   "BLREPLAY" magic (8 bytes), u16 version, u64 seed, f32 fixed step (s), i32 level (-1: the
//   game started at its start-up scene), button names, axis names (each list: varint count,
//   then varint length + bytes per name), varint frame count, then each frame as changes from
//   the frame before (all released and zero before the first):
//     varint n, n × (varint button index, u8 bits: 1 held, 2 pressed, 4 released this frame)
//     varint n, n × (varint axis index, f32 value, f32 raw value)
//     varint n, n × (u8 kind 0 down / 1 move / 2 up, u8 touch, zigzag varint pointer id,
//                    f32 x, f32 y pixels)
//   and last a u32 FNV-1a checksum of every byte before it, so a cut or damaged file is refused.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecordedPointer {
    enum class Kind : uint8_t { Down = 0, Move = 1, Up = 2 };
    Kind kind = Kind::Down;
    bool touch = false;
    int32_t id = 0;
    glm::vec2 pixels{0.0f};
};

struct RecordedFrame {
    std::vector<uint8_t> buttons;  // per button name: held 1, pressed 2, released 4
    std::vector<float> axes;       // per axis name: value, then raw value
    std::vector<RecordedPointer> pointers;
};

class InputRecording {
  public:
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kMaxNames = 512;
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxFrames = 1u << 24;  // 77 hours at 60 frames a second
    static constexpr size_t kMaxPointersPerFrame = 256;
    static constexpr size_t kMaxFileBytes = 512u << 20;

    uint64_t seed = 0;
    float fixedDt = 0.0f;
    int32_t level = -1;
    std::vector<std::string> buttons;
    std::vector<std::string> axes;
    std::vector<RecordedFrame> frames;

    std::string Encode() const;
    // The recording in `bytes`, or nothing with the reason in `why` (a bad header, an
    // unknown version, a cut or damaged file).
    static std::optional<InputRecording> Decode(std::string_view bytes, std::string& why);
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& why);
    bool Save(const std::filesystem::path& file, std::string& why) const;
    // The checksum the file ends with, over `bytes` (everything before it).
    static uint32_t Checksum(std::string_view bytes);
};
