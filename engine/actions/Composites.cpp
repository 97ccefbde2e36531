/*
 * Passes a composite's elapsed time down to its child actions. Sequence and the two repeats
 * subtract the time at which the current child or cycle fell due, and move on within a step until
 * a child is unfinished or the next isn't due. Spawn hands its children the same clock, capped at
 * each one's duration. Children are retained when taken in and released in the destructor; start
 * must precede update, because it sets the target passed on to them.
 */
#include "engine/actions/Composites.h"

#include <algorithm>

namespace ae {
namespace {
// A part counts as due up to 1e-6 s early, so its local time can come out slightly negative; this
// makes it 0.
double clampLocal(double e) { return e < 0 ? 0 : e; }
} // namespace

// --- Sequence ---

Sequence::Sequence(std::span<Action* const> parts) : Action(0) {
    // Nulls are left out of the count before storage is chosen, because parts_ points into that
    // storage, which must not be resized afterwards. Four parts stay inline, five go to the
    // vector.
    const auto n = static_cast<std::size_t>(std::count_if(parts.begin(), parts.end(), [](Action* p) { return p; }));
    if (n > kKeptParts) moreParts_.resize(n);
    parts_ = std::span<Part>(n > kKeptParts ? moreParts_.data() : keptParts_.data(), n);
    double t = 0;
    std::size_t i = 0;
    for (Action* p : parts) {
        if (!p) continue;
        p->retain();
        parts_[i++] = {p, t};
        t += p->duration();
    }
    duration_ = t;
}

Sequence* Sequence::create(std::initializer_list<Action*> parts) { return autoreleased(new Sequence(parts)); }
Sequence* Sequence::create(const std::vector<Action*>& parts) { return autoreleased(new Sequence(parts)); }

Sequence::~Sequence() {
    for (const Part& p : parts_) p.action->release();
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
    if (parts_.empty()) done_ = true;
}

void Sequence::update(double elapsed) {
    // Most steps fall inside the running part.
    if (currentStarted_ && current_ < parts_.size()) {
        const Part& p = parts_[current_];
        p.action->update(clampLocal(elapsed - p.start));
        if (!p.action->isDone()) return;
        ++current_;
        currentStarted_ = false;
    }
    walkParts(elapsed);
}

// With parts of 0.5, 0 and 0.25 s, once update has finished the first at 0.5 s, this runs the
// second and starts the third at local time 0, where the loop stops.
void Sequence::walkParts(double elapsed) {
    while (current_ < parts_.size()) {
        Action* part = parts_[current_].action;
        const double s = parts_[current_].start;
        if (!currentStarted_) {
            if (current_ > 0 && !reached(elapsed, s)) break;
            part->start(target_);
            currentStarted_ = true;
        }
        part->update(clampLocal(elapsed - s));
        if (!part->isDone()) break;
        ++current_;
        currentStarted_ = false;
    }
    if (current_ >= parts_.size()) done_ = true;
}

Action* Sequence::reverse() const {
    std::vector<Action*> rev;
    // Both the order and each part are turned round; the constructor works out the new start times
    // and retains the parts.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) rev.push_back(it->action->reverse());
    return create(rev);
}

Action* Sequence::clone() const {
    std::vector<Action*> c;
    for (const Part& p : parts_) c.push_back(p.action->clone());
    return create(c);
}

// --- Spawn ---

Spawn::Spawn(std::span<Action* const> parts) : Action(0) {
    parts_.reserve(parts.size());
    for (Action* p : parts) {
        if (!p) continue;
        p->retain();
        parts_.push_back(p);
        duration_ = std::max(duration_, p->duration());
    }
}

Spawn* Spawn::create(std::initializer_list<Action*> parts) { return autoreleased(new Spawn(parts)); }

Spawn::~Spawn() {
    for (Action* p : parts_) p->release();
}

void Spawn::start(Node* target) {
    Action::start(target);
    for (Action* p : parts_) p->start(target);
    if (parts_.empty()) done_ = true;
}

void Spawn::update(double elapsed) {
    bool all = true;
    for (Action* p : parts_) {
        // A finished child is left alone while longer ones run, and the cap keeps a short child
        // from seeing time past its own end.
        if (!p->isDone()) p->update(std::min(elapsed, p->duration()));
        all = all && p->isDone();
    }
    done_ = all;
}

Action* Spawn::reverse() const {
    // The parts are added after an empty construction, so each is retained here to match the
    // release in the destructor, and the duration is rebuilt from the reversed parts.
    auto* s = new Spawn(std::span<Action* const>{});
    for (Action* p : parts_) {
        Action* r = p->reverse();
        r->retain();
        s->parts_.push_back(r);
        s->duration_ = std::max(s->duration_, r->duration());
    }
    return autoreleased(s);
}

Action* Spawn::clone() const {
    auto* s = new Spawn(std::span<Action* const>{});
    for (Action* p : parts_) {
        Action* c = p->clone();
        c->retain();
        s->parts_.push_back(c);
    }
    s->duration_ = duration_;
    return autoreleased(s);
}

// --- Repeat ---

Repeat::Repeat(Action* inner, unsigned times) : Action(inner->duration() * times), inner_(inner), times_(times) {
    inner_->retain();
}

Repeat* Repeat::create(Action* inner, unsigned times) {
    if (!inner) return nullptr;
    return autoreleased(new Repeat(inner, times));
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::start(Node* target) {
    Action::start(target);
    cycle_ = 0;
    innerStarted_ = false;
    if (times_ == 0) done_ = true;
}

void Repeat::update(double elapsed) {
    const double d = inner_->duration();
    while (cycle_ < times_) {
        // Multiplying instead of summing keeps rounding errors from piling up. With d = 0.5 and
        // three cycles, elapsed 1.0 ends cycle 1 at local time 0.5 and starts cycle 2 at 0.
        const double s = d * cycle_;
        if (!innerStarted_) {
            if (cycle_ > 0 && !reached(elapsed, s)) break;
            inner_->start(target_);
            innerStarted_ = true;
        }
        inner_->update(clampLocal(elapsed - s));
        if (!inner_->isDone()) break;
        ++cycle_;
        innerStarted_ = false;
    }
    if (cycle_ >= times_) done_ = true;
}

Action* Repeat::reverse() const { return create(inner_->reverse(), times_); }
Action* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever ---

RepeatForever::RepeatForever(Action* inner) : Action(0), inner_(inner) { inner_->retain(); }

RepeatForever* RepeatForever::create(Action* inner) {
    if (!inner) return nullptr;
    return autoreleased(new RepeatForever(inner));
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::start(Node* target) {
    Action::start(target);
    cycle_ = 0;
    innerStarted_ = false;
}

void RepeatForever::update(double elapsed) {
    const double d = inner_->duration();
    // A zero-length body runs once a step rather than forever within one.
    int guard = 0;
    // Most steps fall inside the running cycle.
    if (innerStarted_) {
        ++guard;
        inner_->update(clampLocal(elapsed - d * static_cast<double>(cycle_)));
        if (!inner_->isDone()) return;
        ++cycle_;
        innerStarted_ = false;
        if (d <= 0) return;
    }
    walkCycles(elapsed, guard);
}

void RepeatForever::walkCycles(double elapsed, int guard) {
    const double d = inner_->duration();
    // If the limit stops a very short body, cycle_ keeps its place and the next step carries on
    // from there.
    for (; guard < 1000; ++guard) {
        const double s = d * static_cast<double>(cycle_);
        if (!innerStarted_) {
            if (cycle_ > 0 && !reached(elapsed, s)) break;
            inner_->start(target_);
            innerStarted_ = true;
        }
        inner_->update(clampLocal(elapsed - s));
        if (!inner_->isDone()) break;
        ++cycle_;
        innerStarted_ = false;
        // Each cycle of a zero-length body starts at 0 and so is already due; without this the
        // loop would run to its limit.
        if (d <= 0) break;
    }
}

Action* RepeatForever::reverse() const { return create(inner_->reverse()); }
Action* RepeatForever::clone() const { return create(inner_->clone()); }

} // namespace ae
