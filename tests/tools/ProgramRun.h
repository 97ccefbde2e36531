#pragma once
// Runs one of the players as a program of its own, the way ./play and a person run it: the command
// line through the shell, its output and its errors caught in files of a scratch folder.
#include "tests/engine/store/StoreTestSupport.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace tooltest {

struct ProgramResult {
    int status = -1; // -1: the program did not exit by itself
    std::string out, err;
};

// `env` stands in front of the program (NAME='value' words), `args` after it, both already quoted
// as the shell needs them.
inline ProgramResult runProgram(const std::string& env, const std::string& program, const std::string& args,
                                const storetest::ScratchDir& scratch) {
    const std::string out = scratch.file("stdout.txt"), err = scratch.file("stderr.txt");
    const std::string cmd = env + " '" + program + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, storetest::readBytes(out), storetest::readBytes(err)};
}

} // namespace tooltest
