#pragma once
// The command registry behind the in-game console, --exec FILE and --cmd "A; B". One command a
// line; '#' starts a comment; an argument with spaces goes in double quotes. Scripts run in the
// frame's event phase; `frames N` and `wait S` pause a script across frames. Results are printed
// to stdout one line each. Every command is declared here through Register, with a help line.
//
// Arguments are read with the typed readers, which refuse what is not a number, out of range or
// not finite; a refused command prints its reason and usage line and does nothing:
//
//   console.Register("damage", "damage AMOUNT", "hurts the player", [](const Console::Args& a) {
//       const auto amount = Console::Float(a, 0, 0.0f, 10000.0f);
//       if (!amount || !Console::Count(a, 1)) return Console::Get().Usage("damage");
//       ...
//   });
//
// prints "damage: argument 1 must be from 0 to 10000 (is -5); usage: damage AMOUNT".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Console {
  public:
    using Args = std::vector<std::string>;  // the words after the command name
    using Handler = std::function<void(const Args&)>;

    static Console& Get();

    // Typed arguments: the value of a[i], or nothing (the reason kept for Usage) when it is
    // missing, not of the type, or outside [min, max]. Floats are always finite.
    static std::optional<int> Int(const Args& a, size_t i, int min = kIntMin, int max = kIntMax);
    static std::optional<float> Float(const Args& a, size_t i, float min = -kFloatMax,
                                      float max = kFloatMax);
    static std::optional<bool> Bool(const Args& a, size_t i);  // on/off, true/false, 1/0
    static std::optional<std::string> Word(const Args& a, size_t i);
    // Whether there are from min to max arguments (max 0: exactly min); the reason kept too.
    static bool Count(const Args& a, size_t min, size_t max = 0);
    // Prints "<command>: <reason>; usage: <usage line>", with the last refusal's reason when
    // none is given.
    void Usage(std::string_view command, std::string_view reason = {});
    // The same readers for a whole text (set, expect, the command line).
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);

    // Later registrations of the same name replace earlier ones (a stand-in gives way to the
    // real command when its module loads).
    void Register(std::string name, std::string usage, std::string help, Handler handler);
    bool Has(std::string_view name) const;

    // Named values for get / set / expect. set returns false for a bad value.
    void RegisterVar(std::string name, std::function<std::string()> get,
                     std::function<bool(const std::string&)> set = nullptr);
    std::optional<std::string> GetVar(std::string_view name) const;

    void Print(std::string line);
    // Runs one line now; a wait it asks for applies to the script it belongs to.
    void Execute(std::string_view line);
    // Queues a script (a list of lines); scripts run one after another.
    void RunScript(std::vector<std::string> lines);
    void RunScripts();  // called by the engine once per frame
    bool scriptsRunning() const { return !scripts_.empty(); }
    bool anyScriptRan() const { return anyScriptRan_; }

    void WaitFrames(int frames);
    void WaitSeconds(float seconds);
    // Waits until `done` answers true (checked once a frame) or `seconds` have passed.
    void WaitUntil(std::function<bool()> done, float seconds);
    void RecordFailure(const std::string& what);
    int failures() const { return failures_; }

    // The last lines printed (tests read them).
    const std::vector<std::string>& output() const { return output_; }
    void ClearOutput() { output_.clear(); }
    void SetEcho(bool toStdout) { echo_ = toStdout; }

    // Splits a line into words honouring double quotes; a '#' outside quotes ends the line.
    static std::vector<std::string> Tokenize(std::string_view line, std::string* error = nullptr);
    // Splits a --cmd text on ';' outside quotes.
    static std::vector<std::string> SplitCommands(std::string_view text);

    void Reset();  // forget scripts, failures and output (registrations stay)

  private:
    static constexpr int kIntMin = -2147483647 - 1;
    static constexpr int kIntMax = 2147483647;
    static constexpr float kFloatMax = 3.402823466e+38f;

    Console();
    void RegisterBuiltins();
    void RegisterScriptCommands();
    void RegisterValueCommands();
    void RegisterGameCommands();
    void RegisterBuiltinVars();
    struct Command {
        std::string usage;
        std::string help;
        Handler handler;
    };
    struct Var {
        std::function<std::string()> get;
        std::function<bool(const std::string&)> set;
    };
    struct Script {
        std::vector<std::string> lines;
        size_t next = 0;
        int waitFrames = 0;
        float waitSeconds = 0.0f;
        std::function<bool()> until;  // ends the wait early
    };
    std::map<std::string, Command, std::less<>> commands_;
    std::map<std::string, Var, std::less<>> vars_;
    std::vector<Script> scripts_;
    Script* current_ = nullptr;
    std::vector<std::string> output_;
    int failures_ = 0;
    bool echo_ = true;
    bool anyScriptRan_ = false;
    static inline std::string refusal_;  // the reason of the last refused argument
};
