#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {
// The renderer saves its linked programs in the data folder and links them from there the next
// time: the pictures must be the same whichever way a program was made.
class ProgramCacheRenderTest : public RenderFixture {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("bl_programs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        RenderFixture::SetUp();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        DataFolder::ClearOverride();
        fs::remove_all(folder_);
    }

    // A fresh renderer (a new context) draws the scene at every preset.
    std::vector<RgbaImage> DrawPresets() {
        RenderFixture::TearDown();
        RenderFixture::SetUp();
        Load([](Scene& s) {
            AddCamera(s, {0, 3, -6}, {0, 0.5f, 0});
            AddSun(s);
            AddMesh(s, "Floor", Mesh::Box({20, 0.2f, 20}), glm::vec4(0.4f, 0.7f, 0.3f, 1), {});
            GameObject& crate =
                AddMesh(s, "Crate", Mesh::Box(glm::vec3(1.5f)), glm::vec4(1), {0, 0.85f, 0});
            crate.GetComponent<MeshRenderer>()->material().SetMainTexture(
                Texture::Solid(180, 120, 60));
        });
        Frames(1);
        std::vector<RgbaImage> images;
        for (int level = 0; level < QualitySettings::kLevels; ++level) {
            QualitySettings::SetQualityLevel(level);
            images.push_back(Draw());
        }
        return images;
    }

    std::map<fs::path, std::string> SavedPrograms() const {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_ / "glprograms")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    static void ExpectSamePictures(const std::vector<RgbaImage>& got,
                                   const std::vector<RgbaImage>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].pixels, want[i].pixels) << "preset " << i;
    }

    fs::path folder_;
};
}  // namespace

TEST_F(ProgramCacheRenderTest, saved_programs_draw_the_same_and_damaged_ones_are_rebuilt) {
    const std::vector<RgbaImage> compiled = DrawPresets();
    const std::map<fs::path, std::string> saved = SavedPrograms();
    // Both colour pairs of the presets' lighting, the depth and sky programs and the rest.
    EXPECT_GE(saved.size(), 8u);

    {
        Log::Capture log;
        ExpectSamePictures(DrawPresets(), compiled);
        EXPECT_EQ(SavedPrograms(), saved) << "a loaded program was saved again";
        for (const Log::Line& line : log.Lines())
            EXPECT_NE(line.channel, LogChannel::Error) << line.text;
    }

    // Damaged on disk: one file with a byte of its binary changed, one cut short, one empty.
    auto it = saved.begin();
    const fs::path flipped = (it++)->first, cut = (it++)->first, emptied = (it++)->first;
    {
        std::string bytes = saved.at(flipped);
        bytes.back() = static_cast<char>(bytes.back() ^ 0x40);
        std::ofstream(flipped, std::ios::binary) << bytes;
        std::ofstream(cut, std::ios::binary) << saved.at(cut).substr(0, saved.at(cut).size() / 2);
        std::ofstream(emptied, std::ios::binary | std::ios::trunc);
    }
    Log::Capture log;
    ExpectSamePictures(DrawPresets(), compiled);
    EXPECT_TRUE(log.Contains(flipped.string() + ": checksum: does not match the binary"));
    EXPECT_TRUE(log.Contains(cut.string() + ": size: says "));
    EXPECT_TRUE(log.Contains(emptied.string() + ": header: 0 bytes, shorter than a header"));
    EXPECT_EQ(SavedPrograms(), saved) << "the damaged files are replaced by good ones";
}
