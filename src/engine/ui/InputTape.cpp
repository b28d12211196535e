/*
 * Samples the named inputs and pointer events into tape_ once per Step, or pushes the frames of
 * replay_ back into Input and the EventSystem. Both starts go through Stop, so the two modes
 * exclude each other and next_ begins at 0. Between steps a tap on the EventSystem collects
 * pointer events in pendingPointers_, which Capture moves into the frame.
 */
#include "engine/ui/InputTape.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

InputTape& InputTape::Get() {
    static InputTape tape;
    return tape;
}

void InputTape::StartRecording(uint64_t seed, float fixedDt, int32_t level) {
    Stop();
    tape_ = InputRecording{};
    tape_.seed = seed;
    tape_.fixedDt = fixedDt;
    tape_.level = level;
    // The name lists are fixed here; Capture reads just these, so a name that becomes known later
    // is not recorded.
    tape_.buttons = Input::knownButtons();
    tape_.axes = Input::knownAxes();
    recording_ = true;
    EventSystem::Get().SetTap(
        [this](EventSystem::PointerKind kind, int id, glm::vec2 pixels, bool touch) {
            RecordedPointer p;
            // The number is carried over unchanged, so both enums must number down, move and up
            // alike.
            p.kind = static_cast<RecordedPointer::Kind>(kind);
            p.id = id;
            p.pixels = pixels;
            p.touch = touch;
            pendingPointers_.push_back(p);
        });
}

void InputTape::StartReplay(InputRecording recording) {
    // Has to come first: it clears replay_ and switches off the replay flags set below.
    Stop();
    replay_ = std::move(recording);
    Input::SetReplaying(true);
    EventSystem::Get().SetReplaying(true);
}

void InputTape::Step() {
    if (recording_) Capture();
    if (replay_) Feed();
}

void InputTape::Capture() {
    RecordedFrame f;
    f.buttons.reserve(tape_.buttons.size());
    for (const std::string& name : tape_.buttons) {
        f.buttons.push_back(static_cast<uint8_t>((Input::GetButton(name) ? 1 : 0) |
                                                 (Input::GetButtonDown(name) ? 2 : 0) |
                                                 (Input::GetButtonUp(name) ? 4 : 0)));
    }
    f.axes.reserve(2 * tape_.axes.size());
    for (const std::string& name : tape_.axes) {
        f.axes.push_back(Input::GetAxis(name));
        f.axes.push_back(Input::GetAxisRaw(name));
    }
    // Decode refuses a frame with more events than this, so the latest ones are dropped to keep
    // the file readable.
    if (pendingPointers_.size() > InputRecording::kMaxPointersPerFrame)
        pendingPointers_.resize(InputRecording::kMaxPointersPerFrame);
    f.pointers = std::move(pendingPointers_);
    pendingPointers_.clear();
    tape_.frames.push_back(std::move(f));
    ++next_;
}

void InputTape::Feed() {
    const InputRecording& r = *replay_;
    // Past the end every name is released and zeroed on each step, and next_ keeps counting beyond
    // the number of frames.
    if (next_ >= r.frames.size()) {
        for (const std::string& name : r.buttons) Input::SetReplayButton(name, false, false, false);
        for (const std::string& name : r.axes) Input::SetReplayAxis(name, 0.0f, 0.0f);
        ++next_;
        return;
    }
    // The frame must hold one byte per button name and two floats per axis name, as Capture and
    // Decode build it.
    const RecordedFrame& f = r.frames[next_++];
    for (size_t i = 0; i < r.buttons.size(); ++i) {
        const uint8_t bits = f.buttons[i];
        Input::SetReplayButton(r.buttons[i], bits & 1, bits & 2, bits & 4);
    }
    for (size_t i = 0; i < r.axes.size(); ++i)
        Input::SetReplayAxis(r.axes[i], f.axes[2 * i], f.axes[2 * i + 1]);
    EventSystem& events = EventSystem::Get();
    events.BeginFeed();
    for (const RecordedPointer& p : f.pointers) {
        switch (p.kind) {
            case RecordedPointer::Kind::Down:
                events.PointerDown(p.id, p.pixels, p.touch);
                break;
            case RecordedPointer::Kind::Move:
                events.PointerMove(p.id, p.pixels);
                break;
            case RecordedPointer::Kind::Up:
                events.PointerUp(p.id, p.pixels);
                break;
        }
    }
    events.EndFeed();
}

// Works only while recording_ is set, so it has to be called before Stop. Recording itself goes on
// afterwards.
bool InputTape::SaveRecording(const std::filesystem::path& file, std::string& why) {
    if (!recording_) {
        why = "nothing was recorded";
        return false;
    }
    return tape_.Save(file, why);
}

void InputTape::Stop() {
    recording_ = false;
    replay_.reset();
    pendingPointers_.clear();
    next_ = 0;
    Input::SetReplaying(false);
    EventSystem::Get().SetReplaying(false);
    EventSystem::Get().SetTap(nullptr);
}
