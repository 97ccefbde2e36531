#include "engine/gl/GlApi.h"

namespace ae::gl {

bool GlApi::load(const Loader& loader, std::string* missing) {
    bool complete = true;
#define AE_GL_LOAD(name)                                                                  \
    name = reinterpret_cast<decltype(name)>(loader("gl" #name));                          \
    if (!name && complete) {                                                              \
        complete = false;                                                                 \
        if (missing) *missing = "gl" #name;                                               \
    }
    AE_GL_FUNCTIONS(AE_GL_LOAD)
#undef AE_GL_LOAD
    return complete;
}

} // namespace ae::gl
