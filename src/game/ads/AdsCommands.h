#pragma once
// Console commands of the network and the ads:
//   net online|offline|auto     force the reachability answer, or go back to the real probe
//   ads fill N on|off           ask the ad server to fill every request of provider N, or none
//   get ads.count               AdsIds_ZK::adsCount
//   get ads.shown               the last ad put on screen: "PROVIDER KIND", or "none"
namespace AdsCommands {
void Register();
}
