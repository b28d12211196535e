#pragma once
// Damage from an NPC's shot to a prop on layer 0: a falling prop first, then the first of a
// breakable object, an explosive object or a mine (their damage ranks say which).
class GameObject;

class PropSide {
  public:
    static void DamageProp(GameObject& prop, float damage);
};
