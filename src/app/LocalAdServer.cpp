/*
 * Wraps an AdServer in an engine module, so it runs inside the game's process and stops when the
 * engine shuts down. The caller gets the module and its address only if the server started.
 */
#include "app/LocalAdServer.h"

#include "adserver/AdServer.h"
#include "engine/core/Log.h"

namespace {
// Owns the in-process ad server for the life of the engine.
class LocalAdServerModule : public EngineModule {
  public:
    explicit LocalAdServerModule(const std::filesystem::path& book)
        : server_(AdBook::Load(book.string())) {}
    const char* name() const override { return "adserver"; }
    // Port 0 lets the system pick a free port; a result of 0 or less counts as failure.
    bool Start() { return server_.Start("127.0.0.1", 0) > 0; }
    std::string base() const { return server_.base(); }
    void Shutdown() override { server_.Stop(); }

  private:
    AdServer server_;
};
}  // namespace

std::unique_ptr<EngineModule> StartLocalAdServer(const std::filesystem::path& book,
                                                 std::string& base) {
    auto server = std::make_unique<LocalAdServerModule>(book);
    if (!server->Start()) {
        Log::Error("ad server: the local one could not start; no ad will fill");
        return nullptr;
    }
    // Read after the start, because the port is not known before it. On failure base keeps the
    // caller's value.
    base = server->base();
    return server;
}
