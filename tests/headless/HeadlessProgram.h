#pragma once
// Runs `aerostat-headless` as a separate program, the way ./play and a person run it, in a scratch
// folder of the test's own (also its TMPDIR, so a run's temporary store lands there).
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace headless::test {

class HeadlessProgramTest : public ::testing::Test {
protected:
    using Result = tooltest::ProgramResult;

    // Runs the program with `args` (already quoted as the shell needs them).
    Result run(const std::string& args) {
        std::filesystem::create_directories(tmp());
        return tooltest::runProgram("TMPDIR='" + tmp() + "'", AEROSTAT_HEADLESS_PROGRAM, args, scratch_);
    }

    std::string file(const std::string& name) const { return scratch_.file(name); }
    // A file of the scratch folder, quoted for the command line.
    std::string arg(const std::string& name) const { return "'" + scratch_.file(name) + "'"; }
    std::string tmp() const { return scratch_.file("tmp"); }

    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }

    static std::string read(const std::string& path) { return storetest::readBytes(path); }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    std::vector<std::string> traceLines(const std::string& name) const { return lines(read(file(name))); }
    // Whether some line of the trace ends with " <event>" (the frame number in front of it).
    bool traced(const std::string& name, const std::string& event) const {
        for (const std::string& l : traceLines(name))
            if (l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0 &&
                l[l.size() - event.size() - 1] == ' ')
                return true;
        return false;
    }
    static long frameOf(const std::string& traceLine) { return std::stol(traceLine.substr(0, traceLine.find(' '))); }

private:
    storetest::ScratchDir scratch_;
};

} // namespace headless::test
