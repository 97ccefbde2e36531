#pragma once
// Builders for the rows of an area's hit tables.
#include "Classes/AreaScene.h"

#include <string>
#include <utility>
#include <vector>

namespace tables {

inline HitBox land(float w1, float y, float w, float h) { return {HitBox::Rule::Land, w1, y, w, h}; }
inline HitBox centred(float a, float b, float w, float h) { return {HitBox::Rule::Centred, a, b, w, h}; }
// The box with its width written as the fraction w·100/over.
inline HitBox widthOver(HitBox box, float over) {
    box.wOver = over;
    return box;
}

inline HitRow row(const std::vector<std::string>& kinds, HitBox box, int hitClass, HitBox second = {},
                  int phase = 0) {
    return {kinds, box, hitClass, second, phase};
}

} // namespace tables
