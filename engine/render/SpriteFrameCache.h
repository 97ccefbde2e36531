#pragma once
// The shared sprite-frame cache, filled from sprite-sheet .plist files.
// - Loading a sheet already loaded does nothing; a frame name already cached keeps its first frame.
//   A sheet that has lost frames since (to removeUnusedSpriteFrames, or to another sheet's removal
//   of a name both list) is read again and gets those names back.
// - Removing a sheet removes the frames under the names it lists (names already gone are fine).
// - Removing unused frames drops those that only the cache holds (an animation or sprite holding
//   a frame keeps it).
// - A sheet file that does not exist is logged once and loads nothing; a malformed sheet logs one
//   line naming the file and the fault and loads nothing.
// - A frame whose rectangle lies outside its page still loads, and a line naming the sheet, the
//   frame and the page is logged once.
// Formats 0 to 3 of the frames dictionary are read.  A rotated frame's rect keeps the picture's
// upright width and height; on the page it covers height x width.
// Every call the game makes is traced, whether or not it changes anything: sheet-load "FILE",
// sheet-unload "FILE", frames-drop-unused, and missing-frame "NAME" for every miss of frameOrEmpty.
#include "engine/base/TextMap.h"
#include "engine/scene/SpriteFrame.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ae {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    ~SpriteFrameCache();

    // Returns false (and logs one clear line) for a missing or malformed sheet.
    bool addSpriteFramesWithFile(const std::string& plist);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    bool isSheetLoaded(const std::string& plist) const;

    // Null when the name is not cached.
    SpriteFrame* spriteFrameByName(std::string_view name) const;
    // The frame, or an empty 0 x 0 picture for a missing name (logged once per name; in strict mode
    // the miss is reported to the strict handler).
    SpriteFrame* frameOrEmpty(std::string_view name);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    std::size_t frameCount() const { return frames_.size(); }
    std::vector<std::string> frameNames() const;

    // Strict mode (tests): every miss of frameOrEmpty calls `onMiss` with the name, and every frame
    // loaded outside its page calls `onBadFrame` with the line that says so.
    void setStrict(bool on, std::function<void(const std::string&)> onMiss = {},
                   std::function<void(const std::string&)> onBadFrame = {});
    bool strict() const { return strict_; }
    // Reports a miss to the strict handler (also used for missing image files).
    void reportMiss(const std::string& what);
    // Empties the cache without trace lines and forgets what was logged.
    void clear();

private:
    SpriteFrameCache();
    struct Parsed;
    bool allListedPresent(const std::vector<std::string>& names) const;
    void checkOnPage(const std::string& plist, const Parsed& frame, const Texture& page);
    void releaseAll();

    TextMap<SpriteFrame*> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_; // plist -> names it lists
    std::unordered_map<std::string, bool> missingLogged_;
    std::unordered_set<std::string> badSheetsLogged_;
    std::unordered_set<std::string> badFramesLogged_;
    bool strict_ = false;
    std::function<void(const std::string&)> onMiss_;
    std::function<void(const std::string&)> onBadFrame_;
};

// Frames for an animation from names (missing names follow frameOrEmpty).
std::vector<SpriteFrame*> framesNamed(const std::vector<std::string>& names);

} // namespace ae
