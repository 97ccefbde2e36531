/*
 * Supplies the input of asset tests and catches their log output. A test writes pictures with png
 * and sheets with text, usually from sheetText around frame2 entries, and then loads them by name
 * through the engine. ScratchAssets and LogCapture each replace a process-wide setting, the asset
 * root and the log sink, and put it back in their destructors, so they belong in a scope or a
 * fixture.
 */
#pragma once
// A scratch asset folder for one test (the engine reads assets from it), tiny PNG pictures and
// sheets written into it, and the engine's log lines captured.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ae::test {

class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "aerostat-assets-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer that ends in a zero
        // byte.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // ADD_FAILURE and not ASSERT, which returns from the function and so cannot be used in a
        // constructor.
        if (!::mkdtemp(buf.data())) ADD_FAILURE() << "cannot make a scratch folder";
        dir_ = buf.data();
        FileUtils::setAssetRoot(dir_);
    }
    ~ScratchAssets() {
        // The root is reset before the folder goes, so it never names a deleted one. The error
        // code keeps a failed removal from throwing out of a destructor.
        FileUtils::setAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void text(const std::string& name, const std::string& content) const {
        // Lets a name such as "sub/deck.plist" be written without preparing "sub". An existing
        // file is replaced, and the temporary stream closes it before the next statement.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
    }
    // A w x h grey picture.
    void png(const std::string& name, int w, int h) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        png_image image;
        // libpng's simplified interface expects a zeroed structure with its version set.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w);
        image.height = static_cast<png_uint_32>(h);
        image.format = PNG_FORMAT_GRAY;
        std::vector<png_byte> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 128);
        // A row stride of 0 means tightly packed rows, here w bytes each. A failed ASSERT leaves
        // only this function; the calling test goes on.
        ASSERT_TRUE(png_image_write_to_file(&image, path(name).c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
    }

private:
    std::string dir_;
};

class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the object must stay in place until its
        // destructor puts the old sink back. Two captures must end in the reverse order of their
        // start.
        old_ = setLogSink([this](const std::string& l) { lines_.push_back(l); });
    }
    ~LogCapture() { setLogSink(std::move(old_)); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> old_;
};

// A plist sheet: the frames dictionary's entries, then metadata naming the texture.
inline std::string sheetText(const std::string& frameEntries, const std::string& texture) {
    // The entries go in as raw XML, so a name with an ampersand or angle bracket must be escaped
    // by the caller. The metadata says format 2 whatever the entries look like, and tests also
    // pass entries of formats 0, 1 and 3 through here.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n" +
           frameEntries + "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>" +
           "<key>textureFileName</key><string>" + texture + "</string></dict>\n</dict>\n</plist>\n";
}

// One format-2 frame entry.
inline std::string frame2(const std::string& name, const std::string& rect, const std::string& size,
                          bool rotated = false, const std::string& offset = "{0,0}") {
    // The trimmed area is written as the full source size: "{4,4}" gives {{0,0},{4,4}}, even when
    // the rectangle is smaller.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string><key>sourceSize</key><string>" + size +
           "</string></dict>\n";
}

} // namespace ae::test
