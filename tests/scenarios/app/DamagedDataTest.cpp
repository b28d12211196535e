// Damages a copy of the shipped content folder and plays a mission on it through the real
// executable: every damaged file is named in one error line with the JSON pointer and the
// reason, nothing crashes, and the mission is still won. Each way of damage is one run with
// every file of the table damaged that way at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {
// Each way of damage becomes one parameterised test that picks its rows from kDamages. The test
// copies the content folder, lets Apply() damage the listed files, starts the game once through
// Play() and then looks for each row's error line with HasLine(). Exit status and mission result
// show that the game carried on with what it could still use. The order of the enumerators
// matters, because WayName() uses them as an index.
enum class Way { WrongType, HugeNumber, ArrayForObject, DeepNesting, Oversize, Truncated };

// One row of the table. Within one way a file is listed only once, because Apply() may leave it in
// a state that cannot be parsed again. Fields that a way does not use are empty strings.
struct Damage {
    Way way;
    const char* file;     // under the content folder
    const char* pointer;  // the value replaced (WrongType, HugeNumber, ArrayForObject, Deep)
    const char* value;    // its replacement (JSON), for the first three ways
    // May be just the beginning of the message, as in "/guns/2/price: must be from", because
    // HasLine() compares only as many characters as are given here.
    const char* line;     // the expected error line after "<file name>: "
};

// Level 0 is the one played, so the level damaged is another.
constexpr Damage kDamages[] = {
    {Way::WrongType, "weapons.json", "/guns/1/settings/damage", R"("heavy")",
     "/guns/1/settings/damage: expected a whole number"},
    {Way::WrongType, "store.json", "/guns/0/price", R"("free")",
     "/guns/0/price: expected a whole number"},
    {Way::WrongType, "guns.json", "/guns/pistol/parts/0/shape", "7",
     "/guns/pistol/parts/0/shape: expected a text"},
    {Way::WrongType, "npcs.json", "/kinds/rifleman/hitPoints", "true",
     "/kinds/rifleman/hitPoints: expected a number"},
    {Way::WrongType, "settings.json", "/network/adServer", "7",
     "/network/adServer: expected a text"},
    {Way::WrongType, "input/bindings.json", "/keyboard/Jump", R"("space")",
     "/keyboard/Jump: must be a non-empty list of key names"},
    {Way::WrongType, "levels/level_03.json", "/tagetkill", R"("three")",
     "/tagetkill: expected a whole number"},
    {Way::WrongType, "bot.json", "/accuracy", "[0.8]", "/accuracy: expected a number"},
    {Way::HugeNumber, "weapons.json", "/guns/0/settings/maxAmmo", "1e308",
     "/guns/0/settings/maxAmmo: must be from 0 to 1000000 (is 1e+308)"},
    {Way::HugeNumber, "npcs.json", "/kinds/rifleman/ai/runSpeed", "1e308",
     "/kinds/rifleman/ai/runSpeed: must be from 0.1 to 20 (is 1e+308)"},
    {Way::HugeNumber, "input/bindings.json", "/mouse/Mouse X", "-1",
     "/mouse/Mouse X: must not be negative (is -1)"},
    {Way::HugeNumber, "input/touch_layout.json", "/zones/0/sensitivity", "1e308",
     "/zones/0/sensitivity: must be from -100000 to 100000 (is 1e+308)"},
    {Way::HugeNumber, "settings.json", "/network/requestTimeoutSeconds", "1e400",
     "/network/requestTimeoutSeconds: not a finite number"},
    {Way::HugeNumber, "store.json", "/guns/2/price", "1e30", "/guns/2/price: must be from"},
    {Way::ArrayForObject, "weapons.json", "/guns/2/settings", "[]",
     "/guns/2/settings: expected an object"},
    {Way::ArrayForObject, "npcs.json", "/kinds/marksman", "[]",
     "/kinds/marksman: expected an object"},
    {Way::ArrayForObject, "settings.json", "/store", "[]", "/store: expected an object"},
    {Way::ArrayForObject, "environment.json", "/bounds", "[]", "/bounds: expected an object"},
    {Way::ArrayForObject, "lang/fr.json", "/strings", "[]", "/strings: expected an object"},
    {Way::ArrayForObject, "input/touch_layout.json", "/layouts", "[]",
     "/layouts: expected an object"},
    {Way::DeepNesting, "weapons.json", "/guns/3", "", "/guns/3/0/0/0/0"},
    {Way::DeepNesting, "store.json", "/guns/1", "", "/guns/1/0/0/0/0"},
    {Way::DeepNesting, "npcs.json", "/kinds/officer", "", "/kinds/officer/0/0/0/0"},
    {Way::DeepNesting, "input/bindings.json", "/gamepad", "", "/gamepad/0/0/0/0"},
    {Way::DeepNesting, "levels/level_04.json", "/props", "", "/props/0/0/0/0"},
    {Way::Oversize, "weapons.json", "", "", "/: larger than 16777216 bytes"},
    {Way::Oversize, "npcs.json", "", "", "/: larger than 16777216 bytes"},
    {Way::Oversize, "store.json", "", "", "/: larger than 16777216 bytes"},
    {Way::Oversize, "settings.json", "", "", "/: larger than 16777216 bytes"},
    {Way::Oversize, "input/touch_layout.json", "", "", "/: larger than 16777216 bytes"},
    {Way::Truncated, "weapons.json", "", "", ": not valid JSON"},
    {Way::Truncated, "store.json", "", "", ": not valid JSON"},
    {Way::Truncated, "npcs.json", "", "", ": not valid JSON"},
    {Way::Truncated, "environment.json", "", "", ": not valid JSON"},
    {Way::Truncated, "input/bindings.json", "", "", ": not valid JSON"},
    {Way::Truncated, "lang/es.json", "", "", ": not valid JSON"},
    {Way::Truncated, "bot.json", "", "", ": not valid JSON"},
    {Way::Truncated, "guns.json", "", "", ": not valid JSON"},
};

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Damages one file in place. Oversize and Truncated work on the raw bytes and return early, while
// the other ways parse the file first and so need it to be valid JSON. It returns void because the
// ASSERT macros need that; a failed one leaves only this function, and the caller goes on.
void Apply(const Damage& d, const std::filesystem::path& content) {
    const std::filesystem::path file = content / d.file;
    const std::string text = ReadText(file);
    // 16u << 20 is 16777216, the size named in the expected message, so the file becomes one byte
    // larger than that.
    if (d.way == Way::Oversize) {
        // Sparse: the reader refuses it by its size before reading a byte.
        std::filesystem::resize_file(file, (16u << 20) + 1);
        return;
    }
    if (d.way == Way::Truncated) {
        // The text is already in memory, so opening the file with trunc loses nothing. Keeping the
        // first half, 500 bytes of 1000 for example, leaves the outermost brace unclosed.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
        return;
    }
    // The value is swapped as text, for numbers no JSON library would write ("1e400"): a
    // placeholder no shipped file holds goes in first.
    nlohmann::json doc = nlohmann::json::parse(text);
    const nlohmann::json::json_pointer at(d.pointer);
    // For a missing member, doc[at] would quietly create it, and the test would then damage a
    // place that the shipped file does not have.
    ASSERT_TRUE(doc.contains(at)) << d.file << d.pointer;
    doc[at] = "@@damage@@";
    std::string dumped = doc.dump(1);
    // The quotes are part of the marker, so the replacement goes in as bare JSON: 7 becomes a
    // number, and a text has to bring its own quotes, as "heavy" does in the table.
    const std::string marker = "\"@@damage@@\"";
    const size_t where = dumped.find(marker);
    ASSERT_NE(where, std::string::npos);
    // The 10000 opening and 10000 closing brackets are well-formed JSON, so only the depth can be
    // refused. Each array is element 0 of the one around it, which is why the expected pointers go
    // on as /0/0/0/0.
    const std::string value = d.way == Way::DeepNesting
                                  ? std::string(10000, '[') + std::string(10000, ']')
                                  : std::string(d.value);
    dumped.replace(where, marker.size(), value);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << dumped;
}

// Keeps the two output streams apart, so that an error line is looked for only in what the game
// wrote to standard error.
struct GameRun {
    int status = -1;
    std::string out;  // standard output: the console's answers
    std::string log;  // standard error: the error lines
};

// Plays level 0 on the given content. The script first checks that the menu is reached, then
// starts the level and lets five frames pass before it turns the bot on and uses kill. The limit
// of 60 on waituntil keeps a mission that does not end from blocking the test.
GameRun Play(const std::filesystem::path& content, const std::filesystem::path& data) {
    // The shell opens the error file before the game starts, so its folder has to exist by then.
    std::filesystem::create_directories(data);
    const std::filesystem::path err = data / "stderr.txt";
    const std::string cmd =
        std::string(BREACHLINE_EXE) + " --headless --fixed-dt 0.05 --seed 1 --content-dir " +
        content.string() + " --data-dir " + data.string() +
        R"( --cmd "wait 1.5; expect scene == FPS_Menu; level 0; frames 5; bot on; kill 99; )"
        R"(waituntil mission.state != playing 60; )"
        R"(get mission.state; quit" 2>)" +
        err.string();
    const CommandOutcome run = RunCommand(cmd);
    GameRun r;
    r.status = run.status;
    r.out = run.out;
    // Read only after the command has returned, when the log is complete.
    r.log = ReadText(err);
    return r;
}

// Whether one line of the log names the file (by its name) followed by the expected text.
bool HasLine(const std::string& log, const Damage& d) {
    // Only the last part of the path counts: levels/level_03.json is looked for as "level_03.json:
    // ".
    const std::string name = std::filesystem::path(d.file).filename().string() + ": ";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(name);
        if (at == std::string::npos) continue;
        const std::string rest = line.substr(at + name.size());
        // A truncated file is reported with text of its own before ": not valid JSON", so that
        // phrase may stand anywhere after the name. For the other ways the pointer must follow the
        // name directly.
        if (d.way == Way::Truncated ? rest.find(d.line) != std::string::npos
                                    : rest.rfind(d.line, 0) == 0)
            return true;
    }
    return false;
}

class DamagedData : public ::testing::TestWithParam<Way> {};

TEST_P(DamagedData, every_file_is_named_with_pointer_and_reason_and_the_mission_is_won) {
    TempFolder temp;
    const std::filesystem::path content = temp / "content";
    // The copy has to be recursive, because the table also names files in the input, levels and
    // lang folders.
    std::filesystem::copy(std::filesystem::path(BREACHLINE_SOURCE_DIR) / "data", content,
                          std::filesystem::copy_options::recursive);
    std::vector<Damage> damages;
    for (const Damage& d : kDamages)
        if (d.way == GetParam()) damages.push_back(d);
    // A way without rows would otherwise pass without checking a single file.
    ASSERT_FALSE(damages.empty());
    // All the damage is done before the one run, so an error in one file must not keep the others
    // from being reported.
    for (const Damage& d : damages) Apply(d, content);

    const GameRun r = Play(content, temp / "data");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.out.find("mission.state = won"), std::string::npos) << r.out << r.log;
    for (const Damage& d : damages)
        EXPECT_TRUE(HasLine(r.log, d)) << d.file << ": expected \"" << d.line << "\" in\n" << r.log;
    // The C++ runtime prints this when an exception is not caught.
    EXPECT_EQ(r.log.find("terminate called"), std::string::npos) << r.log;
    // UBSan by default reports an error and lets the program go on, so the exit status need not
    // show it.
    EXPECT_EQ(r.log.find("runtime error"), std::string::npos) << r.log;  // UBSan
}

// Turns the parameter into the test's name suffix. The names follow the order of Way, so Oversize,
// with value 4, gives "oversize"; a new way needs its name at the same position.
std::string WayName(const ::testing::TestParamInfo<Way>& info) {
    static const char* const names[] = {"wrong_type",   "huge_number", "array_for_object",
                                        "deep_nesting", "oversize",    "truncated"};
    return names[static_cast<int>(info.param)];
}

// A new way has to be listed here as well, or its rows in the table are not run.
INSTANTIATE_TEST_SUITE_P(ShippedContent, DamagedData,
                         ::testing::Values(Way::WrongType, Way::HugeNumber, Way::ArrayForObject,
                                           Way::DeepNesting, Way::Oversize, Way::Truncated),
                         WayName);
}  // namespace
