#include "Classes/Kinds.h"

#include <deque>
#include <unordered_map>

namespace kinds {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    std::unordered_map<std::string, Kind, NameHash, std::equal_to<>> numbers;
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
    const auto k = static_cast<Kind>(r.names.size());
    r.names.emplace_back(name);
    r.numbers.emplace(std::string(name), k);
    return k;
}

const std::string& name(Kind kind) { return registry().names.at(static_cast<std::size_t>(kind)); }

Kind named(std::string_view name) { return name.empty() ? notAnObject : of(name); }

} // namespace kinds
