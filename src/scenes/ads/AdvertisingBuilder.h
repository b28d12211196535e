#pragma once
// Brings the advertising up once per run, whichever scene comes first (the start-up scene, the
// menu, or a mission started directly): the configuration (AdsIds_ZK), the reward hub (Data_ZK),
// provider 3's listener and the ad card's canvas, all in the scene that survives loads; starts
// the reachability probe and the remote configuration fetch.
class Scene;

void BuildAdvertising();
