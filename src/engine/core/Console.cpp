/*
 * Turns text lines into calls of registered handlers, and paces queued scripts of such lines
 * across frames. A line goes through Tokenize and Execute to its handler, which checks its
 * arguments with the typed readers; a reader that refuses leaves its reason in the shared
 * refusal_, which Usage prints and clears. RunScripts feeds Execute from the front script and
 * marks that script in current_, so a handler asking for a wait pauses the right one. Named values
 * are getter and setter pairs, so get, expect and waituntil see the value of the moment.
 */
#include "engine/core/Console.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
// Print drops the oldest line once this many are held, so a long run cannot grow the buffer
// without end.
constexpr size_t kOutputKept = 4096;

// Reads true and false as 1 and 0, so a flag can be compared with either spelling. The whole text
// must be a number: "12" is one, while "12abc" and "" stay text.
std::optional<double> AsNumber(const std::string& text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    double v = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// The outcome of `expect`'s comparison lhs OP rhs: numbers compare as numbers (== and != to a
// relative 1e-6), other text only by == and !=. Empty for an unknown operator or for an order
// asked of text; `numeric` says which of the two it was.
std::optional<bool> Compare(const std::string& lhs, const std::string& op, const std::string& rhs,
                            bool& numeric) {
    const auto l = AsNumber(lhs), r = AsNumber(rhs);
    // Both sides must be numbers; one text side makes the whole comparison textual.
    numeric = l && r;
    if (!numeric) {
        // The right-hand test picks which answer counts as success: for "a" != "b" both brackets
        // are false, so the result is true.
        if (op == "==" || op == "!=") return (lhs == rhs) == (op == "==");
        return std::nullopt;
    }
    // Scaled by the right side but never below 1e-6: against 5000 the slack is 0.005, against 0.1
    // it is 0.000001. The order operators below compare exactly, without it.
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(*r));
    if (op == "==") return std::fabs(*l - *r) <= tolerance;
    if (op == "!=") return std::fabs(*l - *r) > tolerance;
    if (op == "<") return *l < *r;
    if (op == "<=") return *l <= *r;
    if (op == ">") return *l > *r;
    if (op == ">=") return *l >= *r;
    return std::nullopt;
}
}  // namespace

// Succeeds only if the whole text is consumed, so "3.5", "7 " and a value too large for int all
// give nothing.
std::optional<int> Console::ParseInt(std::string_view text) {
    int v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<float> Console::ParseFloat(std::string_view text) {
    float v = 0.0f;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // from_chars also reads "inf" and "nan"; the finite test keeps them away from callers, whose
    // range checks a NaN would pass because every comparison with it is false.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> Console::ParseBool(std::string_view text) {
    if (text == "on" || text == "true" || text == "1") return true;
    if (text == "off" || text == "false" || text == "0") return false;
    return std::nullopt;
}

// The index counts from 0 but the reasons count from 1, as a user would. A successful read leaves
// refusal_ alone, so callers should stop at the first refusal and hand over to Usage.
std::optional<int> Console::Int(const Args& a, size_t i, int min, int max) {
    if (i >= a.size()) {
        refusal_ = fmt::format("argument {} is missing", i + 1);
        return std::nullopt;
    }
    const auto v = ParseInt(a[i]);
    if (!v) {
        refusal_ = fmt::format("argument {} must be a whole number (is '{}')", i + 1, a[i]);
        return std::nullopt;
    }
    if (*v < min || *v > max) {
        refusal_ = fmt::format("argument {} must be from {} to {} (is {})", i + 1, min, max, *v);
        return std::nullopt;
    }
    return v;
}

std::optional<float> Console::Float(const Args& a, size_t i, float min, float max) {
    if (i >= a.size()) {
        refusal_ = fmt::format("argument {} is missing", i + 1);
        return std::nullopt;
    }
    const auto v = ParseFloat(a[i]);
    if (!v) {
        refusal_ = fmt::format("argument {} must be a finite number (is '{}')", i + 1, a[i]);
        return std::nullopt;
    }
    if (*v < min || *v > max) {
        refusal_ = fmt::format("argument {} must be from {} to {} (is {})", i + 1, min, max, *v);
        return std::nullopt;
    }
    return v;
}

std::optional<bool> Console::Bool(const Args& a, size_t i) {
    if (i >= a.size()) {
        refusal_ = fmt::format("argument {} is missing", i + 1);
        return std::nullopt;
    }
    const auto v = ParseBool(a[i]);
    if (!v) refusal_ = fmt::format("argument {} must be on or off (is '{}')", i + 1, a[i]);
    return v;
}

std::optional<std::string> Console::Word(const Args& a, size_t i) {
    if (i >= a.size()) {
        refusal_ = fmt::format("argument {} is missing", i + 1);
        return std::nullopt;
    }
    return a[i];
}

bool Console::Count(const Args& a, size_t min, size_t max) {
    // Zero stands for "same as min", so Count(a, 1) wants exactly one argument and Count(a, 0, 1)
    // takes none or one.
    if (max == 0) max = min;
    if (a.size() >= min && a.size() <= max) return true;
    if (min == max) {
        refusal_ =
            fmt::format("expected {} argument{} (got {})", min, min == 1 ? "" : "s", a.size());
    } else {
        refusal_ = fmt::format("expected {} to {} arguments (got {})", min, max, a.size());
    }
    return false;
}

// An unregistered command name serves as its own usage line.
void Console::Usage(std::string_view command, std::string_view reason) {
    auto it = commands_.find(command);
    const std::string usage = it != commands_.end() ? it->second.usage : std::string(command);
    // The view may point into refusal_, so the text must be printed before refusal_ is cleared
    // below. Clearing it keeps this reason out of a later command's message.
    if (reason.empty()) reason = refusal_.empty() ? std::string_view("bad arguments") : refusal_;
    Print(fmt::format("{}: {}; usage: {}", command, reason, usage));
    refusal_.clear();
}

Console& Console::Get() {
    static Console console;
    return console;
}

// The built-ins are registered before Get returns for the first time, so a later registration
// under the same name replaces them and not the other way round. Their handlers capture this,
// which stays valid because the console is a single static object.
Console::Console() {
    RegisterBuiltins();
}

void Console::Register(std::string name, std::string usage, std::string help, Handler handler) {
    commands_[std::move(name)] = Command{std::move(usage), std::move(help), std::move(handler)};
}

bool Console::Has(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

void Console::RegisterVar(std::string name, std::function<std::string()> get,
                          std::function<bool(const std::string&)> set) {
    vars_[std::move(name)] = Var{std::move(get), std::move(set)};
}

// Gives nothing for an unknown name and also for a value registered without a getter.
std::optional<std::string> Console::GetVar(std::string_view name) const {
    auto it = vars_.find(name);
    if (it == vars_.end() || !it->second.get) return std::nullopt;
    return it->second.get();
}

void Console::Print(std::string line) {
    // Written before the line is moved into output_ below. The flush makes each line visible at
    // once, even when stdout is a pipe.
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (output_.size() >= kOutputKept) output_.erase(output_.begin());
    output_.push_back(std::move(line));
}

// Quotes group characters but do not end a word: a"b c"d is the single word ab cd. There is no
// escape character, so a word cannot contain a double quote. An unclosed quote sets the error, yet
// the words read so far are still returned.
std::vector<std::string> Console::Tokenize(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false, haveWord = false;
    for (char ch : line) {
        if (inQuotes) {
            if (ch == '"') {
                inQuotes = false;
            } else {
                word += ch;
            }
        } else if (ch == '"') {
            inQuotes = true;
            // Marks a word as begun even if nothing follows, so "" yields an empty argument
            // instead of vanishing.
            haveWord = true;
        } else if (ch == '#') {
            break;
        } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (haveWord) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            word.clear();
            haveWord = false;
        } else {
            word += ch;
            haveWord = true;
        }
    }
    if (inQuotes && error) *error = "unclosed double quote";
    if (haveWord) words.push_back(std::move(word));
    return words;
}

// Quotes are kept in the pieces because Tokenize reads them again: echo "a;b"; quit gives echo
// "a;b" and quit with its leading space. Empty pieces are kept too, and Execute ignores them.
std::vector<std::string> Console::SplitCommands(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    bool inQuotes = false;
    for (char ch : text) {
        if (ch == '"') inQuotes = !inQuotes;
        if (ch == ';' && !inQuotes) {
            out.push_back(std::move(current));
            current.clear();
        } else {
            current += ch;
        }
    }
    out.push_back(std::move(current));
    return out;
}

void Console::Execute(std::string_view line) {
    std::string error;
    std::vector<std::string> words = Tokenize(line, &error);
    if (!error.empty()) {
        Print(fmt::format("error: {}: {}", error, line));
        return;
    }
    // A blank line or one holding only a comment does nothing.
    if (words.empty()) return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        Print(fmt::format("unknown command '{}' (try 'help')", words[0]));
        return;
    }
    Args args(words.begin() + 1, words.end());
    // The copy keeps the running function alive if the command replaces its own entry in
    // commands_.
    Handler handler = it->second.handler;  // a command may re-register commands
    handler(args);
}

// Only queues: the first line runs at the next RunScripts. anyScriptRan_ is already set here and
// stays set after the queue empties, until Reset.
void Console::RunScript(std::vector<std::string> lines) {
    scripts_.push_back(Script{std::move(lines)});
    anyScriptRan_ = true;
}

// Resumes the front script if its wait is over, then runs lines until one asks for a wait, the
// script ends or a quit is requested. A script that ends lets the next one begin in the same
// frame.
void Console::RunScripts() {
    while (!scripts_.empty()) {
        Script& s = scripts_.front();
        // Counts down once a frame and goes on when it reaches zero: after frames 3 the next two
        // frames return here and the third runs the following line.
        if (s.waitFrames > 0 && --s.waitFrames > 0) return;
        if (s.waitSeconds > 0.0f) {
            // At time scale 0 game time stands still; count real seconds so a script never hangs.
            s.waitSeconds -= Time::timeScale > 0.0f ? Time::deltaTime : Time::unscaledDeltaTime;
            // The condition of waituntil is asked only while time remains; once the time is up the
            // script goes on whatever the answer.
            if (s.waitSeconds > 0.0f && !(s.until && s.until())) return;
            // Must be exactly zero, since the loop below tests for equality and a negative
            // remainder would keep the script from running.
            s.waitSeconds = 0.0f;
            s.until = nullptr;
        }
        while (s.next < s.lines.size() && s.waitFrames == 0 && s.waitSeconds == 0.0f &&
               !Engine::Get().quitRequested()) {
            // The position moves on before the line runs, so a line that pauses the script is not
            // run again when it resumes.
            std::string line = s.lines[s.next++];
            // Set only around Execute, so the Wait functions do nothing when a command is executed
            // outside a script.
            current_ = &s;
            Execute(line);
            current_ = nullptr;
        }
        if (Engine::Get().quitRequested()) {
            // A quit drops the rest of this script and all queued ones.
            scripts_.clear();
            return;
        }
        if (s.waitFrames > 0 || s.waitSeconds > 0.0f) return;
        scripts_.erase(scripts_.begin());
    }
}

// Takes effect after the current line: the loop in RunScripts sees the count and stops. Zero or
// less means no pause.
void Console::WaitFrames(int frames) {
    if (current_ && frames > 0) current_->waitFrames = frames;
}

void Console::WaitSeconds(float seconds) {
    if (current_ && seconds > 0.0f) current_->waitSeconds = seconds;
}

void Console::WaitUntil(std::function<bool()> done, float seconds) {
    // A condition that already holds costs no frame. Otherwise the seconds are the upper limit,
    // and running out of them is not recorded as a failure.
    if (!current_ || seconds <= 0.0f || done()) return;
    current_->waitSeconds = seconds;
    current_->until = std::move(done);
}

// Raises the exit status as well, so a failed expect shows in the program's result even if the
// script carries on.
void Console::RecordFailure(const std::string& what) {
    ++failures_;
    Print("expect failed: " + what);
    Engine::Get().SetExitStatusAtLeast(1);
}

// The echo setting is left as it was, like the registrations.
void Console::Reset() {
    scripts_.clear();
    output_.clear();
    failures_ = 0;
    current_ = nullptr;
    anyScriptRan_ = false;
}

void Console::RegisterBuiltins() {
    RegisterScriptCommands();
    RegisterValueCommands();
    RegisterGameCommands();
    RegisterBuiltinVars();
}

// help, echo and the waits of a script.
void Console::RegisterScriptCommands() {
    Register("help", "help", "lists every command", [this](const Args&) {
        for (const auto& [name, cmd] : commands_)
            Print(fmt::format("{:<40} {}", cmd.usage, cmd.help));
    });
    Register("echo", "echo TEXT", "prints TEXT", [this](const Args& a) {
        std::string text;
        // Words are joined by one space, so runs of spaces survive only inside quotes.
        for (size_t i = 0; i < a.size(); ++i) text += (i ? " " : "") + a[i];
        Print(text);
    });
    Register("frames", "frames N", "waits N frames", [this](const Args& a) {
        const auto n = Int(a, 0, 0, 100000000);
        // The value is read first, so a missing argument is reported as such; Count then catches
        // surplus ones. The same pattern is used by the other commands with typed arguments.
        if (!n || !Count(a, 1)) return Usage("frames");
        WaitFrames(*n);
    });
    Register("wait", "wait SECONDS", "waits game seconds (real seconds while time is stopped)",
             [this](const Args& a) {
                 const auto s = Float(a, 0, 0.0f, 1e7f);
                 if (!s || !Count(a, 1)) return Usage("wait");
                 WaitSeconds(*s);
             });
    Register("waituntil", "waituntil NAME ==|!= VALUE SECONDS",
             "waits until a named value is (or is not) VALUE, or SECONDS of game time pass",
             [this](const Args& a) {
                 const auto s = Float(a, 3, 0.0f, 1e7f);
                 // An unknown name or operator leaves no reason of its own, so Usage falls back to
                 // "bad arguments".
                 if (!s || !Count(a, 4) || (a[1] != "==" && a[1] != "!=") || !GetVar(a[0]))
                     return Usage("waituntil");
                 WaitUntil(
                     [this, name = a[0], equal = a[1] == "==", value = a[2]] {
                         const auto v = GetVar(name);
                         // Compared as text, unlike expect: a value printed as 1 does not equal
                         // 1.0 here. A name that no longer has a value never ends the wait early,
                         // whichever operator was given.
                         return v && (*v == value) == equal;
                     },
                     *s);
             });
}

// get, set and expect on the named values.
void Console::RegisterValueCommands() {
    Register("get", "get NAME", "prints NAME = VALUE", [this](const Args& a) {
        if (!Count(a, 1)) return Usage("get");
        auto v = GetVar(a[0]);
        if (!v) return Print(fmt::format("get: unknown name '{}'", a[0]));
        Print(fmt::format("{} = {}", a[0], *v));
    });
    Register("set", "set NAME VALUE", "writes a named value", [this](const Args& a) {
        if (!Count(a, 2)) return Usage("set");
        auto it = vars_.find(a[0]);
        if (it == vars_.end()) return Print(fmt::format("set: unknown name '{}'", a[0]));
        if (!it->second.set) return Print(fmt::format("set: '{}' is read-only", a[0]));
        if (!it->second.set(a[1]))
            return Print(fmt::format("set: bad value '{}' for {}", a[1], a[0]));
        // Shows what the getter now returns, which may differ from the typed text; the text itself
        // is shown only for a value that cannot be read.
        Print(fmt::format("{} = {}", a[0], it->second.get ? it->second.get() : a[1]));
    });
    Register(
        "expect", "expect NAME OP VALUE", "checks a value (== != < <= > >=)",
        [this](const Args& a) {
            if (!Count(a, 3)) return Usage("expect");
            auto v = GetVar(a[0]);
            // A misspelt name counts as a failure, so a check cannot pass unnoticed by testing
            // nothing.
            if (!v) return RecordFailure(fmt::format("{}: unknown name", a[0]));
            const std::string& op = a[1];
            bool numeric = false;
            const std::optional<bool> ok = Compare(*v, op, a[2], numeric);
            if (!ok && numeric) return Print(fmt::format("expect: unknown operator '{}'", op));
            // Text has no order here, so something like scene < 3 fails the check.
            if (!ok)
                return RecordFailure(fmt::format("{} {} {}: not numbers ({})", a[0], op, a[2], *v));
            if (*ok) {
                Print(fmt::format("expect ok: {} {} {}", a[0], op, a[2]));
            } else {
                RecordFailure(fmt::format("{} {} {} (is {})", a[0], op, a[2], *v));
            }
        });
}

// quit and scene.
void Console::RegisterGameCommands() {
    Register("quit", "quit [STATUS]", "ends the game with an exit status", [this](const Args& a) {
        int status = 0;
        if (!a.empty()) {
            const auto n = Int(a, 0, 0, 255);
            if (!n || !Count(a, 0, 1)) return Usage("quit");
            status = *n;
        }
        Engine::Get().RequestQuit(status);
        // Applied after the request, so quit 0 following a failed expect still ends with at least
        // 1.
        if (failures_ > 0) Engine::Get().SetExitStatusAtLeast(1);
    });
    Register("scene", "scene NAME|INDEX", "loads a scene by name or build index",
             [this](const Args& a) {
                 if (!Count(a, 1)) return Usage("scene");
                 SceneManager& sm = SceneManager::Get();
                 bool ok = false;
                 // Text that parses as a whole number is taken as a build index, never as a scene
                 // name.
                 if (auto n = ParseInt(a[0])) {
                     // An empty name marks an index without a scene, so it is refused before any
                     // load is tried.
                     ok = !sm.NameOf(*n).empty() && sm.LoadScene(*n);
                 } else {
                     ok = sm.Has(a[0]) && sm.LoadScene(a[0]);
                 }
                 Print(ok ? fmt::format("loading scene {}", a[0])
                          : fmt::format("scene: no scene '{}'", a[0]));
             });
}

// The clock's and the scene's named values.
void Console::RegisterBuiltinVars() {
    RegisterVar(
        "time.scale", [] { return fmt::format("{}", Time::timeScale); },
        [](const std::string& v) {
            auto f = Console::ParseFloat(v);
            // Zero is allowed and stops game time; negative scales are refused.
            if (!f || *f < 0.0f) return false;
            Time::timeScale = *f;
            return true;
        });
    RegisterVar("time.time", [] { return fmt::format("{}", Time::time); });
    RegisterVar("time.frame", [] { return fmt::format("{}", Time::frameCount); });
    RegisterVar(
        "time.fixedDeltaTime", [] { return fmt::format("{}", Time::fixedDeltaTime); },
        [](const std::string& v) {
            auto f = Console::ParseFloat(v);
            // Zero is refused here because the fixed loop in Engine runs no steps without a
            // positive step length.
            if (!f || *f <= 0.0f) return false;
            Time::fixedDeltaTime = *f;
            return true;
        });
    RegisterVar("scene", [] {
        Scene* s = SceneManager::Get().active();
        // Gives a script something to compare with while no scene is active.
        return s ? s->name() : std::string("none");
    });
}
