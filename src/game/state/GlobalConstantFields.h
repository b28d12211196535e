#pragma once
// Reads and writes the run state's fields by name, as text, for the console
// ("get GlobalConstant.totalKill", "set GlobalConstant.isAutoFire false").
// Bools read and print as true/false (1/0 also accepted); ints in decimal; floats print in the
// shortest form that reads back to the same value.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct GlobalConstantField {
    std::string_view name;                    // field name as in GlobalConstant
    std::variant<bool*, int*, float*> value;  // the field itself

    std::string Get() const;
    // Parses `text` as the field's type; on failure logs the field and the reason, leaves the
    // field unchanged and returns false.
    bool Set(std::string_view text) const;
};

class GlobalConstantFields {
  public:
    static std::span<const GlobalConstantField> All();

    // `name` is the field name, optionally prefixed "GlobalConstant.". Null when there is none.
    static const GlobalConstantField* Find(std::string_view name);

    // Shortcuts through Find; an unknown name gives nullopt / false (Set logs it).
    static std::optional<std::string> Get(std::string_view name);
    static bool Set(std::string_view name, std::string_view text);
};
