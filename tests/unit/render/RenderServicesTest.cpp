// The parts of the render module that must work the same with no GPU: quality levels, the
// screenshot command, textures and UI batches handed to the null renderer, and glTF loading.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HeadlessFixture.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

namespace {
// Gives each test an empty scene and a freshly reset console with echo off. The base SetUp has to
// come first, since Load uses what it prepares, and TearDown undoes the console changes before
// handing over to the base, so no output or setting reaches the next test.
class RenderServicesTest : public HeadlessFixture {
  protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        Load([](Scene&) {});
        Console::Get().Reset();
        Console::Get().SetEcho(false);
    }
    void TearDown() override {
        Console::Get().Reset();
        Console::Get().SetEcho(true);
        HeadlessFixture::TearDown();
    }
    // Puts the text in the system's temporary folder and hands back the full path. The stream is
    // an unnamed temporary, so it is flushed and closed at the end of its own statement; a loader
    // that opens the path afterwards sees the whole text. A file already there under that name is
    // overwritten.
    static std::string Write(const char* name, const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(RenderServicesTest, quality_levels_outside_zero_to_two_are_ignored) {
    Log::Capture capture;
    // A valid level goes in first so that the two refusals have a known value to leave in place. 7
    // and -1 then try both sides of the range, and the level must still read 1.
    QualitySettings::SetQualityLevel(1);
    QualitySettings::SetQualityLevel(7);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(capture.Contains("quality level 7 is not 0, 1 or 2"));
    // Each step up draws more: budget, distance, the sky's gradient, then shadows.
    const QualityPreset &low = QualitySettings::Preset(0), &mid = QualitySettings::Preset(1),
                        &high = QualitySettings::Preset(2);
    EXPECT_LT(low.particleBudget, mid.particleBudget);
    EXPECT_LT(mid.particleBudget, high.particleBudget);
    EXPECT_LT(low.drawDistance, mid.drawDistance);
    EXPECT_FALSE(low.skyGradient);
    EXPECT_TRUE(mid.skyGradient);
    EXPECT_FALSE(mid.shadows);
    EXPECT_TRUE(high.shadows);
}

TEST_F(RenderServicesTest, screenshot_is_not_available_headless) {
    // With its argument the command runs and answers for itself; without one, the argument count
    // is checked first and the usage text comes back instead.
    Console::Get().Execute("screenshot shot.png");
    EXPECT_EQ(Console::Get().output().back(), "not available");
    Console::Get().Execute("screenshot");
    EXPECT_EQ(Console::Get().output().back(),
              "screenshot: expected 1 argument (got 0); usage: screenshot FILE");
    EXPECT_FALSE(Screenshot::Capture("x.png"));
    // A frame is run before looking for the file, so a capture put off until the frame is drawn
    // would be noticed too.
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

TEST_F(RenderServicesTest, null_renderer_hands_out_textures_and_drops_ui_each_frame) {
    Renderer& r = Renderer::Get();
    const uint8_t px[4] = {1, 2, 3, 4};
    Log::Capture capture;
    // A width of 0 is refused with a log line and the id 0, which is why the ids handed out below
    // must differ from 0.
    EXPECT_EQ(r.CreateTexture(0, 4, px), 0u);
    EXPECT_TRUE(capture.Contains("CreateTexture"));
    // The same pixels sent twice still give two ids: textures are not shared by content, so
    // destroying one cannot take the other away.
    const TextureId a = r.CreateTexture(1, 1, px), b = r.CreateTexture(1, 1, px);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    r.DestroyTexture(a);
    // HasTexture is asked through NullRenderer, so this downcast holds only while the active
    // renderer is the null one.
    EXPECT_FALSE(static_cast<NullRenderer&>(r).HasTexture(a));

    UiBatch one, two;
    // One quad: four corners, six indices for its two triangles, and a single command that covers
    // those six.
    one.vertices.resize(4);
    one.indices = {0, 1, 2, 0, 2, 3};
    one.commands = {{0, 0, 6, {}}};
    two = one;
    r.SubmitUi(one);
    r.SubmitUi(two);  // appended: indices and commands move past the first batch
    // Worked through: the second batch's first index was 0 and becomes 4, because four vertices
    // lie before it, and its command starts at 6, because six indices do. Without the shift the
    // second quad would be drawn with the first one's corners.
    EXPECT_EQ(r.pendingUi().vertices.size(), 8u);
    EXPECT_EQ(r.pendingUi().indices[6], 4u);
    EXPECT_EQ(r.pendingUi().commands[1].firstIndex, 6u);
    Frames(1);
    // Running a frame empties the pending batch even though nothing is drawn; otherwise a long
    // headless run would pile up UI without end.
    EXPECT_TRUE(r.pendingUi().commands.empty());
}

TEST_F(RenderServicesTest, textures_load_from_png_and_report_bad_files) {
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the bytes.
    const std::string bad = Write("breachline-not-an-image.png", "hello");
    Log::Capture capture;
    EXPECT_EQ(Texture::Load(bad), nullptr);
    EXPECT_TRUE(capture.Contains(bad + ": cannot read the image"));
    // Two pixels in one row, four bytes each: opaque red, then blue with alpha 128. Red and blue
    // would trade places if the channel order were wrong, and the second pixel would change if
    // alpha were dropped or multiplied into the colour.
    RgbaImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    const std::string good =
        (std::filesystem::temp_directory_path() / "breachline-texture.png").string();
    ASSERT_TRUE(Screenshot::Write(image, good));
    auto t = Texture::Load(good);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->pixels(), image.pixels);
    std::remove(good.c_str());
    std::remove(bad.c_str());
    // A header claiming 9000×9000 is refused before anything that size is allocated.
    std::ifstream huge(
        std::string(BREACHLINE_SOURCE_DIR) + "/fuzz/corpus/texture_image/huge_header.png",
        std::ios::binary);
    // The braces stand for a default-made iterator, which marks the end of the stream, so the
    // whole file is read; binary mode keeps its bytes unaltered.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(huge)), {});
    // A wrong path would also give an empty vector, and Decode could then fail for a reason that
    // has nothing to do with the size in the header.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Texture::Decode(bytes.data(), bytes.size(), "icon.png"), nullptr);
    EXPECT_TRUE(capture.Contains("texture icon.png: cannot read the image (9000x9000 is larger"));
}

TEST_F(RenderServicesTest, gltf_triangles_come_in_mirrored_onto_left_handed_axes) {
    // One triangle, front face toward +Z in glTF's right-handed axes, moved by its node.
    // Positions (0,0,0), (1,0,0), (0,1,0) as little-endian floats, base64.
    const std::string gltf = R"({
      "asset": {"version": "2.0"}, "scene": 0,
      "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "buffers": [{"byteLength": 36,
        "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]
    })";
    // The buffer is embedded in the text as a data URI, so this one file is all the loader needs.
    const std::string path = Write("breachline-triangle.gltf", gltf);
    auto mesh = GltfLoader::Load(path);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertices.size(), 3u);
    // Vertex 1 starts at (1,0,0), the node moves it to (3,0,0), and negating x gives -3. Mirroring
    // before the move would give -1 + 2 = 1 instead.
    EXPECT_EQ(mesh->vertices[1], glm::vec3(-3, 0, 0));  // x mirrored after the node's move
    // The corners are taken through the index list because the winding lives there. After
    // mirroring, the original order 0, 1, 2 would give (-1,0,0) × (0,1,0) = (0,0,-1), facing away;
    // a positive z therefore needs two of the indices swapped as well.
    const glm::vec3 face =
        glm::cross(mesh->vertices[mesh->indices[1]] - mesh->vertices[mesh->indices[0]],
                   mesh->vertices[mesh->indices[2]] - mesh->vertices[mesh->indices[0]]);
    EXPECT_GT(face.z, 0.0f);  // still faces +Z, now wound the left-handed way
    Log::Capture capture;
    EXPECT_EQ(GltfLoader::Load(Write("breachline-bad.gltf", "{ nope")), nullptr);
    EXPECT_TRUE(capture.Contains("breachline-bad.gltf: cannot be read"));
    std::remove(path.c_str());
}
}  // namespace
