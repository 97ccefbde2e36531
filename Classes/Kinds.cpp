#include "Classes/Kinds.h"

#include <deque>
#include <unordered_map>

namespace kinds {
namespace {

struct Registry {
    std::unordered_map<std::string, Kind> numbers;
    std::deque<std::string> names{std::string()}; // names[k] is the name of number k (0: none)
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

Kind of(const std::string& name) {
    Registry& r = registry();
    auto [it, isNew] = r.numbers.try_emplace(name, static_cast<Kind>(r.names.size()));
    if (isNew) r.names.push_back(name);
    return it->second;
}

const std::string& name(Kind kind) { return registry().names.at(static_cast<std::size_t>(kind)); }

Kind named(const std::string& name) { return name.empty() ? notAnObject : of(name); }

} // namespace kinds
