/*
 * Turns WAV files, or samples made in code, into shared clips and remembers the loaded ones. Load
 * looks in a table keyed by the path as given, then LoadFile looks in one keyed by the resolved
 * path, and a miss in both reads and decodes the file. A failed load ends in a silent clip that is
 * remembered too, so the file is not tried again under that key until ClearCache. The tables and
 * the id counter have no lock, so calls must not overlap between threads.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"

namespace {
// Never destroyed: clips may be released during static destruction, after a plain static map
// would already be gone.
std::unordered_map<std::string, AudioClipPtr>& Cache() {
    static auto* cache = new std::unordered_map<std::string, AudioClipPtr>();
    return *cache;
}

// The clip each path was last asked for by, under the content folder it was found in: every
// soldier asks for the same few dozen sounds, and resolving and normalising the path again each
// time cost more than the rest of the load.
struct Asked {
    std::string folder;
    AudioClipPtr clip;
};
// Also left undestroyed, since its entries hold clips just as Cache() does.
std::unordered_map<std::string, Asked>& AskedCache() {
    static auto* cache = new std::unordered_map<std::string, Asked>();
    return *cache;
}

// Ids start at 1 and are not reused, so a new clip cannot match a buffer kept for a dead one.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

// Normalising makes spellings such as "a/../b.wav" and "b.wav" share one cache key.
std::filesystem::path Resolve(const std::string& path) {
    std::filesystem::path p(path);
    p = ContentFolder::Resolve(p);
    return p.lexically_normal();
}
}  // namespace

// The private Token keeps construction inside the class although make_shared needs a public
// constructor. channels must not be 0, as it divides the sample count: 6 stereo values give 3
// frames. frames_ reads the member data_, because the parameter has been moved from by then.
AudioClip::AudioClip(Token, std::string name, std::vector<int16_t> data, int channels,
                     int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(data_.size() / static_cast<size_t>(channels))),
      id_(NextId()) {}

AudioClip::~AudioClip() {
    AudioDevice::ForgetClip(id_);
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames_) / frequency_);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<int16_t> interleaved, int channels,
                               int frequency) {
    // Runs before the frame check below, which divides by channels; a count of 0 has become 1 by
    // then.
    if (channels != 1 && channels != 2) {
        Log::Error("audio: clip '{}': {} channels (1 or 2 supported); it stays silent", name,
                   channels);
        interleaved.clear();
        channels = 1;
    }
    if (frequency <= 0) {
        Log::Error("audio: clip '{}': sample rate {} Hz is not positive; it stays silent", name,
                   frequency);
        interleaved.clear();
        frequency = 44100;
    }
    if (interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::Error(
            "audio: clip '{}': {} samples is not a whole number of {}-channel frames; it "
            "stays silent",
            name, interleaved.size(), channels);
        interleaved.clear();
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(interleaved), channels,
                                       frequency);
}

AudioClipPtr AudioClip::Load(const std::string& path) {
    std::string folder = ContentFolder::Path().native();
    auto& asked = AskedCache();
    // An entry found under another content folder does not count, because the same relative path
    // may now mean another file.
    if (auto it = asked.find(path); it != asked.end() && it->second.folder == folder)
        return it->second.clip;
    AudioClipPtr clip = LoadFile(path);
    asked[path] = {std::move(folder), clip};
    return clip;
}

AudioClipPtr AudioClip::LoadFile(const std::string& path) {
    const std::filesystem::path file = Resolve(path);
    const std::string key = file.string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const std::string name = file.stem().string();
    PcmData pcm;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("audio: cannot open '{}': no such readable file; the clip stays silent", key);
    } else {
        // One read of the whole file: sound files are large and a byte-wise copy shows at start.
        // Not zero-filled first: the read overwrites it.
        std::unique_ptr<uint8_t[]> bytes;
        size_t read = 0;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // tellg gives -1 on failure; then, as for an empty file, DecodeWav gets null and a length
        // of 0.
        if (size > 0) {
            bytes.reset(new uint8_t[static_cast<size_t>(size)]);
            in.read(reinterpret_cast<char*>(bytes.get()), size);
            // Counts the bytes that really arrived; after a short read the rest of the buffer is
            // uninitialised.
            read = static_cast<size_t>(in.gcount());
        }
        WavResult r = DecodeWav(bytes.get(), read, pcm);
        if (!r.ok) {
            Log::Error("audio: cannot decode '{}': {}; the clip stays silent", key, r.error);
            // Drops whatever the decoder had filled in before it failed.
            pcm = {};
        } else if (!r.warning.empty()) {
            Log::Error("audio: '{}': {}; playing the samples present", key, r.warning);
        }
    }
    // Gives a failed load a valid shape, since the constructor divides by channels and length() by
    // frequency.
    if (pcm.channels == 0) {
        pcm.channels = 1;
        pcm.frequency = 44100;
    }
    AudioClipPtr clip = std::make_shared<AudioClip>(Token{}, name, std::move(pcm.samples),
                                                    pcm.channels, pcm.frequency);
    cache.emplace(key, clip);
    return clip;
}

// Both tables must go: an entry left in the first would keep Load from reaching the file again.
void AudioClip::ClearCache() {
    AskedCache().clear();
    Cache().clear();
}
