// What a flush of the store costs: a few keys changed, as the game changes them at a result or a
// purchase, then one durable transaction, on a file in the temporary folder (TMPDIR).
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A folder of the benchmark's own, removed at the end.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "aerostat-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_FlushOfAFewKeys(benchmark::State& state) {
    Folder folder;
    ae::KeyValueStore store;
    if (folder.path().empty() || !store.open(folder.path() + "/store.sqlite")) {
        state.SkipWithError("no store file");
        return;
    }
    // A store the size of a player's after some runs.
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) store.setInt("DHKey" + std::to_string(i), i);
    store.flush();
    int round = 0;
    for (auto _ : state) {
        ++round;
        store.setInt("DHQcoins", round);
        store.setInt("DHArea1HS", round * 100);
        store.setString("DHResult", round % 2 ? "ac" : "go");
        store.flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlushOfAFewKeys)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
