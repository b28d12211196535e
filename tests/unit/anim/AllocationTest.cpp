// Counts heap allocations made while animators advance: a hundred soldiers must not allocate
// in a frame once they are running.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "AnimFixture.h"
#include "engine/core/Maths.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

// Every replaced delete frees through here. Kept out of line so that the optimiser, having
// inlined a delete into its caller, does not see free() paired with operator new there and
// warn about a mismatch: this new and these deletes are a matched malloc/free pair.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {
TEST_F(AnimFixture, a_hundred_soldiers_advance_without_allocating) {
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>("Soldier");
    c->AddParameter("AnimState", AnimatorParameterType::Int);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    auto swing = [](Animator& a, float t, float w) {
        Transform& body = a.transform();
        const glm::quat target = glm::angleAxis(std::sin(t * 6.2832f) * 0.5f, glm::vec3(1, 0, 0));
        body.SetLocalRotation(glm::slerp(body.localRotation(), target, w));
    };
    c->AddState("Idle", 1.0f).SetPose(swing);
    c->AddState("Walk", 0.6f).SetPose(swing).AddEvent(0.5f, "Step");
    c->AddState("Attack", 0.4f, false).SetPose(swing);
    c->AddAnyStateTransition("Attack").When("Attack", Mode::Trigger).Blend(0.1f);
    c->AddTransition("Attack", "Idle").ExitTime(1.0f).Blend(0.1f);
    c->AddTransition("Idle", "Walk").When("AnimState", Mode::Equals, 1).Blend(0.2f);
    c->AddTransition("Walk", "Idle").When("AnimState", Mode::Equals, 0).Blend(0.2f);

    std::vector<Animator*> soldiers;
    int steps = 0;
    for (int i = 0; i < 120; ++i) {
        Animator& a = Spawn(c);
        a.gameObject().AddComponent<Component>().Receive("Step",
                                                         [&steps](const MessageArg&) { ++steps; });
        soldiers.push_back(&a);
    }
    auto drive = [&](int frame) {
        for (size_t i = 0; i < soldiers.size(); ++i) {
            soldiers[i]->SetInteger("AnimState", (frame / 7 + static_cast<int>(i)) % 2);
            if ((frame + static_cast<int>(i)) % 23 == 0) soldiers[i]->SetTrigger("Attack");
        }
        Animator::AdvanceAll(*scene, 0.03f, 0.03f);
    };
    for (int f = 0; f < 30; ++f) drive(f);

    gAllocations = 0;
    gCounting = true;
    for (int f = 30; f < 130; ++f) drive(f);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(steps, 0);
}
}  // namespace
