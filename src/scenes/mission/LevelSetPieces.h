#pragma once
// The parts of a level that are neither soldiers nor explosives, under the level's group:
//   breakable      a crate (tag "Wood"), bottle or pane (tag "Glass") or plain barrel
//                  ("Metal") on layer 0 with BreakableObject, its pieces (a particle burst
//                  under it, "Pieces") and its breaking sound
//   falling_prop   a fruit hanging in the air: AppleFall, a gravity-less body and its sound
//   door           a frame and a door leaf on its hinge (DoorOpen's door), shut or open
//   edge_climb_trigger  a box trigger with EdgeClimbTriggerActivate arming another zone's
//                  trigger, which stands switched off until then
//   move chains    one box trigger per link with MoveTrigger, leading a partner from point to
//                  point (the first link armed)
//   flag           a wooden pole and its cloth, waving (WavingAnimationScript); decor, with
//                  no collider
//   walkers        a cart, goat or cow walking its loop (WalkHandle)
#include <vector>

class GameObject;
class Scene;
struct LevelData;
struct PropData;

namespace LevelSetPieces {
// Null for the prop types built elsewhere.
GameObject* BuildProp(Scene& scene, GameObject& group, const PropData& prop);
// After every prop of the level exists (`made` in the order of level.props).
void ArmTriggers(const LevelData& level, const std::vector<GameObject*>& made);
void BuildMoveChains(Scene& scene, GameObject& group, const LevelData& level,
                     const std::vector<GameObject*>& partners);
void BuildWalkers(Scene& scene, GameObject& group, const LevelData& level);
}  // namespace LevelSetPieces
