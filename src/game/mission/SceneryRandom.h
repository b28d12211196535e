#pragma once
// Random draws for scenery that only moves (clouds, swaying leaves). They come from their own
// generator, seeded from the game's seed, so a run still repeats exactly, and what the sky does
// every frame never shifts the draws that decide play (soldiers, spread, pick-ups).
namespace SceneryRandom {
float Range(float minInclusive, float maxInclusive);
int Range(int minInclusive, int maxExclusive);  // min when the range is empty
float value();                                  // [0, 1]
}  // namespace SceneryRandom
