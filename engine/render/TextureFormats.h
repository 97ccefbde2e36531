#pragma once
// Switches about how image formats are read.  Headless and on the desktop no PVR file is ever
// decoded, so the premultiplied-alpha switch is only recorded.
namespace ae {

class TextureFormats {
public:
    static void setPvrPremultipliedAlpha(bool on);
    static bool pvrPremultipliedAlpha();
    static void reset();
};

} // namespace ae
