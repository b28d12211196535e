#pragma once
// The mission's own templates and the pieces of a level that are more than a prop:
//   "Mission/explosion"                  a shell landing, made inactive: the object pool hands
//                                        it out (entry RandomExplosion::kPoolEntry) and
//                                        activating it sets it off
//   "C4"                                 the planted charge: falls under physics, ticks
//                                        (C4controller) and blows up on the countdown's end
//                                        through its ExplosiveObject
//   "Mission/parachute/<kind>/faction<N>" a soldier of that kind and side coming down under a
//                                        canopy, its agent, behaviour, hit points and gun off
//                                        until it lands (ParachuteController)
// and the helicopter pass of a level: the helicopter flying its route and the drop zone that
// drops paratroopers as it crosses.
#include <string>
#include <string_view>

class GameObject;
class Scene;
struct HelicopterPass;

void RegisterMissionTemplates();

std::string ParachuteTemplateName(std::string_view kind, int faction);

// Puts the pool's explosion entry in place (the pool is the scene's VexObjectPool).
void AddExplosionPoolEntry(Scene& scene);

// The helicopter and its drop zone, under `group`.
void BuildHelicopterPass(Scene& scene, GameObject& group, const HelicopterPass& pass);
