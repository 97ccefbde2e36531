#include "Classes/Kinds.h"

#include <unordered_map>

namespace kinds {

Kind of(const std::string& name) {
    static std::unordered_map<std::string, Kind> numbers;
    auto [it, isNew] = numbers.try_emplace(name, static_cast<Kind>(numbers.size() + 1));
    return it->second;
}

Kind named(const std::string& name) { return name.empty() ? notAnObject : of(name); }

} // namespace kinds
