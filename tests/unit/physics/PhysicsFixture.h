#pragma once
// A scene of our own with its physics world, stepped by hand at the game's default fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

class PhysicsFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;  // s

    void SetUp() override { Time::Reset(); }
    // As the physics module does before a scene goes: no events while it is torn down.
    void TearDown() override { world.BeginUnload(); }

    GameObject& Make(const std::string& name, const glm::vec3& position,
                     Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.transform().SetPosition(position);
        return go;
    }
    GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    int layer = 0) {
        GameObject& go = Make(name, position);
        go.SetLayer(layer);
        go.AddComponent<BoxCollider>(size);
        return go;
    }
    Rigidbody& Body(GameObject& go, float mass = 1.0f, bool gravity = true) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        return rb;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }

    Scene scene{"Physics", 0};
    PhysicsWorld& world = PhysicsWorld::For(scene);
};

// Writes every trigger and collision event its object receives as "Kind:other".
class EventLog : public Component {
  public:
    explicit EventLog(std::vector<std::string>* out) : out_(out) {}
    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        Add("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        last = c;
        Add("CollisionStay", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

    Collision last;  // the latest Enter or Stay

  private:
    void Add(const char* kind, Collider& other) {
        out_->push_back(name() + "." + kind + ":" + other.name());
    }
    std::vector<std::string>* out_;
};
