#pragma once
// Faults found while reading one outside file (data, settings, downloaded replies). Each is
// written to the error log as one line, "<file>: <JSON pointer>: <reason>", the moment it is
// found, so a designer sees every fault of a file in one run. Unknown keys are reported the same
// way as notices: they do not make the file faulty. See JsonText.h for the whole reader.
#include <string>
#include <string_view>
#include <vector>

struct JsonFault {
    std::string file;    // file name as shown in the log, e.g. "level_03.json"
    std::string path;    // JSON pointer of the offending value, e.g. "/items/2/position"
    std::string reason;  // what is wrong, in plain words
    bool fatal = true;   // false for notices (unknown keys) that leave the file usable
};

class JsonReport {
  public:
    explicit JsonReport(std::string file) : file_(std::move(file)) {}

    void Fault(std::string_view path, std::string_view reason);
    void Notice(std::string_view path, std::string_view reason);

    const std::string& file() const { return file_; }
    int faultCount() const { return faultCount_; }
    const std::vector<JsonFault>& entries() const { return entries_; }
    // Whether some entry's path and reason contain the given texts (tests, tools).
    bool Mentions(std::string_view path, std::string_view reason = {}) const;

    // A JSON pointer segment: "~" and "/" escaped, control bytes replaced and long keys cut, so
    // a key from a damaged file can never break the one-line-per-fault rule of the log.
    static std::string PointerSegment(std::string_view key);

  private:
    void Add(std::string_view path, std::string_view reason, bool fatal);

    std::string file_;
    int faultCount_ = 0;
    std::vector<JsonFault> entries_;
};
