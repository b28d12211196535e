/*
 * Checks how the data folder is chosen and created: an override comes first, then an absolute
 * XDG_DATA_HOME, then .local/share under HOME. The environment and the override belong to the
 * whole process, so ScopedEnv puts variables back and the tests that set an override clear it
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "support/TempFolder.h"

namespace {
// Sets or unsets an environment variable for one scope, restoring the old value after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer from getenv. An unset
        // variable leaves old_ without a value, which differs from one set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, follows_xdg_data_home_then_home_and_creates_the_folder) {
    TempFolder temp;
    const std::string home = (temp / "home").string();
    const std::string xdg = (temp / "xdg").string();
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expected;
    } cases[] = {
        {xdg, temp / "xdg" / "breachline"},
        {std::nullopt, temp / "home" / ".local" / "share" / "breachline"},
        {"", temp / "home" / ".local" / "share" / "breachline"},
        {"relative/data", temp / "home" / ".local" / "share" / "breachline"},  // not absolute
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::Path(), c.expected) << c.xdgDataHome.value_or("(unset)");
        // The last three cases share one folder, so the first of them is the one that shows it
        // being created.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST(DataFolder, override_wins_until_cleared) {
    TempFolder temp;
    ScopedEnv xdgEnv("XDG_DATA_HOME", (temp / "xdg").string());
    DataFolder::SetOverride(temp / "chosen" / "dir");
    EXPECT_EQ(DataFolder::Path(), temp / "chosen" / "dir");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "chosen" / "dir"));
    DataFolder::ClearOverride();
    EXPECT_EQ(DataFolder::Path(), temp / "xdg" / "breachline");
}

TEST(DataFolder, a_folder_that_cannot_be_made_is_logged_and_still_returned) {
    TempFolder temp;
    // A regular file stands where a parent folder is needed, so "data" cannot be created below it,
    // whatever rights the user has.
    std::ofstream(temp / "file") << "not a folder";
    DataFolder::SetOverride(temp / "file" / "data");
    Log::Capture capture;
    EXPECT_EQ(DataFolder::Path(), temp / "file" / "data");
    DataFolder::ClearOverride();
    EXPECT_TRUE(capture.Contains((temp / "file" / "data").string()));
}
}  // namespace
