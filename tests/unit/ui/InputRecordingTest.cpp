// The --record / --replay file: what goes in comes back out, and a bad, cut or damaged file is
// refused with a reason instead of playing something else.
#include <gtest/gtest.h>

#include "engine/ui/InputRecording.h"

namespace {
// Builds 50 frames that mix steady and changing values. Each has one byte for each of the three
// buttons, but four axis values for the two axis names.
InputRecording Sample() {
    InputRecording r;
    r.seed = 0x1234567890abcdefull;
    r.fixedDt = 1.0f / 60.0f;
    r.level = 4;
    r.buttons = {"Fire", "Forward", "HealthRecover"};
    r.axes = {"Mouse X", "Joystick Move Y"};
    for (int i = 0; i < 50; ++i) {
        RecordedFrame f;
        // The first button is 3 in every seventh frame and 1 otherwise. The first axis value
        // changes in each frame, the last only once, after frame 25.
        f.buttons = {static_cast<uint8_t>(i % 7 == 0 ? 3 : 1), 1, 0};
        f.axes = {0.01f * static_cast<float>(i), -0.5f, 0.0f, i > 25 ? 1.0f : 0.0f};
        if (i == 10) {
            // Only frame 10 has pointer events, and it has two, so both their number and their
            // order must survive. The half pixel would be lost if positions were rounded.
            f.pointers.push_back({RecordedPointer::Kind::Down, true, -100, {640, 360}});
            f.pointers.push_back({RecordedPointer::Kind::Up, true, -100, {640.5f, 360}});
        }
        r.frames.push_back(f);
    }
    return r;
}

TEST(InputRecording, a_recording_reads_back_exactly_and_stays_small) {
    const InputRecording r = Sample();
    const std::string bytes = r.Encode();
    // Written out in full, the buttons and axes alone would take 50 × (3 + 4 × 4) = 950 bytes, so
    // the limit can be met only by leaving out what did not change.
    EXPECT_LT(bytes.size(), 800u) << "frames are stored as changes from the frame before";
    std::string why;
    const auto back = InputRecording::Decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->fixedDt, r.fixedDt);
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->buttons, r.buttons);
    EXPECT_EQ(back->axes, r.axes);
    // The lengths have to match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(back->frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(back->frames[i].buttons, r.frames[i].buttons) << i;
        EXPECT_EQ(back->frames[i].axes, r.frames[i].axes) << i;
        ASSERT_EQ(back->frames[i].pointers.size(), r.frames[i].pointers.size()) << i;
    }
    const RecordedPointer& up = back->frames[10].pointers[1];
    EXPECT_EQ(up.kind, RecordedPointer::Kind::Up);
    EXPECT_EQ(up.id, -100);
    EXPECT_TRUE(up.touch);
    EXPECT_EQ(up.pixels, glm::vec2(640.5f, 360));
}

TEST(InputRecording, bad_cut_and_damaged_files_are_refused_with_the_reason) {
    const std::string good = Sample().Encode();
    std::string newer = good;
    // Changing this byte spoils the checksum as well, yet the version is the reason expected
    // below. Decode must therefore look at the version before the checksum, or a newer file would
    // be reported as damaged.
    newer[8] = 2;  // the version after the magic
    std::string flipped = good;
    // Flips a single bit in the middle of the file, the smallest damage there can be, and leaves
    // the length and the start as they were.
    flipped[good.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a Breachline recording"},
        {"another file", "{\"format\": 1}\n", "not a Breachline recording"},
        {"cut short", good.substr(0, good.size() - 30), "checksum does not match"},
        {"one byte damaged", flipped, "checksum does not match"},
        {"a newer version", newer, "recording version 2 (this build reads version 1)"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by the one before cannot be taken for this
        // one's.
        std::string why;
        EXPECT_FALSE(InputRecording::Decode(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}
}  // namespace
