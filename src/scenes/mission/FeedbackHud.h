#pragma once
// The mission's hit feedback and instruction voice:
//   "HUD/hitMarker/<n>"   three hit-marker looks (a cross of four ticks, a ring, a spark), each a
//                         HUD image that pops up, drifts, fades and removes itself
//   HitMarkers            under the mission canvas: the HitPointShowController that pops them
//   InstructionVoice      the InstructionController with the shipped instruction lines
// Also registers `get hud.hitMarkers`.
class Scene;
class Transform;

namespace FeedbackHud {
void RegisterTemplates();
void Build(Scene& scene, Transform& canvas);
}  // namespace FeedbackHud
