#include "app/LocalAdServer.h"

#include "engine/core/Log.h"

// A page cannot listen for connections, so the browser build has no ad server of its own; a
// settings file that names a server's address still reaches it.
std::unique_ptr<EngineModule> StartLocalAdServer(const std::filesystem::path&, std::string&) {
    Log::Debug("ad server: none runs inside the browser; no ad will fill");
    return nullptr;
}
