/*
 * Names the feed's files inside the data folder, checks that they exist and turns an icon file
 * into a sprite. GetSprite builds the path from the item index, LoadPNG reads the bytes under a
 * size cap, and DecodePNG checks the header before handing them to the texture decoder; a null
 * from one step passes up to the caller. The class keeps no state, so GetSprite reads and decodes
 * the file again on each call.
 */
#include "game/promo/SelfCrossPromoUtils.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Reads four bytes, most significant first; the caller must have checked that at + 3 is inside b.
// The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
// bits. Bytes 00 00 02 00 give 512.
std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) |
           (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
}  // namespace

std::filesystem::path SelfCrossPromoUtils::GetSettingsFilePath() {
    return DataFolder::Path() / kDescriptorFile;
}

bool SelfCrossPromoUtils::ConfigFileExists() {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return std::filesystem::is_regular_file(GetSettingsFilePath(), error);
}

std::filesystem::path SelfCrossPromoUtils::GetImagePath(int index) {
    return DataFolder::Path() / ("SelfCrossPromo_" + std::to_string(index) + ".png");
}

bool SelfCrossPromoUtils::ImageExists(int index) {
    std::error_code error;
    return std::filesystem::is_regular_file(GetImagePath(index), error);
}

std::shared_ptr<Texture> SelfCrossPromoUtils::DecodePNG(std::string_view bytes,
                                                        const std::string& name) {
    // The header says the size before anything is decoded: a huge picture is refused here
    // instead of being allocated.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR") {
        Log::Error("SelfCrossPromo: {}: not a PNG image; no icon is shown", name);
        return nullptr;
    }
    // Width sits in bytes 16 to 19 and height in 20 to 23, hence the minimum of 24 bytes tested
    // above.
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide) {
        Log::Error(
            "SelfCrossPromo: {}: icon of {} x {} pixels (at most {} a side); no icon is "
            "shown",
            name, w, h, kMaxIconSide);
        return nullptr;
    }
    auto texture =
        Texture::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), name);
    if (texture) {
        texture->repeat = false;
        texture->Apply();
    }
    return texture;
}

std::shared_ptr<Texture> SelfCrossPromoUtils::LoadPNG(const std::filesystem::path& path) {
    std::string bytes;
    if (!AtomicFile::Read(path, kMaxIconBytes, bytes)) {
        Log::Error("SelfCrossPromo: {}: cannot be read or larger than {} bytes; no icon is shown",
                   path.string(), kMaxIconBytes);
        return nullptr;
    }
    return DecodePNG(bytes, path.filename().string());
}

std::shared_ptr<Sprite> SelfCrossPromoUtils::GetSprite(int index) {
    auto texture = LoadPNG(GetImagePath(index));
    if (!texture) return nullptr;
    // The whole picture, centred in the panel's icon frame.
    return std::make_shared<Sprite>(std::move(texture));
}
