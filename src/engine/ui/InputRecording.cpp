/*
 * Turns a recorded run into bytes and back, and moves those bytes to and from disk. Encode writes
 * the header, the names and then each frame as its differences from the one before, and closes
 * with a checksum. Decode settles magic, version and checksum first, then rebuilds the frames by
 * applying the changes to one running copy. Writer and Reader mirror each other field by field, so
 * a new order or width on one side needs the same on the other and a new kVersion.
 */
#include "engine/ui/InputRecording.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {
constexpr char kMagic[8] = {'B', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};

uint32_t Fnv1a(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

class Writer {
  public:
    void Bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    template <typename T>
    void Fixed(T v) {
        uint8_t b[sizeof(T)];
        uint64_t bits = 0;
        // On a little-endian host the copy fills the low bytes of bits, and the shifts then emit
        // the lowest byte first: a uint16_t of 1 becomes 01 00. T can be at most 8 bytes wide.
        std::memcpy(&bits, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
        Bytes(b, sizeof(T));
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes
    // AC 02.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    }
    void Name(const std::string& s) {
        Varint(s.size());
        Bytes(s.data(), s.size());
    }
    std::string out;
};

// Reads the file front to back; the first failure sticks, with its reason.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    size_t left() const { return in_.size() - at_; }
    void Fail(std::string reason) {
        if (why_.empty()) why_ = std::move(reason);
    }
    // The other reads end up here, so after a failure nothing more is consumed and Fixed and
    // Varint return 0. Callers can therefore read several fields and test ok() once.
    bool Bytes(void* p, size_t n) {
        if (!ok()) return false;
        if (left() < n) {
            Fail(fmt::format("cut short at byte {}", in_.size()));
            return false;
        }
        std::memcpy(p, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <typename T>
    T Fixed() {
        uint8_t b[sizeof(T)] = {};
        if (!Bytes(b, sizeof(T))) return T{};
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(b[i]) << (8 * i);
        T v;
        std::memcpy(&v, &bits, sizeof(T));
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Bytes(&b, 1)) return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(fmt::format("a number runs past 64 bits at byte {}", at_));
        return 0;
    }
    // A count of at most `limit` things that each take at least `minBytes` bytes.
    size_t Count(size_t limit, size_t minBytes, const char* what) {
        const uint64_t n = Varint();
        // The limit is tested first, so the product is computed only for a small n and cannot
        // overflow. Comparing it with left() keeps a short file from causing a large allocation:
        // 200 pointer events need 2200 more bytes.
        if (ok() && (n > limit || n * minBytes > left())) {
            Fail(fmt::format("{} {} at byte {} (at most {}, and the file must hold them)", n, what,
                             at_, limit));
            return 0;
        }
        return static_cast<size_t>(n);
    }
    float Float(const char* what) {
        const float v = Fixed<float>();
        if (ok() && !std::isfinite(v)) Fail(fmt::format("{} is not a finite number", what));
        return v;
    }
    std::vector<std::string> Names(const char* what) {
        std::vector<std::string> names(Count(InputRecording::kMaxNames, 1, what));
        for (std::string& name : names) {
            const size_t n = Count(InputRecording::kMaxNameBytes, 1, "name bytes");
            name.resize(n);
            if (!Bytes(name.data(), n)) break;
        }
        return names;
    }

  private:
    std::string_view in_;
    size_t at_ = 0;
    std::string why_;
};

// Both frames must have the same number of buttons and axes. Indices are gathered first because
// the count goes ahead of the entries; with nothing changed and no pointers, a frame is three zero
// bytes.
void EncodeFrame(Writer& w, const RecordedFrame& f, const RecordedFrame& before) {
    std::vector<size_t> changed;
    for (size_t i = 0; i < f.buttons.size(); ++i)
        if (f.buttons[i] != before.buttons[i]) changed.push_back(i);
    w.Varint(changed.size());
    for (size_t i : changed) {
        w.Varint(i);
        w.Fixed<uint8_t>(f.buttons[i]);
    }
    changed.clear();
    // Value and raw value travel as a pair: floats 6 and 7 are axis 3. Comparing bytes, not
    // numbers, also keeps a change from 0.0 to -0.0, so a replay gets the exact bits back.
    for (size_t i = 0; i + 1 < f.axes.size(); i += 2)
        if (std::memcmp(&f.axes[i], &before.axes[i], 2 * sizeof(float)) != 0)
            changed.push_back(i / 2);
    w.Varint(changed.size());
    for (size_t i : changed) {
        w.Varint(i);
        w.Fixed<float>(f.axes[2 * i]);
        w.Fixed<float>(f.axes[2 * i + 1]);
    }
    w.Varint(f.pointers.size());
    for (const RecordedPointer& p : f.pointers) {
        w.Fixed<uint8_t>(static_cast<uint8_t>(p.kind));
        w.Fixed<uint8_t>(p.touch ? 1 : 0);
        // Zigzag keeps small negative ids short: -1 becomes 1 and 1 becomes 2, one byte each,
        // where -1 as a plain uint32_t would take five. The right shift gives all ones for a
        // negative id and zero otherwise.
        w.Varint((static_cast<uint32_t>(p.id) << 1) ^ static_cast<uint32_t>(p.id >> 31));
        w.Fixed<float>(p.pixels.x);
        w.Fixed<float>(p.pixels.y);
    }
}

// f comes in holding the previous frame and leaves as this one, since only changes are stored. On
// false it may be half updated and must not be kept.
bool DecodeFrame(Reader& r, RecordedFrame& f) {
    // A change takes at least two bytes, an index and the bits; the 9 and 11 below are counted
    // likewise, with one byte for each varint.
    const size_t buttons = r.Count(f.buttons.size(), 2, "button changes");
    for (size_t k = 0; k < buttons && r.ok(); ++k) {
        const uint64_t i = r.Varint();
        const uint8_t bits = r.Fixed<uint8_t>();
        if (r.ok() && (i >= f.buttons.size() || bits > 7)) {
            r.Fail(fmt::format("button change {} / bits {} out of range", i, bits));
            return false;
        }
        // If the bits could not be read, the range check above was skipped and i may be anything,
        // so it must not be used.
        if (r.ok()) f.buttons[i] = bits;
    }
    const size_t axes = r.Count(f.axes.size() / 2, 9, "axis changes");
    for (size_t k = 0; k < axes && r.ok(); ++k) {
        const uint64_t i = r.Varint();
        const float value = r.Float("an axis value");
        const float raw = r.Float("an axis value");
        if (r.ok() && i >= f.axes.size() / 2) {
            r.Fail(fmt::format("axis change {} out of range", i));
            return false;
        }
        if (r.ok()) {
            f.axes[2 * i] = value;
            f.axes[2 * i + 1] = raw;
        }
    }
    // Pointer events belong to one frame, so the old list is overwritten, not patched.
    f.pointers.resize(r.Count(InputRecording::kMaxPointersPerFrame, 11, "pointer events"));
    for (RecordedPointer& p : f.pointers) {
        const uint8_t kind = r.Fixed<uint8_t>();
        const uint8_t touch = r.Fixed<uint8_t>();
        const uint64_t zz = r.Varint();
        p.pixels.x = r.Float("a pointer position");
        p.pixels.y = r.Float("a pointer position");
        // Tested before the casts below, which could otherwise make a Kind with no enumerator or
        // drop the upper half of the id.
        if (r.ok() && (kind > 2 || touch > 1 || zz > 0xFFFFFFFFu)) {
            r.Fail("a pointer event is out of range");
            return false;
        }
        p.kind = static_cast<RecordedPointer::Kind>(kind);
        p.touch = touch != 0;
        const uint32_t u = static_cast<uint32_t>(zz);
        p.id = static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u)));
    }
    return r.ok();
}
}  // namespace

uint32_t InputRecording::Checksum(std::string_view bytes) {
    return Fnv1a(bytes);
}

std::string InputRecording::Encode() const {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.Fixed<uint16_t>(kVersion);
    w.Fixed<uint64_t>(seed);
    w.Fixed<float>(fixedDt);
    w.Fixed<int32_t>(level);
    w.Varint(buttons.size());
    for (const std::string& b : buttons) w.Name(b);
    w.Varint(axes.size());
    for (const std::string& a : axes) w.Name(a);
    w.Varint(frames.size());
    RecordedFrame before;
    before.buttons.assign(buttons.size(), 0);
    before.axes.assign(2 * axes.size(), 0.0f);
    for (const RecordedFrame& f : frames) {
        EncodeFrame(w, f, before);
        before.buttons = f.buttons;
        before.axes = f.axes;
    }
    // The argument is evaluated before Fixed appends, so the sum does not include its own bytes.
    w.Fixed<uint32_t>(Fnv1a(w.out));
    return w.out;
}

std::optional<InputRecording> InputRecording::Decode(std::string_view bytes, std::string& why) {
    // At least 12 bytes are needed, 8 of magic and 4 of checksum; this also keeps the subtractions
    // below from wrapping.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
        why = "not a Breachline recording (no BLREPLAY header)";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    Reader r(body.substr(sizeof kMagic));
    const uint16_t version = r.Fixed<uint16_t>();
    // Comes before the checksum, so that a file of another version is reported as such and not as
    // damaged.
    if (r.ok() && version != kVersion) {
        why = fmt::format("recording version {} (this build reads version {})", version, kVersion);
        return std::nullopt;
    }
    if (tail.Fixed<uint32_t>() != Fnv1a(body)) {
        why = "damaged or cut short (its checksum does not match)";
        return std::nullopt;
    }
    InputRecording rec;
    rec.seed = r.Fixed<uint64_t>();
    rec.fixedDt = r.Float("the fixed step");
    rec.level = r.Fixed<int32_t>();
    if (r.ok() && !(rec.fixedDt > 0.0f && rec.fixedDt <= 1.0f))
        r.Fail(fmt::format("fixed step {} s is outside (0, 1]", rec.fixedDt));
    rec.buttons = r.Names("button names");
    rec.axes = r.Names("axis names");
    const size_t frames = r.Count(kMaxFrames, 3, "frames");
    RecordedFrame f;
    f.buttons.assign(rec.buttons.size(), 0);
    f.axes.assign(2 * rec.axes.size(), 0.0f);
    // Count has already held frames to a third of the bytes left, so the size of the input bounds
    // this reserve.
    rec.frames.reserve(frames);
    for (size_t i = 0; i < frames && r.ok(); ++i) {
        if (!DecodeFrame(r, f)) break;
        rec.frames.push_back(f);
    }
    if (r.ok() && r.left() != 0) r.Fail(fmt::format("{} bytes after the last frame", r.left()));
    if (!r.ok()) {
        why = r.why();
        return std::nullopt;
    }
    return rec;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file,
                                                   std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = fmt::format("cannot be read ({})", ec.message());
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        why = fmt::format("larger than {} bytes", kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Also catches a file that could not be opened or has become shorter since its size was taken.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        why = "cannot be read";
        return std::nullopt;
    }
    return Decode(bytes, why);
}

bool InputRecording::Save(const std::filesystem::path& file, std::string& why) const {
    const std::string bytes = Encode();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Without the flush, a write error could surface only in the destructor, after true was
    // returned.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        why = "cannot be written";
        return false;
    }
    return true;
}
