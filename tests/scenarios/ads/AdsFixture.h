/*
 * Gives the ad tests both ends of the conversation: the server's script and the running game.
 * Setters store the replies, the HTTP handlers look them up when the game asks, and one mutex
 * guards that state because the handlers run on other threads than the test. A test sets the
 * replies, calls StartGame, then Launch for the menu or PlayYard for a mission, and drives the
 * game with Press. The server outlives a stopped game, so one test can run several games against
 * it and rewrite the script in between.
 */
#pragma once
// The whole game headless with a scripted ad server of the test's own: a real cpp-httplib server
// on 127.0.0.1 that answers the reachability probe, the remote configuration and each
// provider's fills as the test says, and records the fills asked for. The game talks to it over
// real HTTP through its settings; every frame waits for the replies in flight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "game/ads/AdsIds_ZK.h"
#include "scenarios/mission/MissionFixture.h"
#include "scenes/GameScenes.h"
#include "support/GameFixture.h"
#include "support/LocalHttpServer.h"

// The same values script the configuration and the fills; for the configuration, Fill means that
// the stored body is sent.
enum class Reply { Fill, NoFill, NotFound, ServerError, Slow, Timeout, Malformed, Oversized };

class ScriptedAdServer {
  public:
    static constexpr float kTimeout = 0.5f;  // the game's request timeout in these tests, s

    ScriptedAdServer() {
        httplib::Server& s = http_.server();
        s.Get("/ping", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = pingStatus;
            res.set_content("ok", "text/plain");
        });
        s.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            Reply reply;
            std::string body;
            {
                // The script is copied under the lock and answered after its release: Slow and
                // Timeout sleep in Answer, and holding the mutex there would stall the other
                // handlers and the setters.
                std::lock_guard lock(mutex_);
                reply = configReply;
                body = config;
            }
            Answer(reply, body, res);
        });
        s.Get("/fill", [this](const httplib::Request& req, httplib::Response& res) {
            // The number indexes the four rows of fills directly, so a request must name a
            // provider from 0 to 3.
            const int provider = std::stoi(req.get_param_value("provider"));
            const int kind = req.get_param_value("kind") == "rewarded" ? 1 : 0;
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                // Recorded before the reply is looked up, so asks that get no ad count too. An
                // entry reads "0 interstitial Static"; an empty location leaves a trailing space,
                // as in "3 interstitial ".
                asked_.push_back(req.get_param_value("provider") + " " +
                                 req.get_param_value("kind") + " " +
                                 req.get_param_value("location"));
                reply = fills[static_cast<size_t>(provider)][static_cast<size_t>(kind)];
            }
            // FillBody takes the same non-recursive mutex, so it may only be called once the block
            // above has released it.
            Answer(reply, FillBody(), res);
        });
        s.Get("/pictures/(.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Counted before the 404 check, so refused asks are included.
            ++pictureAsks_;
            if (pictureBytes_.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(pictureBytes_, "image/png");
        });
        EXPECT_TRUE(http_.Start());
    }

    // The card's 0.5 s close delay and 1 s video length are what the tests' waits of 0.6 s and 1.2
    // s must exceed. The picture key brings its own leading comma, so the JSON is valid with or
    // without it.
    std::string FillBody() {
        std::lock_guard lock(mutex_);
        const std::string picture =
            picture_.empty() ? std::string() : R"(, "picture": ")" + picture_ + "\"";
        return R"({"fill": true, "ad": {"id": "t1", "title": "Test ad", "body": "Body",
                   "colour": "#336699", "closeDelay": 0.5, "seconds": 1,
                   "reward": {"amount": 1, "currency": "coins"})" +
               picture + "}}";
    }
    // Every fill names `path` as its picture, answered with `bytes` (empty: 404).
    void SetPicture(std::string path, std::string bytes) {
        std::lock_guard lock(mutex_);
        picture_ = std::move(path);
        pictureBytes_ = std::move(bytes);
        pictureAsks_ = 0;
    }
    int pictureAsks() {
        std::lock_guard lock(mutex_);
        return pictureAsks_;
    }

    // The "network" settings section that points the game here.
    std::string Network() const {
        return R"({"adServer": ")" + http_.Url("") + R"(", "requestTimeoutSeconds": )" +
               std::to_string(kTimeout) + "}";
    }

    // Replaces both kinds at once, so pass NoFill for the one a test does not want. It changes
    // later replies only, not an ad the game already holds.
    void SetFill(int provider, Reply interstitial, Reply rewarded) {
        std::lock_guard lock(mutex_);
        fills[static_cast<size_t>(provider)] = {interstitial, rewarded};
    }
    void SetConfig(std::string body, Reply reply = Reply::Fill) {
        std::lock_guard lock(mutex_);
        config = std::move(body);
        configReply = reply;
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    void ClearAsked() {
        std::lock_guard lock(mutex_);
        asked_.clear();
    }

    // Assigned directly rather than through a locking setter, so set it before StartGame.
    int pingStatus = 200;

  private:
    static void Answer(Reply reply, const std::string& body, httplib::Response& res) {
        using namespace std::chrono_literals;
        switch (reply) {
            case Reply::Fill:
                res.set_content(body, "application/json");
                break;
            case Reply::NoFill:
                res.set_content(R"({"fill": false})", "application/json");
                break;
            case Reply::NotFound:
                res.status = 404;
                break;
            case Reply::ServerError:
                res.status = 500;
                break;
            case Reply::Slow:  // late, but inside the timeout
                std::this_thread::sleep_for(200ms);
                res.set_content(body, "application/json");
                break;
            case Reply::Timeout:
                // Longer than kTimeout (900 ms against 500 ms). The body is still a good one, so
                // lateness alone makes the request fail.
                std::this_thread::sleep_for(900ms);
                res.set_content(body, "application/json");
                break;
            case Reply::Malformed:
                res.set_content(R"({"fill": true, "ad": )", "application/json");
                break;
            case Reply::Oversized:
                // 5u << 20 is 5,242,880 spaces. Leading blanks are legal JSON, so only the size
                // sets this reply apart from Fill.
                res.set_content(std::string(5u << 20, ' ') + body, "application/json");
                break;
        }
    }

    std::mutex mutex_;
    // Indexed by provider, then by kind: 0 interstitial, 1 rewarded. With NoFill as the default, a
    // test scripts only the providers it wants to fill.
    std::array<std::array<Reply, 2>, 4> fills{{{Reply::NoFill, Reply::NoFill},
                                               {Reply::NoFill, Reply::NoFill},
                                               {Reply::NoFill, Reply::NoFill},
                                               {Reply::NoFill, Reply::NoFill}}};
    std::string config = "{}";
    Reply configReply = Reply::Fill;
    std::string picture_;
    std::string pictureBytes_;
    int pictureAsks_ = 0;
    std::vector<std::string> asked_;
    // Declared last so that it is destroyed first, while the mutex and the script its handlers use
    // still exist.
    LocalHttpServer http_;
};

class AdsFixture : public GameFixture {
  protected:
    AdsFixture() : GameFixture("bl-ads-") {}

    // Starts the game on the scripted server (set its replies first).
    void StartGame() { ASSERT_TRUE(HeadlessGame::Start(folder_, server.Network())); }

    // The start-up scene, as a launch does, until the menu is up.
    void Launch() {
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(SceneManager::Get().LoadScene(0));
        SceneManager::Get().SwitchIfPending();
        ASSERT_TRUE(RunUntil(
            [] {
                const Scene* s = SceneManager::Get().active();
                return s && s->name() == kMenuSceneName;
            },
            5.0f));
        Frames(2);
    }

    // A mission on the yard's goal-less level 0, started straight from the console.
    void PlayYard() {
        const std::filesystem::path content = folder_ / "content";
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before UseContent runs. Streams create no folders: content/levels must already exist.
        std::ofstream(content / "environment.json") << kYardEnvironment;
        std::ofstream(content / "levels" / "level_00.json") << YardLevel(0, 0, 0, "");
        UseContent();
        StartLevel(0, 3);
    }

    void Press(const std::string& name) {
        // Any other console reply is recorded as a failure without ending the test. The frame
        // afterwards lets the game act on the press before the caller checks the result.
        EXPECT_EQ(Run("press \"" + name + "\""), "pressed " + name);
        Frames(1);
    }

    using GameFixture::Shown;
    GameObject* Find(const std::string& name) { return SceneManager::Get().Find(name); }
    // Declaring this overload would hide the base class's Shown, hence the using-declaration
    // above: tests pass either a name or an object.
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    PrefsStore& prefs() { return PrefsStore::Get(); }

    ScriptedAdServer server;
};
