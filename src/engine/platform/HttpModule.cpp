/*
 * Forwards the engine's completion and shutdown hooks to the shared Http instance; the module
 * holds no state of its own.
 */
#include "engine/platform/HttpModule.h"

#include "engine/platform/Http.h"

namespace {
class HttpModule final : public EngineModule {
  public:
    const char* name() const override { return "http"; }
    void DeliverCompletions() override { Http::Instance().DeliverCompletions(); }
    void Shutdown() override { Http::Instance().Shutdown(); }
};
}  // namespace

std::unique_ptr<EngineModule> CreateHttpModule() {
    return std::make_unique<HttpModule>();
}
