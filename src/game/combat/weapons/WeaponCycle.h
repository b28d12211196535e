#pragma once
// The inventory's rules on the saved bought-gun list, as plain functions so they can be checked
// without a scene. Store item k is weapon slot k + 1; the bought list holds item numbers in the
// order they were bought (repeats possible).
#include <vector>

namespace WeaponCycle {
// The entries of `bought` that name a store gun that exists (0 .. gunCount - 1), in their
// order. A saved list that was damaged or written by another version may hold anything.
std::vector<int> ValidItems(const std::vector<int>& bought, int gunCount);

// One next-weapon step over the valid list: `temp` (the list position of the last step, which
// starts at the saved selected-gun number) advances, wrapping to 0 after the end; returns the
// item number at the new position, or -1 (temp untouched) when the list is empty.
int NextItem(const std::vector<int>& valid, int& temp);

// The slot drawn at mission start: the saved selected-gun slot when it is a store gun slot
// (1 .. gunCount), else slot 1, or 0 when there are no guns at all.
int ClampStartSlot(int savedSlot, int gunCount);

// Whether weapon slot `slot` holds a gun of the bought list (slot 0, the empty hands, always).
bool Owns(const std::vector<int>& valid, int slot);
}  // namespace WeaponCycle
