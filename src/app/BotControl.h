#pragma once
// Switches the player bot on and off (console `bot on|off`, --autoplay) and hands its input to
// the game in the frame's event phase, where a device's input arrives. While on, every mission
// scene that loads gets a bot; `bot off` lets go of everything at once and gives the controls
// back. Also `get bot.state` (what it is doing) and `get bot.report` (its mission figures).
#include <cstdint>
#include <memory>

class EngineModule;

namespace BotControl {
std::unique_ptr<EngineModule> CreateModule();
void RegisterCommands();
void SetEnabled(bool on);
bool enabled();
}  // namespace BotControl
