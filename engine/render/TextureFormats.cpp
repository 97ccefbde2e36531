/*
 * Keeps one process-wide flag for premultiplied PVR alpha, off at the start and after a reset.
 */
#include "engine/render/TextureFormats.h"

namespace ae {
namespace {
bool g_pvrPremultiplied = false;
}

void TextureFormats::setPvrPremultipliedAlpha(bool on) { g_pvrPremultiplied = on; }
bool TextureFormats::pvrPremultipliedAlpha() { return g_pvrPremultiplied; }
void TextureFormats::reset() { g_pvrPremultiplied = false; }

} // namespace ae
