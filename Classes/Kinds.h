#pragma once
// Kinds of game object by number.  A kind's name ("Mine", "Boss1") is what the tables, traces and
// tests read; its number, given the first time the name is seen, is what the rules compare.  Every
// game object has a number, also one whose name is empty; 0 is no game object at all.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kinds {

using Kind = int;
constexpr Kind notAnObject = 0;

// The number of a name, given now when the name is new.
Kind of(std::string_view name);
// The name of a number that of() gave.
const std::string& name(Kind kind);
// The number of a kind that a scene's content names, or 0 where it names none (""): no object is
// ever of a kind the content leaves out.
Kind named(std::string_view name);

inline bool among(const std::vector<Kind>& list, Kind kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

} // namespace kinds
