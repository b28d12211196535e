#pragma once
// The things that blow up, as templates and as level props:
//   "Prop/explosive_barrel"  a red oil drum on layer 0, tag "Metal": 100 hit points, 200 damage,
//                            7 m radius, small explosion
//   "Prop/vehicle"           a truck-sized box with ExplosiveObject, large explosion
//   "Prop/helicopter"        a hovering helicopter: ExplosiveObject with isheli, a spinning
//                            rotor (uperfan), its rotor sound and an on-screen health bar
//   "Prop/mine"              a mine with its 2 m trigger sphere (child "Radius", layer 2)
// Each root holds its collider and its ExplosiveObject or MineExplosion on the same object, so
// shots and NPC fire reach them through the hit collider's object.
#include <memory>

class GameObject;
class Mesh;
class Scene;
class Transform;
struct PropData;

void RegisterPropTemplates();

// One level prop that explodes (barrel, explosive vehicle, mine) at the prop's pose with its
// size, hit points, damage and radius; `model` replaces the built-in look when given. A vehicle
// with `explosive` false gets only its body. Null for the other prop types.
GameObject* SpawnExplosiveProp(Scene& scene, const PropData& prop, Transform* parent = nullptr,
                               std::shared_ptr<Mesh> model = nullptr);
