// Whole runs against references kept under tests/headless/reference: the autopilot through every
// area with three seeds, and through the whole campaign from the launch.  Each run's trace and
// store dump must be what they were when the reference was made, so that no change meant to make
// the game faster (or tidier) changes what it does.
//
// A reference holds the store dump as it stands and the trace as digests of blocks of lines.  On a
// mismatch the run's own trace and dump are written to reference-actual/ in the build tree.  Where a
// change is meant to change the runs, AEROSTAT_UPDATE_REFERENCES=1 (e.g.
// AEROSTAT_UPDATE_REFERENCES=1 build/default/tests/headless_tests --gtest_filter='ReferenceRuns*')
// writes the references anew, to be committed on their own with the reason.
#include "HeadlessProgram.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace headless::test {
namespace {

struct ReferenceRun {
    std::string name;
    std::string about;
    std::string args;
};

void PrintTo(const ReferenceRun& run, std::ostream* os) { *os << run.name; }

std::vector<ReferenceRun> referenceRuns() {
    std::vector<ReferenceRun> runs;
    for (int area = 1; area <= 5; ++area)
        for (int seed = 1; seed <= 3; ++seed) {
            const std::string a = std::to_string(area), s = std::to_string(seed);
            runs.push_back({"area" + a + "_seed" + s,
                            "The autopilot's run of area " + a + " with seed " + s +
                                ", from its loading screen to the result panel at rest, on a fresh store.",
                            "--area " + a + " --seed " + s + " --autopilot --until-result"});
        }
    // Through the intro, the menus and all five areas, just back at the area selection.
    runs.push_back({"campaign_seed1",
                    "The autopilot's whole campaign with seed 1, from the launch on a fresh store through "
                    "the five areas back to the area selection.",
                    "--seed 1 --autopilot --frames 55200"});
    return runs;
}

// Lines per digest: a mismatch names the block, and so the frames, where the runs part.
constexpr std::size_t kBlock = 250;

std::uint64_t digest(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::uint64_t h = 0xcbf29ce484222325ULL; // 64-bit FNV-1a
    for (std::size_t i = from; i < to; ++i)
        for (char c : lines[i] + '\n') {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
    return h;
}

std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

long frameOfLine(const std::string& line) { return std::strtol(line.c_str(), nullptr, 10); }

// The reference's text for a run: its header, a line per block of the trace and the store dump.
std::string referenceText(const ReferenceRun& run, const std::vector<std::string>& trace, const std::string& store) {
    std::ostringstream out;
    out << "# " << run.about << "\n";
    out << "# aerostat-headless " << run.args << " --trace T --dump-store\n";
    out << "lines " << trace.size() << "\n";
    for (std::size_t from = 0; from < trace.size(); from += kBlock) {
        const std::size_t to = std::min(trace.size(), from + kBlock);
        out << "trace " << from + 1 << '-' << to << " frames " << frameOfLine(trace[from]) << '-'
            << frameOfLine(trace[to - 1]) << ' ' << hex(digest(trace, from, to)) << "\n";
    }
    out << "store\n" << store;
    return out.str();
}

// The asset folder's path stands in the trace where the game names a file; the references do not
// depend on where the build is.
std::string withoutAssetRoot(std::string line) {
    const char* root = std::getenv("AEROSTAT_ASSETS");
    const std::string prefix = std::string(root && *root ? root : AEROSTAT_DEFAULT_ASSETS) + "/";
    for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.replace(at, prefix.size(), "<assets>/");
    return line;
}

class ReferenceRuns : public HeadlessProgramTest, public ::testing::WithParamInterface<ReferenceRun> {
protected:
    // The first line where two texts differ, with both versions of it.
    static std::string firstDifference(const std::string& want, const std::string& got) {
        const std::vector<std::string> w = lines(want), g = lines(got);
        for (std::size_t i = 0; i < std::max(w.size(), g.size()); ++i) {
            const std::string a = i < w.size() ? w[i] : "(none)", b = i < g.size() ? g[i] : "(none)";
            if (a != b) return "line " + std::to_string(i + 1) + ":\n  reference: " + a + "\n  this run:  " + b;
        }
        return "none";
    }
};

TEST_P(ReferenceRuns, TraceAndStoreAreAsTheReferenceHasThem) {
    const ReferenceRun& ref = GetParam();
    const Result r = run("--quiet " + ref.args + " --trace " + arg("trace.txt") + " --dump-store");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> trace;
    for (std::string& line : traceLines("trace.txt")) trace.push_back(withoutAssetRoot(std::move(line)));
    const std::string actual = referenceText(ref, trace, r.out);

    const std::filesystem::path path = std::filesystem::path(AEROSTAT_REFERENCE_DIR) / (ref.name + ".txt");
    if (const char* up = std::getenv("AEROSTAT_UPDATE_REFERENCES"); up && std::string(up) == "1") {
        std::ofstream(path) << actual;
        return;
    }
    const std::string want = read(path.string());
    if (want == actual) return;
    const std::filesystem::path out = AEROSTAT_REFERENCE_ACTUAL_DIR;
    std::filesystem::create_directories(out);
    std::ofstream(out / (ref.name + ".txt")) << actual;
    std::ofstream traceOut(out / (ref.name + ".trace"));
    for (const std::string& line : trace) traceOut << line << '\n';
    ADD_FAILURE() << (want.empty() ? "no reference " + path.string() : "the run differs from " + path.string())
                  << "\nfirst difference, " << firstDifference(want, actual) << "\nthis run's trace is in "
                  << (out / (ref.name + ".trace")).string();
}

INSTANTIATE_TEST_SUITE_P(EveryAreaAndTheCampaign, ReferenceRuns, ::testing::ValuesIn(referenceRuns()),
                         [](const ::testing::TestParamInfo<ReferenceRun>& info) { return info.param.name; });

} // namespace
} // namespace headless::test
