#pragma once
// Files of the promotion feed in the player's data folder (beside prefs.db): the cached
// descriptor and one icon per item, and turning an icon file into a picture for the panel.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Sprite;
class Texture;

class SelfCrossPromoUtils {
  public:
    static constexpr const char* kDescriptorFile = "Kestrel_SelfCrossPromo.json";
    static constexpr std::size_t kMaxIconBytes = 2u << 20;  // a store icon is far smaller
    static constexpr int kMaxIconSide = 1024;               // pixels; larger icons are refused

    static std::filesystem::path GetSettingsFilePath();
    static bool ConfigFileExists();
    // SelfCrossPromo_<index>.png
    static std::filesystem::path GetImagePath(int index);
    static bool ImageExists(int index);
    // The icon of item index as a picture, or null (one log line) when it is not a readable PNG.
    static std::shared_ptr<Sprite> GetSprite(int index);
    static std::shared_ptr<Texture> LoadPNG(const std::filesystem::path& path);
    // The same for PNG bytes in memory; name is for the log line.
    static std::shared_ptr<Texture> DecodePNG(std::string_view bytes, const std::string& name);
};
