#pragma once
// Damage to a prop by the object its collider sits on: breakable props, explosive objects,
// mines and falling props.
class GameObject;

namespace PropDamage {
// The first of a breakable object, an explosive object and a mine present takes the damage;
// a falling prop takes it as well when `withFallingProp`. Returns whether anything took it.
bool Apply(GameObject& prop, float damage, bool withFallingProp = true);
// Only a breakable object (the shots' layer 1).
bool ApplyBreakable(GameObject& prop, float damage);
}  // namespace PropDamage
