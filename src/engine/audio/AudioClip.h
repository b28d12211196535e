#pragma once
// A sound held in memory as signed 16-bit PCM, mono or stereo. Clips are shared: sources hold
// them by pointer, and Load keeps one clip per file for the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
  public:
    // Reads a WAV file, once per path; a relative path is taken from the game's data folder
    // (e.g. "sounds/btn_click.wav"). A missing or undecodable file logs its path and the reason,
    // and gives a silent clip of length 0, so whatever plays it simply stays quiet.
    static AudioClipPtr Load(const std::string& path);
    // A clip from samples made in code; bad shapes (channels not 1 or 2, rate not positive,
    // a partial frame) log and give a silent clip.
    static AudioClipPtr Create(std::string name, std::vector<int16_t> interleaved, int channels,
                               int frequency);
    // Forgets the loaded files (tests); clips still held elsewhere stay valid.
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // file name without folder and extension
    float length() const;                              // seconds at pitch 1
    int samples() const { return frames_; }            // frames (samples per channel)
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    bool empty() const { return frames_ == 0; }
    const std::vector<int16_t>& data() const { return data_; }
    uint64_t id() const { return id_; }  // unique for the run; keys the device's buffer

  private:
    struct Token {};
    static AudioClipPtr LoadFile(const std::string& path);

  public:
    AudioClip(Token, std::string name, std::vector<int16_t> data, int channels, int frequency);

  private:
    std::string name_;
    std::vector<int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    uint64_t id_ = 0;
};
