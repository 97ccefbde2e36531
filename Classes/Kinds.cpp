/*
 * Interns names as consecutive integers, with a map from name to number and a deque from number
 * back to name that grow together.
 */
#include "Classes/Kinds.h"

#include "engine/base/TextMap.h"

#include <deque>

namespace kinds {
namespace {

struct Registry {
    ae::TextMap<Kind> numbers;
    // A deque keeps references from name() valid as more names are appended.
    std::deque<std::string> names{std::string()}; // names[k] is the name of number k (0: none)
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

Kind of(std::string_view name) {
    Registry& r = registry();
    if (auto it = r.numbers.find(name); it != r.numbers.end()) return it->second;
    // Slot 0 is taken, so the first name gets 1.
    const auto k = static_cast<Kind>(r.names.size());
    r.names.emplace_back(name);
    r.numbers.emplace(std::string(name), k);
    return k;
}

const std::string& name(Kind kind) { return registry().names.at(static_cast<std::size_t>(kind)); }

Kind named(std::string_view name) { return name.empty() ? notAnObject : of(name); }

} // namespace kinds
