#pragma once
// Whether an asset file is what its kind needs, read by the library that reads that kind: a font
// FreeType opens, a sound libsndfile decodes (by its content, whatever its name), a PNG that libpng
// decodes to its last row.  False with the reason otherwise.
#include <string>

namespace aerostat::headless {

bool fontLoads(const std::string& path, std::string& why);
bool soundLoads(const std::string& path, std::string& why);
bool pngDecodes(const std::string& path, std::string& why);

} // namespace aerostat::headless
