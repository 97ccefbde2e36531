/*
 * A list of object pointers in which each entry holds one reference, so an object added twice is
 * retained twice. Entries taken out by remove or removeAll pass their reference to the autorelease
 * pool, while the destructor releases at once.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace ae {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array::~Array() {
    for (Ref* r : items_) r->release();
}

void Array::add(Ref* r) {
    if (!r) return;
    r->retain();
    items_.push_back(r);
}

void Array::addUnique(Ref* r) {
    if (r && !contains(r)) add(r);
}

bool Array::remove(Ref* r) {
    auto it = std::find(items_.begin(), items_.end(), r);
    if (it == items_.end()) return false;
    items_.erase(it);
    r->releaseLater();
    return true;
}

void Array::removeAll() {
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* r : old) r->releaseLater();
}

bool Array::contains(const Ref* r) const {
    return std::find(items_.begin(), items_.end(), r) != items_.end();
}

std::vector<Ref*> Array::snapshot() const {
    for (Ref* r : items_) {
        // The pair leaves the count as it was once the pool has drained.
        r->retain();
        r->releaseLater();
    }
    return items_;
}

} // namespace ae
