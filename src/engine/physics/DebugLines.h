/*
 * Adapts Bullet's debug drawer interface to a single line callback, so that lines and contact
 * points both arrive as coloured segments, while text is dropped.
 */
#pragma once
// Bullet's debug drawing turned into coloured line callbacks. Engine side only.
#include <LinearMath/btIDebugDraw.h>

#include <functional>
#include <glm/glm.hpp>

class DebugLines : public btIDebugDraw {
  public:
    using Line = std::function<void(glm::vec3 a, glm::vec3 b, glm::vec3 colour)>;
    explicit DebugLines(const Line& line) : line_(line) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance,
                          int lifeTime, const btVector3& color) override;
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

  private:
    // A reference, not a copy: the function given to the constructor must outlive this object, so
    // do not pass a temporary.
    const Line& line_;
    int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints;
};
