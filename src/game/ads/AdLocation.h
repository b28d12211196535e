#pragma once
// The moments an interstitial may be shown, one per ad trigger.
enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };
