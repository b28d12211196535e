/*
 * Filters the saved gun list, steps through it and checks slots against it, keeping no state: the
 * list position lives in the caller's temp.
 */
#include "game/combat/weapons/WeaponCycle.h"

#include <algorithm>

namespace WeaponCycle {
std::vector<int> ValidItems(const std::vector<int>& bought, int gunCount) {
    std::vector<int> out;
    out.reserve(bought.size());
    for (int item : bought)
        if (item >= 0 && item < gunCount) out.push_back(item);
    return out;
}

int NextItem(const std::vector<int>& valid, int& temp) {
    if (valid.empty()) return -1;
    // With three items last is 2: temp 0 becomes 1, 1 becomes 2, and 2, -4 or 7 becomes 0.
    const int last = static_cast<int>(valid.size()) - 1;
    // temp starts as a slot number, not a list position, so it may lie anywhere.
    temp = (temp >= 0 && temp < last) ? temp + 1 : 0;
    return valid[static_cast<size_t>(temp)];
}

int ClampStartSlot(int savedSlot, int gunCount) {
    if (gunCount <= 0) return 0;
    if (savedSlot >= 1 && savedSlot <= gunCount) return savedSlot;
    return 1;
}

bool Owns(const std::vector<int>& valid, int slot) {
    if (slot == 0) return true;
    return std::find(valid.begin(), valid.end(), slot - 1) != valid.end();
}
}  // namespace WeaponCycle
