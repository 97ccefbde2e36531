/*
 * Loads sprite sheets from XML property lists and shares their frames by name. A load runs in two
 * stages: the whole sheet is first parsed into plain records, with any fault thrown as a
 * SheetError, and only when that and the page texture succeed are frames made and stored. So a
 * sheet that fails leaves the cached frames as they were. The cache holds one reference for each
 * name it stores, and the list of names kept for each sheet drives both its removal and the check
 * whether it must be read again.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace ae {

// One frame as a sheet describes it, before anything is put in the cache.
struct SpriteFrameCache::Parsed {
    std::string name;
    Rect rect;
    bool rotated = false;
    // Stays at zero when the sheet gives no offset.
    Vec2 offset;
    // Falls back to the size of the frame's rectangle when the sheet gives none.
    Size originalSize;
    // Further names under which the same frame object is stored; read from format 3 only.
    std::vector<std::string> aliases;
};

namespace {

// A sheet that cannot be used: the message says why.
struct SheetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

// Skips text and comments between elements; gives an empty node after the last one.
pugi::xml_node nextElement(pugi::xml_node n) {
    for (n = n.next_sibling(); n && !isElement(n); n = n.next_sibling()) {}
    return n;
}

// The value element after <key>name</key> in a plist dictionary, or an empty node.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* key) {
    // Only direct children are looked at, so a key of the same name in a nested dictionary is not
    // found. With duplicate keys the first one wins.
    for (pugi::xml_node k = dict.first_child(); k; k = k.next_sibling()) {
        if (isElement(k) && std::strcmp(k.name(), "key") == 0 && std::strcmp(k.text().get(), key) == 0)
            return nextElement(k);
    }
    return {};
}

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}" (spaces allowed anywhere).
class BraceReader {
public:
    // Whitespace is dropped up front so that the parsing methods need not deal with it: "{ 1, 2 }"
    // is held as "{1,2}".
    explicit BraceReader(std::string_view s) {
        for (char c : s)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text_ += c;
    }
    bool expect(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Reads one number at the current position and moves past it; on failure the position stays.
    // In "{12,-3}", starting at 1, it reads 12 and leaves the position at 3, on the comma.
    bool number(float& out) {
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        // from_chars does not accept a leading plus sign.
        if (first != last && *first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, out);
        // from_chars also accepts "inf" and "nan", which would spoil later rectangle arithmetic.
        if (ec != std::errc() || !std::isfinite(out)) return false;
        pos_ = static_cast<std::size_t>(ptr - text_.data());
        return true;
    }
    // Stops at the first mismatch, so a may already be written when this returns false; callers
    // must not use the values then.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() const { return pos_ == text_.size(); }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Names a node for an error message: a missing one gives "nothing", a string element holding abc
// gives "<string>abc".
std::string describe(const pugi::xml_node& n) {
    if (!n) return "nothing";
    std::string s = "<";
    s += n.name();
    s += ">";
    if (*n.text().get()) {
        s += n.text().get();
    }
    return s;
}

// The pointer belongs to the XML document and is good only while that lives.
const char* stringValue(const pugi::xml_node& v, const std::string& what) {
    if (!v || std::strcmp(v.name(), "string") != 0) throw SheetError(what + " is " + describe(v) + ", not a string");
    return v.text().get();
}

Vec2 pointValue(const pugi::xml_node& v, const std::string& what) {
    BraceReader r(stringValue(v, what));
    float x = 0, y = 0;
    // The end check refuses trailing text, as in "{1,2}3".
    if (!r.pair(x, y) || !r.atEnd()) throw SheetError(what + " \"" + v.text().get() + "\" is not {x,y}");
    return {x, y};
}

Size sizeValue(const pugi::xml_node& v, const std::string& what) {
    BraceReader r(stringValue(v, what));
    float w = 0, h = 0;
    // Zero sizes are accepted, negative ones are not.
    if (!r.pair(w, h) || !r.atEnd() || w < 0 || h < 0)
        throw SheetError(what + " \"" + v.text().get() + "\" is not {width,height}");
    return {w, h};
}

Rect rectValue(const pugi::xml_node& v, const std::string& what) {
    BraceReader r(stringValue(v, what));
    float x = 0, y = 0, w = 0, h = 0;
    // The outer braces and the comma between the pairs are matched here, the inner braces by
    // pair(). For "{{2,4},{30,50}}" the origin is 2,4 and the size 30 x 50.
    if (!(r.expect('{') && r.pair(x, y) && r.expect(',') && r.pair(w, h) && r.expect('}') && r.atEnd()) || w < 0 ||
        h < 0)
        throw SheetError(what + " \"" + v.text().get() + "\" is not {{x,y},{width,height}}");
    return {x, y, w, h};
}

// Takes integer, real and string elements alike, since the number may be written as any of them. A
// missing node falls through to the throw, which makes a key read this way without a prior check a
// required one.
float numberValue(const pugi::xml_node& v, const std::string& what) {
    if (v && (std::strcmp(v.name(), "integer") == 0 || std::strcmp(v.name(), "real") == 0 ||
              std::strcmp(v.name(), "string") == 0)) {
        std::string_view t = v.text().get();
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        float out = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The parse must reach the end of the text, so "12px" is refused instead of being read as
        // 12.
        if (ec == std::errc() && ptr == t.data() + t.size() && !t.empty() && std::isfinite(out)) return out;
    }
    throw SheetError(what + " is " + describe(v) + ", not a number");
}

// A missing node counts as false, which lets callers pass an optional key's lookup straight in. An
// integer is true when it is not zero.
bool boolValue(const pugi::xml_node& v, const std::string& what) {
    if (!v) return false;
    if (std::strcmp(v.name(), "true") == 0) return true;
    if (std::strcmp(v.name(), "false") == 0) return false;
    if (std::strcmp(v.name(), "integer") == 0) return numberValue(v, what) != 0;
    throw SheetError(what + " is " + describe(v) + ", not true or false");
}

// Keeps the final slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// a name without a slash gives an empty string.
std::string directoryOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string baseName(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

SpriteFrameCache::SpriteFrameCache() {
    // The director's end releases the caches.
    Director::instance().addEndHook([this] { releaseAll(); });
}

SpriteFrameCache::~SpriteFrameCache() { releaseAll(); }

// True for an empty list, so a loaded sheet without frames is not read again.
bool SpriteFrameCache::allListedPresent(const std::vector<std::string>& names) const {
    return std::all_of(names.begin(), names.end(), [this](const std::string& n) { return frames_.count(n) != 0; });
}

// Returns true at once when the sheet is recorded and all its names are still cached. Otherwise it
// parses, finds the texture, then stores the frames; names already cached keep their frame, so a
// second reading only fills the gaps.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    trace("sheet-load", Trace::quote(plist));
    if (auto it = sheets_.find(plist); it != sheets_.end() && allListedPresent(it->second)) return true;

    // Logs the first failure of a sheet and returns false each time. A later successful load
    // erases the mark, so a new failure after that is logged again.
    auto fail = [&](const std::string& why) {
        if (badSheetsLogged_.insert(plist).second) logLine("sprite sheet \"" + plist + "\" not loaded: " + why);
        return false;
    };
    const std::string path = FileUtils::pathFor(plist);
    if (!FileUtils::exists(plist)) return fail("no such file (" + path + ")");

    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_file(path.c_str());
    if (!res) return fail(std::string("not well-formed XML: ") + res.description() + " at byte " + std::to_string(res.offset));

    std::vector<Parsed> parsed;
    std::string textureFile;
    try {
        pugi::xml_node root = doc.document_element();
        // Steps from the plist wrapper to its first element, past any text or comments. A bare
        // dict as the document's root is accepted too.
        if (root && std::strcmp(root.name(), "plist") == 0) root = root.find_child([](const pugi::xml_node& n) { return isElement(n); });
        if (!root || std::strcmp(root.name(), "dict") != 0) throw SheetError("not a property list of a dictionary");
        const pugi::xml_node frames = dictValue(root, "frames");
        if (!frames || std::strcmp(frames.name(), "dict") != 0) throw SheetError("no frames dictionary");

        for (pugi::xml_node k = frames.first_child(); k; k = k.next_sibling()) {
            if (!isElement(k)) continue;
            if (std::strcmp(k.name(), "key") != 0) throw SheetError("frames dictionary holds " + describe(k) + " where a name belongs");
            Parsed p;
            p.name = k.text().get();
            const pugi::xml_node d = nextElement(k);
            const std::string what = "frame \"" + p.name + "\"";
            if (!d || std::strcmp(d.name(), "dict") != 0) throw SheetError(what + " is " + describe(d) + ", not a dictionary");
            // Moves the loop onto the value, so that its next step goes on to the following key.
            k = d;

            // The layout is chosen for each frame by the keys it has, not by a format number in
            // the metadata. The first match wins: "frame", then "textureRect", then "x".
            if (auto f = dictValue(d, "frame")) { // formats 1 and 2
                p.rect = rectValue(f, what + " frame");
                if (auto o = dictValue(d, "offset")) p.offset = pointValue(o, what + " offset");
                p.rotated = boolValue(dictValue(d, "rotated"), what + " rotated");
                auto s = dictValue(d, "sourceSize");
                p.originalSize = s ? sizeValue(s, what + " sourceSize") : p.rect.size;
            } else if (auto t = dictValue(d, "textureRect")) { // format 3
                p.rect = rectValue(t, what + " textureRect");
                if (auto o = dictValue(d, "spriteOffset")) p.offset = pointValue(o, what + " spriteOffset");
                p.rotated = boolValue(dictValue(d, "textureRotated"), what + " textureRotated");
                auto s = dictValue(d, "spriteSourceSize");
                p.originalSize = s ? sizeValue(s, what + " spriteSourceSize") : p.rect.size;
                if (auto a = dictValue(d, "aliases")) {
                    if (std::strcmp(a.name(), "array") != 0) throw SheetError(what + " aliases is " + describe(a) + ", not an array");
                    for (auto e = a.first_child(); e; e = e.next_sibling())
                        if (isElement(e)) p.aliases.emplace_back(stringValue(e, what + " alias"));
                }
            } else if (dictValue(d, "x")) { // format 0
                const float x = numberValue(dictValue(d, "x"), what + " x");
                const float y = numberValue(dictValue(d, "y"), what + " y");
                const float w = numberValue(dictValue(d, "width"), what + " width");
                const float h = numberValue(dictValue(d, "height"), what + " height");
                if (w < 0 || h < 0) throw SheetError(what + " has a negative size");
                p.rect = Rect(x, y, w, h);
                if (auto ox = dictValue(d, "offsetX")) p.offset.x = numberValue(ox, what + " offsetX");
                if (auto oy = dictValue(d, "offsetY")) p.offset.y = numberValue(oy, what + " offsetY");
                auto ow = dictValue(d, "originalWidth");
                auto oh = dictValue(d, "originalHeight");
                // The sign of an original size is dropped, so -64 is taken as 64; each missing
                // side falls back to the frame's own.
                p.originalSize = Size(ow ? std::fabs(numberValue(ow, what + " originalWidth")) : w,
                                      oh ? std::fabs(numberValue(oh, what + " originalHeight")) : h);
            } else {
                throw SheetError(what + " has no frame rectangle");
            }
            parsed.push_back(std::move(p));
        }

        if (auto meta = dictValue(root, "metadata")) {
            if (auto t = dictValue(meta, "textureFileName")) textureFile = stringValue(t, "metadata textureFileName");
            else if (auto r = dictValue(meta, "realTextureFileName")) textureFile = stringValue(r, "metadata realTextureFileName");
        }
    } catch (const SheetError& e) {
        // Nothing has been put in the cache yet, so there is nothing to undo.
        return fail(e.what());
    }

    // The page picture lies beside the sheet.
    if (textureFile.empty()) {
        // Without a name in the metadata, the page takes the sheet's name: "ui/menu.plist" leads
        // to "menu.png", and the directory is put back below. Cutting the directory off first
        // keeps a dot in a folder name from being taken for the extension.
        const std::string base = baseName(plist);
        const auto dot = base.find_last_of('.');
        textureFile = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    // A path starting with a slash is used as it stands; others are relative to the sheet's
    // directory.
    if (textureFile.front() != '/') textureFile = directoryOf(plist) + textureFile;
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) return fail("its texture \"" + textureFile + "\" cannot be read");

    std::vector<std::string> names;
    for (Parsed& p : parsed) {
        // Only reports; the frame is stored whatever the outcome.
        checkOnPage(plist, p, *texture);
        SpriteFrame* f = SpriteFrame::createOwned(texture, p.rect, p.rotated, p.offset, p.originalSize);
        f->setName(p.name);
        addSpriteFrame(f, p.name);
        // Listed even if the name was cached before, so removing this sheet removes that name as
        // well.
        names.push_back(p.name);
        for (const std::string& alias : p.aliases) {
            addSpriteFrame(f, alias);
            names.push_back(alias);
        }
        // Drops the loader's own reference. The frame lives on through the names that accepted it;
        // if all were taken already, nothing here keeps it.
        f->release();
    }
    sheets_[plist] = std::move(names);
    badSheetsLogged_.erase(plist);
    return true;
}

// The page edge itself is allowed. A rotated 30 x 50 frame at 10,0 covers 50 x 30, reaching 60
// across and 30 down, so it fits a 60 x 40 page; unrotated it would reach 50 down and be reported.
void SpriteFrameCache::checkOnPage(const std::string& plist, const Parsed& p, const Texture& page) {
    // A rotated frame covers height x width of its page.
    const float w = p.rotated ? p.rect.size.height : p.rect.size.width;
    const float h = p.rotated ? p.rect.size.width : p.rect.size.height;
    const Size pageSize = page.size();
    const Vec2 at = p.rect.origin;
    if (at.x >= 0 && at.y >= 0 && at.x + w <= pageSize.width && at.y + h <= pageSize.height) return;
    // to_chars writes the shortest form that reads back the same, so 64 appears as "64" without
    // trailing zeros.
    auto number = [](float v) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
    };
    const std::string line = "sprite sheet \"" + plist + "\": frame \"" + p.name + "\" at {{" + number(at.x) + "," +
                             number(at.y) + "},{" + number(p.rect.size.width) + "," + number(p.rect.size.height) +
                             "}}" + (p.rotated ? " (rotated)" : "") + " lies outside its page \"" + page.file() +
                             "\" (" + number(pageSize.width) + " x " + number(pageSize.height) + ")";
    // The whole line is the key, so a frame whose rectangle has changed is logged anew. The strict
    // handler below is called every time, logged or not.
    if (badFramesLogged_.insert(line).second) logLine(line);
    if (strict_ && onBadFrame_) onBadFrame_(line);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    trace("sheet-unload", Trace::quote(plist));
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // The list is taken out before the sheet's entry is erased, since the loop still needs it.
    const std::vector<std::string> names = std::move(it->second);
    sheets_.erase(it);
    for (const std::string& n : names) {
        auto f = frames_.find(n);
        if (f == frames_.end()) continue;
        SpriteFrame* frame = f->second;
        // Erased before the release, so the map never holds a pointer to a frame that the release
        // may destroy.
        frames_.erase(f);
        frame->release();
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    trace("frames-drop-unused");
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means that the map's entry is the only holder.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

// The pointer is borrowed: a caller that keeps the frame must retain it, or a later removal may
// destroy it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::frameOrEmpty(std::string_view text) {
    if (SpriteFrame* f = spriteFrameByName(text)) return f;
    const std::string name(text);
    trace("missing-frame", Trace::quote(name));
    // Looking up a new name inserts it as false, so the first miss gets through.
    if (!missingLogged_[name]) {
        missingLogged_[name] = true;
        logLine("sprite frame \"" + name + "\" is not in the frame cache; an empty picture stands in");
    }
    reportMiss(name);
    SpriteFrame* empty = SpriteFrame::createEmpty();
    empty->setName(name);
    return empty;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // The first frame under a name wins; replacing it would need the old one released.
    if (!frame || frames_.count(name)) return;
    frame->retain();
    // A frame that already has a name keeps it, so storing it under an alias does not rename it.
    if (frame->name().empty()) frame->setName(name);
    frames_.emplace(name, frame);
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& [n, f] : frames_) names.push_back(n);
    // Sorted so that the result does not depend on the map's order.
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteFrameCache::setStrict(bool on, std::function<void(const std::string&)> onMiss,
                                 std::function<void(const std::string&)> onBadFrame) {
    // Both handlers are replaced on each call, so leaving them out clears earlier ones.
    strict_ = on;
    onMiss_ = std::move(onMiss);
    onBadFrame_ = std::move(onBadFrame);
}

void SpriteFrameCache::reportMiss(const std::string& what) {
    if (strict_ && onMiss_) onMiss_(what);
}

void SpriteFrameCache::releaseAll() {
    // The frames are moved aside first, so the cache is already empty while the releases run.
    auto old = std::move(frames_);
    frames_.clear();
    sheets_.clear();
    for (auto& [n, f] : old) f->release();
}

// Unlike releaseAll alone, this lets problems already reported be logged again; strict mode and
// its handlers stay.
void SpriteFrameCache::clear() {
    releaseAll();
    missingLogged_.clear();
    badSheetsLogged_.clear();
    badFramesLogged_.clear();
}

// Gives one entry for each name, in the same order and with repeats kept. The frames are not
// retained here; Animation::create does that for those it is given.
std::vector<SpriteFrame*> framesNamed(const std::vector<std::string>& names) {
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& n : names) frames.push_back(SpriteFrameCache::instance().frameOrEmpty(n));
    return frames;
}

} // namespace ae
