/*
 * Runs the Http client against a local server and checks replies, failures, cancelling and
 * shutdown. Sending only starts a request; callbacks run inside DeliverCompletions, so a test
 * sends, then delivers, then looks at the result. The fixture turns on waiting for replies, which
 * makes one delivery enough, and one test turns it off to poll as a frame loop would. Http is one
 * instance for the whole process, so the fixture shuts it down and resets waiting after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Http.h"
#include "support/LocalHttpServer.h"

namespace {
using namespace std::chrono_literals;

// Gives each test a fresh local server whose routes each produce one kind of outcome.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = local.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such thing", "text/plain");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            // Long enough to keep a request in flight while a test cancels it or shuts down, yet
            // well inside the 5 second timeout.
            std::this_thread::sleep_for(300ms);
            r.set_content("late", "text/plain");
        });
        s.Get("/stall", [](const httplib::Request&, httplib::Response& r) {
            // Outlasts the 0.2 second timeout that the table below gives this path, so the client
            // gives up first.
            std::this_thread::sleep_for(1000ms);
            r.set_content("too late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(5000, 'x'), "text/plain");
        });
        // /hop/N redirects N times before answering.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            // The route pattern admits digits only, so stoi gets a number to parse. /hop/3 goes
            // through /hop/2 and /hop/1 to /hop/0: three redirects, then the answer.
            const int n = std::stoi(q.matches[1]);
            if (n == 0) return r.set_content("arrived", "text/plain");
            r.set_redirect("/hop/" + std::to_string(n - 1));
        });
        s.Get("/away", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://192.0.2.1/elsewhere");
        });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // Puts the header and the body in one text, so a single comparison shows that both
            // arrived.
            r.set_content(q.get_header_value("X-Probe") + ":" + q.body, "text/plain");
        });
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // server.
        ASSERT_TRUE(local.Start());
        Http::Instance().SetWaitForReplies(true);
    }
    void TearDown() override {
        // The server is still up here, as `local` is destroyed with the fixture object, after
        // TearDown.
        Http::Instance().Shutdown();
        Http::Instance().SetWaitForReplies(false);
    }

    // Sends one request and delivers until its callback ran (one delivery while waiting).
    std::optional<HttpResponse> Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        // The callback writes to a local variable by reference, so it has to run before this
        // method returns. Waiting mode makes the one delivery below see to that.
        Http::Instance().Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_FALSE(got) << "a callback ran inside Send";
        Http::Instance().DeliverCompletions();
        return got;
    }
    std::optional<HttpResponse> FetchPath(const std::string& path, float timeout = 5.0f) {
        HttpRequest request;
        request.url = local.Url(path);
        request.timeoutSeconds = timeout;
        return Fetch(request);
    }

    LocalHttpServer local;
};

TEST_F(HttpTest, replies_statuses_and_failures_as_the_caller_needs_them) {
    struct Case {
        const char* path;
        float timeout;
        int status;
        const char* body;
        const char* errorPart;  // nullptr: no error
    };
    // Any final reply, 404 and 500 included, leaves the error empty. A timeout or an oversized
    // body gives status 0, while a redirect that is not followed keeps its 302. /hop/4 needs four
    // redirects and is stopped after three.
    const Case cases[] = {
        {"/hello", 5.0f, 200, "hello", nullptr},
        {"/missing", 5.0f, 404, "no such thing", nullptr},
        {"/broken", 5.0f, 500, "", nullptr},
        {"/slow", 5.0f, 200, "late", nullptr},
        {"/stall", 0.2f, 0, "", "timed out"},
        {"/big", 5.0f, 0, "", "body too large"},
        {"/hop/3", 5.0f, 200, "arrived", nullptr},
        {"/hop/4", 5.0f, 302, "", "too many redirects"},
        {"/away", 5.0f, 302, "", "redirect refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request;
        request.url = local.Url(c.path);
        request.timeoutSeconds = c.timeout;
        // The 5000 bytes of /big exceed this cap; the other bodies are far below it.
        request.maxBodyBytes = 1000;
        auto r = Fetch(request);
        ASSERT_TRUE(r);
        if (c.errorPart) {
            EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << r->error;
            EXPECT_FALSE(r->ok());
            // A failed request hands over no partial body, even where the server sent one.
            EXPECT_EQ(r->body, "");
        } else {
            EXPECT_EQ(r->error, "");
            EXPECT_EQ(r->body, c.body);
            EXPECT_EQ(r->ok(), c.status == 200);
        }
        EXPECT_EQ(r->status, c.status);
    }
}

TEST_F(HttpTest, refuses_plain_http_to_other_hosts_and_other_schemes_on_the_game_thread) {
    for (const char* url : {"http://192.0.2.1/x", "http://localhost:1/x", "ftp://127.0.0.1/x",
                            "file:///etc/passwd", "not a url"}) {
        SCOPED_TRACE(url);
        HttpRequest request;
        request.url = url;
        std::optional<std::thread::id> ranOn;
        std::optional<HttpResponse> got;
        Http::Instance().Send(request, [&](const HttpResponse& r) {
            got = r;
            ranOn = std::this_thread::get_id();
        });
        EXPECT_FALSE(got);
        // A refused request counts as in flight until its callback is delivered, just like one
        // that went out.
        EXPECT_EQ(Http::Instance().InFlight(), 1u);
        Http::Instance().DeliverCompletions();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 0);
        EXPECT_NE(got->error.find("refused"), std::string::npos) << got->error;
        EXPECT_EQ(*ranOn, std::this_thread::get_id());
    }
    EXPECT_TRUE(Http::IsAllowedUrl("https://example.com/a"));
    EXPECT_TRUE(Http::IsAllowedUrl("http://127.0.0.1:8080/a"));
}

TEST_F(HttpTest, posts_body_and_headers) {
    HttpRequest request;
    request.url = local.Url("/echo");
    request.method = "POST";
    request.body = "payload";
    request.headers = {{"X-Probe", "probe"}};
    auto r = Fetch(request);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->body, "probe:payload");
}

TEST_F(HttpTest, a_cancelled_request_never_calls_back_and_others_still_do) {
    Http& http = Http::Instance();
    int cancelledCalls = 0;
    std::string kept;
    const auto a = http.Get(local.Url("/slow"), [&](const HttpResponse&) { ++cancelledCalls; });
    http.Get(local.Url("/hello"), [&](const HttpResponse& r) { kept = r.body; });
    const auto refused =
        http.Get("http://192.0.2.1/", [&](const HttpResponse&) { ++cancelledCalls; });
    // One cancelled request waits on the slow route and the other was refused for its address.
    // Both must leave the count at once, so that only /hello remains.
    http.Cancel(a);
    http.Cancel(refused);
    EXPECT_EQ(http.InFlight(), 1u);
    http.DeliverCompletions();
    // The second delivery would bring out a callback that a cancelled request had left behind.
    http.DeliverCompletions();
    EXPECT_EQ(kept, "hello");
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpTest, without_waiting_replies_arrive_on_a_later_delivery_on_the_game_thread) {
    Http& http = Http::Instance();
    http.SetWaitForReplies(false);
    int delivered = 0;
    bool onGameThread = true;
    const auto game = std::this_thread::get_id();
    // Even numbers ask for /slow and odd ones for /hello, four of each, so quick and late replies
    // mix.
    for (int i = 0; i < 8; ++i)
        http.Get(local.Url(i % 2 ? "/hello" : "/slow"), [&](const HttpResponse& r) {
            // Adds 1 for a good reply and 0 otherwise. A plain int is enough as long as callbacks
            // stay on this thread, which the next line checks.
            delivered += r.ok();
            onGameThread = onGameThread && std::this_thread::get_id() == game;
        });
    // The limit of 1000 rounds turns a lost reply into a failed count instead of an endless loop.
    // A 300 ms reply needs about 60 rounds of 5 ms.
    for (int frame = 0; frame < 1000 && http.InFlight() > 0; ++frame) {
        http.DeliverCompletions();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(delivered, 8);
    EXPECT_TRUE(onGameThread);
}

TEST_F(HttpTest, shutdown_drops_requests_in_flight_and_a_new_request_works_after) {
    Http& http = Http::Instance();
    int calls = 0;
    http.Get(local.Url("/slow"), [&](const HttpResponse&) { ++calls; });
    http.Shutdown();
    EXPECT_EQ(http.InFlight(), 0u);
    http.DeliverCompletions();
    EXPECT_EQ(calls, 0);
    // No restart call is needed after Shutdown. This fetch also delivers once more, so the last
    // check on `calls` shows that the dropped callback does not come back.
    auto r = FetchPath("/hello");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(calls, 0);
}
}  // namespace
