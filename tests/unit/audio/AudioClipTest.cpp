/*
 * Checks how WAV files and samples made in code become clips, and that bad input gives a silent
 * clip instead of a failure the caller must handle. Tests write files into a folder of their own,
 * load them by path and, where sound matters, play them into the loopback mixer. Loaded clips are
 * cached across calls, so the fixture clears the cache after each test and the test without a
 * fixture does it itself.
 */
#include <filesystem>
#include <fstream>

#include "AudioTestKit.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {
class AudioClipTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The test name in the path keeps the files of different tests apart under the same seed.
        folder_ = fs::temp_directory_path() /
                  ("bl_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The base goes first, so the engine, device and cached clips are finished with before
        // their files are deleted.
        AudioTest::TearDown();
        fs::remove_all(folder_);
    }
    // Subfolders in the name must already exist, since a file stream does not create them. The
    // stream is a temporary, closed at the end of its statement, so the file is complete when the
    // path is returned.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = folder_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    fs::path folder_;
};

// Makes 16-bit mono at 22050 Hz; 0.5 s gives 11025 samples. Each sample is stored low byte first,
// as WAV requires: -2 is 0xFFFE and becomes FE, FF.
std::vector<uint8_t> ToneWav(float hz, float seconds) {
    WavSpec w;
    const int n = static_cast<int>(seconds * 22050);
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / 22050.0));
        w.data.push_back(static_cast<uint8_t>(v));
        w.data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    return MakeWav(w);
}
}  // namespace

TEST_F(AudioClipTest, wav_file_loads_once_knows_its_length_and_is_heard) {
    const std::string path = Write("shot.wav", ToneWav(440, 0.5f));
    AudioClipPtr clip = AudioClip::Load(path);
    EXPECT_EQ(clip->name(), "shot");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    // Equal pointers show that the second call returned the same clip and did not decode the file
    // again.
    EXPECT_EQ(AudioClip::Load(path), clip);

    Load();
    AudioSource& source = AddSource();
    source.clip = clip;
    source.Play();
    EXPECT_GT(Render(0.2f).Slice(0.05f, 0.2f).Rms(), 0.1);
}

TEST_F(AudioClipTest, missing_or_undecodable_wav_logs_its_path_once_and_stays_silent) {
    const std::string missing = (folder_ / "nope.wav").string();
    // A run of equal bytes cannot begin with the RIFF tag, so the decoder has to reject it.
    const std::string garbage = Write("noise.wav", std::vector<uint8_t>(300, 0x5A));
    Load();
    for (const std::string& path : {missing, garbage}) {
        SCOPED_TRACE(path);
        // Made anew for each path, so each count starts at zero.
        Log::Capture log;
        AudioClipPtr clip = AudioClip::Load(path);
        // A failed load still returns a clip object, which is why the source below can be given it
        // and played like any other.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Count(path), 1u);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0f);

        AudioSource& source = AddSource();
        source.clip = clip;
        source.Play();
        source.PlayOneShot(clip);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(Render(0.1f).Rms(), 0.0);
        AudioClip::Load(path);
        EXPECT_EQ(log.Count(path), 1u);  // the cache remembers the failure too
    }
}

TEST_F(AudioClipTest, clips_made_in_code_with_a_bad_shape_are_silent) {
    Log::Capture log;
    // Nine samples divide evenly by three channels, so it is the channel count itself that is
    // refused here. The next two fail on a rate of zero and on nine samples not filling whole
    // stereo frames.
    EXPECT_TRUE(AudioClip::Create("three", std::vector<int16_t>(9, 100), 3, 22050)->empty());
    EXPECT_TRUE(AudioClip::Create("rate", std::vector<int16_t>(9, 100), 1, 0)->empty());
    EXPECT_TRUE(AudioClip::Create("odd", std::vector<int16_t>(9, 100), 2, 22050)->empty());
    EXPECT_EQ(log.Count("stays silent"), 3u);
}

TEST(ShippedSounds, every_file_in_data_sounds_decodes_as_short_22050_hz_mono) {
    const fs::path folder = fs::path(BREACHLINE_SOURCE_DIR) / "data" / "sounds";
    ASSERT_TRUE(fs::is_directory(folder));
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        PcmData pcm;
        WavResult r = DecodeWav(bytes.data(), bytes.size(), pcm);
        // Stops at the first file that does not decode, as the checks after it need the samples.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.warning.empty()) << r.warning;
        EXPECT_EQ(pcm.frequency, 22050);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_LE(pcm.samples.size(), 22050u * 6);  // no sound longer than 6 s
        int peak = 0;
        // Widened to int first, because the lowest 16-bit value, -32768, has no positive
        // counterpart in 16 bits.
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << "nearly silent";
        ++count;
    }
    // Without a minimum, an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(count, 50);

    // Game code names them relative to the data folder.
    Log::Capture log;
    AudioClipPtr click = AudioClip::Load("sounds/btn_click.wav");
    EXPECT_FALSE(click->empty());
    EXPECT_EQ(click->name(), "btn_click");
    EXPECT_FALSE(log.Contains("btn_click"));
    AudioClip::ClearCache();
}

TEST_F(AudioClipTest, a_relative_path_is_read_from_the_content_folder_of_the_moment) {
    // The same name in two content folders: asked again after the folder changes, the clip is
    // the other folder's file, and asked again under the first folder, the first file's clip.
    fs::create_directories(folder_ / "a" / "sounds");
    // Write does not make folders, so both are created up front. The two files differ in length,
    // 0.2 s and 0.4 s, which tells below which one was read.
    fs::create_directories(folder_ / "b" / "sounds");
    Write("a/sounds/step.wav", ToneWav(440, 0.2f));
    Write("b/sounds/step.wav", ToneWav(440, 0.4f));
    ContentFolder::SetOverride(folder_ / "a");
    const AudioClipPtr first = AudioClip::Load("sounds/step.wav");
    EXPECT_EQ(AudioClip::Load("sounds/step.wav"), first);
    ContentFolder::SetOverride(folder_ / "b");
    const AudioClipPtr second = AudioClip::Load("sounds/step.wav");
    ContentFolder::SetOverride(folder_ / "a");
    const AudioClipPtr again = AudioClip::Load("sounds/step.wav");
    ContentFolder::SetOverride({});
    EXPECT_FLOAT_EQ(first->length(), 0.2f);
    EXPECT_FLOAT_EQ(second->length(), 0.4f);
    // The same object as before, so loading the other folder's file neither replaced nor was
    // mistaken for the first one.
    EXPECT_EQ(again, first);
    AudioClip::ClearCache();
}
