// The player's console commands and values, as a script or a person uses them.
#include <cstdio>

#include "PlayerFixture.h"
#include "engine/core/Console.h"
#include "game/combat/player/PlayerCommands.h"

namespace {
class PlayerConsole : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Load({0, 0, 0});
        Console::Get().Reset();
        Console::Get().SetEcho(false);
    }
    // Clears the output first, so the last line returned belongs to this command. A command that
    // prints nothing gives an empty string.
    std::string Run(const std::string& line) {
        Console::Get().ClearOutput();
        Console::Get().Execute(line);
        const auto& out = Console::Get().output();
        return out.empty() ? std::string() : out.back();
    }
    // A name without a value gives "?", which fails the comparison instead of throwing.
    std::string Var(const std::string& name) { return Console::Get().GetVar(name).value_or("?"); }
};

TEST_F(PlayerConsole, damage_heal_and_god_change_the_players_health) {
    Run("damage 30");
    EXPECT_EQ(Var("player.hitPoints"), "170");
    Run("heal 500");
    EXPECT_EQ(Var("player.hitPoints"), "200");
    EXPECT_EQ(Var("player.maximumHitPoints"), "200");
    // Each call flips the flag, so the 50 damage between the two calls must leave all 200 points.
    EXPECT_EQ(Run("god"), "god = true");
    Run("damage 50");
    EXPECT_EQ(Var("player.hitPoints"), "200");
    EXPECT_EQ(Run("god"), "god = false");
}

TEST_F(PlayerConsole, bad_arguments_print_the_usage_and_change_nothing) {
    // With this tight box, 151 on x and -11 on y are each just one unit outside.
    SetTeleportBounds({-150, -10, -150}, {150, 60, 150});
    const std::string position = Var("player.position");
    // 1e39 does not fit a float, whose largest value is about 3.4e38. 3e38 does fit, so there it
    // is the bounds that refuse it.
    for (const char* line :
         {"damage lots", "damage -1000", "damage nan", "damage inf", "damage 1e39", "heal -50",
          "heal nan", "heal", "heal 5 5", "teleport 1 2", "teleport 3e38 -3e38 3e38",
          "teleport 151 0 0", "teleport 0 -11 0", "teleport 0 0 nan", "teleport 1 2 3 4"}) {
        EXPECT_NE(Run(line).find("; usage: "), std::string::npos) << line;
    }
    EXPECT_EQ(Var("player.hitPoints"), "200");
    EXPECT_EQ(Var("player.position"), position);
    // Widens the box again so that the tight one is not left behind for later tests.
    SetTeleportBounds(glm::vec3(-10000.0f), glm::vec3(10000.0f));
}

TEST_F(PlayerConsole, teleport_moves_the_feet_and_lands_without_fall_damage) {
    // Lets the body settle first, so the teleport starts from a grounded player.
    Seconds(1.0f);
    EXPECT_EQ(Var("player.grounded"), "true");
    Run("teleport 10 0 -4");
    Seconds(0.5f);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(Var("player.position").c_str(), "%f %f %f", &x, &y, &z), 3);
    EXPECT_NEAR(x, 10, 0.05);
    EXPECT_NEAR(y, 0, 0.05);
    EXPECT_NEAR(z, -4, 0.05);
    EXPECT_EQ(Var("player.zoomed"), "false");
    EXPECT_EQ(Var("player.hitPoints"), "200");
}
}  // namespace
