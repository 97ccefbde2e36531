#pragma once
// Sequences, spawns and repeats run on one clock from their own first step.  A part starts in the
// step in which the part before it ends and takes the time left over; every instant or zero-length
// part that falls due in a step runs in that step, in order.  A repeat starts its next cycle in the
// step in which a cycle ends: no part and no cycle adds a frame.
#include "engine/actions/Action.h"

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace ae {

class Sequence : public Action {
public:
    // Null parts are skipped.
    static Sequence* create(std::initializer_list<Action*> parts);
    static Sequence* create(const std::vector<Action*>& parts);
    ~Sequence() override;
    void start(Node* target) override;
    void update(double elapsed) override;
    void apply(float t) override { update(t * duration_); }
    Action* reverse() const override;
    Action* clone() const override;

private:
    explicit Sequence(std::span<Action* const> parts);
    // From the part now due on: the parts that start and end within the step.
    [[gnu::noinline]] void walkParts(double elapsed);
    struct Part {
        Action* action;
        double start; // seconds from the sequence's first step
    };
    // What every step reads first, then the parts: up to four live in the sequence itself; a
    // longer one keeps them in a vector.
    std::span<Part> parts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    static constexpr std::size_t kKeptParts = 4;
    std::array<Part, kKeptParts> keptParts_{};
    std::vector<Part> moreParts_;
};

class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> parts);
    ~Spawn() override;
    void start(Node* target) override;
    void update(double elapsed) override;
    void apply(float t) override { update(t * duration_); }
    Action* reverse() const override;
    Action* clone() const override;

private:
    explicit Spawn(std::span<Action* const> parts);
    std::vector<Action*> parts_;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* inner, unsigned times);
    ~Repeat() override;
    void start(Node* target) override;
    void update(double elapsed) override;
    void apply(float t) override { update(t * duration_); }
    Action* reverse() const override;
    Action* clone() const override;
    Action* inner() const { return inner_; }

private:
    Repeat(Action* inner, unsigned times);
    Action* inner_;
    unsigned times_;
    unsigned cycle_ = 0;
    bool innerStarted_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    ~RepeatForever() override;
    void start(Node* target) override;
    void update(double elapsed) override;
    void apply(float) override {}
    Action* reverse() const override;
    Action* clone() const override;
    Action* inner() const { return inner_; }

private:
    explicit RepeatForever(Action* inner);
    // From the cycle now due on, up to `guard` cycles a step in all.
    [[gnu::noinline]] void walkCycles(double elapsed, int guard);
    Action* inner_;
    unsigned long long cycle_ = 0;
    bool innerStarted_ = false;
};

} // namespace ae
