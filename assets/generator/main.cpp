// Writes the placeholder asset pack from its manifest:
//   aerostat_assetgen MANIFEST OUT_DIR FONT_OVERRIDE_DIR STAMP
// OUT_DIR is emptied first, so a name dropped from the manifest leaves no stale file behind.
// A font found in FONT_OVERRIDE_DIR under the game's name is copied instead of the manifest's source.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/AssetList.h"
#include "assets/generator/Output.h"
#include "assets/generator/Raster.h"

namespace fs = std::filesystem;
using namespace aerostat;

namespace {

// Binary mode writes line ends as given on every platform. The explicit flush brings a failed open
// or write to light here, because the stream's destructor would not report it.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The page from pack sets both the picture's size and each frame's place, and the same page goes
// into the property list, so the two files agree. Paste does not clip, so the places must lie
// within the page.
void writeSheet(const assets::Sheet& sheet, const fs::path& dir) {
  assetgen::Page page = assetgen::pack(sheet);
  assetgen::Raster picture(page.width, page.height);
  for (const auto& p : page.frames) picture.paste(assetgen::drawPicture(*p.frame), p.x, p.y);
  assetgen::writePng((dir / sheet.pageName()).string(), picture);
  writeText(dir / sheet.name, assetgen::plistText(sheet, page));
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for any failure reported as an exception and 0 on
// success.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s MANIFEST OUT_DIR FONT_OVERRIDE_DIR STAMP\n", argv[0]);
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    // Loaded before the output directory is emptied, so an exception here leaves the previous pack
    // in place.
    const assets::AssetList list = assets::AssetList::load(argv[1]);
    const fs::path out = argv[2];
    const fs::path overrides = argv[3];
    fs::remove_all(out);
    fs::create_directories(out);

    // The jobs hold references into list, out and overrides, which must outlive the threads; all
    // are joined before this block ends.
    std::vector<std::function<void()>> jobs;
    for (const auto& s : list.sheets()) jobs.emplace_back([&s, &out] { writeSheet(s, out); });
    for (const auto& i : list.images())
      jobs.emplace_back([&i, &out] { assetgen::writePng((out / i.name).string(), assetgen::drawPicture(i)); });
    for (const auto& s : list.sounds())
      jobs.emplace_back([&s, &out] { assetgen::writeSound((out / s.name).string(), s); });
    for (const auto& f : list.fonts())
      jobs.emplace_back([&f, &out, &overrides] {
        fs::path real = overrides / f.name;
        fs::copy_file(fs::exists(real) ? real : fs::path(f.source), out / f.name, fs::copy_options::overwrite_existing);
      });

    // The big sheets first, so the threads finish together.
    std::atomic<size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    auto worker = [&] {
      // The atomic increment hands each index to exactly one thread, and a thread stops at its
      // first index past the end.
      for (size_t j; (j = next++) < jobs.size();) {
        try {
          jobs[j]();
        } catch (const std::exception& e) {
          // An exception leaving a thread would terminate the program, so it is kept as text. Only
          // the first message survives, and the remaining jobs still run.
          std::lock_guard lock(failMutex);
          if (failure.empty()) failure = e.what();
        }
      }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // thread.
    unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    // After the joins no worker is left, so failure can be read without the lock.
    for (auto& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);

    size_t frames = 0;
    for (const auto& s : list.sheets()) frames += s.frames.size();
    // Written only once every job has succeeded, so a failed run does not renew the stamp.
    writeText(argv[4], "generated\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset pack: %zu sheets, %zu frames, %zu images, %zu sounds, %zu fonts in %.2f s\n",
                list.sheets().size(), frames, list.images().size(), list.sounds().size(), list.fonts().size(),
                seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "aerostat_assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
