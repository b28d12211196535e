// The damage-direction arrow: its angle for sources around the player, its display windows for
// overlapping hits, and hits that come from nobody.
#include "PlayerFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/player/IndicatorDamage.h"

namespace {
class Indicator : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Load();
        Seconds(0.5f);
        arrow = IndicatorDamage::instance();
        ASSERT_NE(arrow, nullptr);
    }
    Transform& Source(glm::vec3 offset) {
        GameObject& a = SceneManager::Get().active()->CreateGameObject("Attacker");
        a.transform().SetPosition(player->transform().position() + offset);
        return a.transform();
    }
    float turn() const { return arrow->indicator->GetComponent<RectTransform>()->rotation; }
    bool shown() const { return arrow->indicator->activeSelf(); }
    IndicatorDamage* arrow = nullptr;
};

TEST_F(Indicator, the_angle_is_0_ahead_90_right_and_180_behind) {
    const Transform& me = player->transform();
    struct Case {
        glm::vec3 offset;  // source relative to the player, in his own axes
        float angle;
    } cases[] = {{{0, 0, 6}, 0}, {{6, 0, 0}, 90}, {{-6, 0, 0}, -90}, {{0, 0, -6}, 180}};
    for (const Case& c : cases) {
        const glm::vec3 source =
            me.position() + me.right() * c.offset.x + me.forward() * c.offset.z;
        const glm::vec3 incoming = glm::normalize(me.position() - source);
        const float a = IndicatorDamage::GetHitAngle(me, incoming);
        if (c.angle == 180)
            EXPECT_NEAR(std::fabs(a), 180.0f, 0.01f);
        else
            EXPECT_NEAR(a, c.angle, 0.01f) << c.offset.x << "," << c.offset.z;
    }
    // A source on the right turns the arrow clockwise.
    player->ApplyDamage(1, &Source(me.right() * 5.0f));
    Frames(2);
    EXPECT_NEAR(turn(), 90.0f, 0.5f);
}

TEST_F(Indicator, two_hits_one_and_a_half_seconds_apart_each_hide_at_their_own_end) {
    Transform& a = Source({4, 0, 4});
    player->ApplyDamage(1, &a);
    Frames(2);
    EXPECT_TRUE(shown());
    Seconds(1.5f);
    player->ApplyDamage(1, &a);
    Frames(2);
    EXPECT_TRUE(shown());
    Seconds(0.55f);  // 2 s after the first: its sequence hides the arrow
    EXPECT_FALSE(shown());
    Seconds(1.6f);  // past the second's end: still hidden
    EXPECT_FALSE(shown());
}

TEST_F(Indicator, a_hit_from_nobody_shows_the_last_direction_and_stops_the_turning) {
    Transform& a = Source(player->transform().right() * 5.0f);
    player->ApplyDamage(1, &a);
    Frames(2);
    ASSERT_NEAR(turn(), 90.0f, 0.5f);
    Seconds(2.1f);
    player->ApplyDamage(1, nullptr);  // a blast: no attacker
    Frames(2);
    EXPECT_TRUE(shown());
    EXPECT_NEAR(turn(), 90.0f, 0.5f);
    // The old attacker walks behind the player: the arrow does not follow him any more.
    a.SetPosition(player->transform().position() - player->transform().forward() * 5.0f);
    Frames(3);
    EXPECT_NEAR(turn(), 90.0f, 0.5f);
    // The next hit with an attacker turns it again.
    player->ApplyDamage(1, &a);
    Frames(2);
    EXPECT_NEAR(std::fabs(turn()), 180.0f, 0.5f);
}
}  // namespace
