#pragma once
// How a run stands, by the codes the store keeps for it: "no" while it is undecided, "ac" won, "go"
// lost; empty before the scene has entered.  A frame's rules ask undecided(), which reads no text.
#include <ostream>
#include <string>

class RunStatus {
public:
    RunStatus() = default;
    RunStatus(const char* code) { *this = std::string(code); }
    RunStatus(std::string code) { *this = std::move(code); }
    RunStatus& operator=(std::string code) {
        code_ = std::move(code);
        undecided_ = code_ == "no";
        return *this;
    }
    RunStatus& operator=(const char* code) { return *this = std::string(code); }

    bool undecided() const { return undecided_; }
    const std::string& code() const { return code_; }
    bool empty() const { return code_.empty(); }

    friend bool operator==(const RunStatus& s, const char* code) { return s.code_ == code; }
    friend bool operator==(const RunStatus& s, const std::string& code) { return s.code_ == code; }
    friend std::ostream& operator<<(std::ostream& out, const RunStatus& s) { return out << s.code_; }

private:
    std::string code_;
    bool undecided_ = false;
};
