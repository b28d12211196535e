#pragma once
// The bullet-mark pictures, drawn in code (64 × 64 RGBA, transparent around the mark), and the
// player's WeaponEffects filled with them:
//   dirt 0-2     dark holes with a rim of churned earth
//   metal 3-4    bright dented rings around a dark pit
//   wood 5-6     holes with splinter streaks
//   glass 7      a star of cracks around a small hole
//   stone 8-9    chipped craters with hairline cracks
//   melee 10-12  scrapes: dirt, metal, wood
class WeaponEffects;

namespace MarkPictures {
void Apply(WeaponEffects& effects);
}  // namespace MarkPictures
