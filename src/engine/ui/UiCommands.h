#pragma once
// The console's UI and input commands:
//   press NAME               clicks the topmost active widget named NAME (a button, toggle,
//                            dropdown or slider) with a pointer down and up at its centre, and
//                            prints what took the press
//   input NAME down|up|tap   holds, lets go of, or taps a named button (tap: pressed this
//                            frame, released the next)
//   input AXIS VALUE         holds a named axis at VALUE (0 lets go)
//   ui tree                  the active UI objects, indented, with their widget kinds
//   ui where NAME            "NAME X Y": the centre of the topmost active object NAME in
//                            window pixels from the top left (where a finger would tap it)
#include <string>
#include <vector>

class UiCommands {
  public:
    static void Register();

    // The command bodies, printing through the console.
    static void Press(const std::vector<std::string>& args);
    static void InputCommand(const std::vector<std::string>& args);
    static void Tree(const std::vector<std::string>& args);
    static void Where(const std::string& name);
};
