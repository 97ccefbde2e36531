#pragma once
// Probes an area's hit tables: each row written out as the tables are written, the box it gives an
// object by the rules' formulas, touched at its corners and centre and missed just outside each
// edge.
#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {

enum class Rule { Land, Centred };

// A ground row's W1, Y, W, H or a flying row's A, B, W, H, and its class.
struct Row {
    const char* kind;
    Rule rule;
    float a, b, w, h;
    int hitClass;
};

// How an area scales a row's numbers: value·s (areas 1 and 2) or s·100·value/100 (areas 3-5).
enum class Terms { TimesScale, Hundredths };

class TableProbe {
public:
    TableProbe(const AreaScene* scene, Terms terms) : a_(scene), terms_(terms) {}

    // The box a row gives an object at `at` with scale s.
    ae::Rect expected(const Row& r, ae::Vec2 at, float s) const {
        const auto t = [this, s](float v) { return terms_ == Terms::Hundredths ? s * 100 * v / 100 : v * s; };
        if (r.rule == Rule::Land) {
            const ae::Vec2 m = a_->groundMirror->position();
            return {at.x - t(r.a) / 2 - (m.x - 50), at.y - t(r.b) - (m.y - 25), t(r.w), t(r.h)};
        }
        return {at.x - t(r.a) / 2, at.y - t(r.b) / 2, t(r.w), t(r.h)};
    }

    // The table's row for the object touches at the corners and the centre of the expected box,
    // with the row's class, and nothing just outside each edge (unless the row has a second box,
    // which may reach further).
    void check(const HitTable& table, const Row& r, Obstacles* o) const {
        const ae::Rect box = expected(r, o->position(), o->scale());
        const float l = box.origin.x, b = box.origin.y, rt = l + box.size.width, tp = b + box.size.height;
        const float e = 0.05f;
        const ae::Vec2 inside[] = {{l, b}, {rt, b}, {l, tp}, {rt, tp}, {(l + rt) / 2, (b + tp) / 2}};
        for (ae::Vec2 p : inside) {
            const HitRow* row = a_->touchingRow(table, o, {ae::Rect(p.x, p.y, 0, 0)});
            ASSERT_NE(row, nullptr) << "at (" << p.x << ", " << p.y << ")";
            EXPECT_EQ(row->hitClass, r.hitClass);
        }
        const HitRow* row = AreaScene::hitRow(table, o);
        if (row && row->second.rule != HitBox::Rule::None) return;
        const ae::Vec2 outside[] = {{l - e, (b + tp) / 2}, {rt + e, (b + tp) / 2}, {(l + rt) / 2, b - e},
                                    {(l + rt) / 2, tp + e}};
        for (ae::Vec2 p : outside)
            EXPECT_EQ(a_->touchingRow(table, o, {ae::Rect(p.x, p.y, 0, 0)}), nullptr)
                << "at (" << p.x << ", " << p.y << ")";
    }

private:
    const AreaScene* a_;
    Terms terms_;
};

} // namespace game::test
