#pragma once
// Engine array: keeps insertion order and retains its members.  A removed member stays alive until
// the end of the frame, so a callback may take an object out of a list while the object runs it.
#include "engine/base/Ref.h"

#include <vector>

namespace ae {

class Array : public Ref {
public:
    static Array* create();
    ~Array() override;

    void add(Ref* r);
    // Adds only when not already there (the game's object lists hold a member once).
    void addUnique(Ref* r);
    // Removes the first occurrence; does nothing when absent.
    bool remove(Ref* r);
    void removeAll();
    // Room for n members, so that adding up to n allocates nothing.
    void reserve(std::size_t n) { items_.reserve(n); }
    bool contains(const Ref* r) const;
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Ref* at(std::size_t i) const { return items_.at(i); }
    template <class T> T* get(std::size_t i) const { return static_cast<T*>(items_.at(i)); }
    // A copy of the members, each kept alive until the end of the frame: safe to walk while the
    // array changes.
    std::vector<Ref*> snapshot() const;
    const std::vector<Ref*>& items() const { return items_; }

private:
    Array() = default;
    std::vector<Ref*> items_;
};

} // namespace ae
