/*
 * Covers what a Node does in the tree and with its own actions: pausing, draw order, tags,
 * entering and leaving, and coordinate conversion. Tests that depend on time step frames, and an
 * action's first step counts zero time; the others look at the state straight after the call.
 * Nodes go under stage(), which is already running, so adding one makes its whole subtree enter.
 */
#include "support/EngineTest.h"

#include <vector>

using namespace ae;
using ae::test::EngineTest;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, PausedNonEmptySetHoldsNewActionsButAFinishedSetForgetsItsPause) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1.0, 60)));
    frames(1);
    n->pauseSchedulerAndActions();
    // Joins a set that is paused and not empty, so it is held too. After the resume its first step
    // counts zero time, and 31 frames finish the 0.5 s.
    n->runAction(MoveBy::create(0.5, {30, 0}));
    frames(40);
    EXPECT_FLOAT_EQ(n->x(), 0.0f);
    // Still zero after 41 frames, because the single step before the pause had no elapsed time.
    EXPECT_FLOAT_EQ(n->rotation(), 0.0f);
    n->resumeSchedulerAndActions();
    frames(31);
    EXPECT_FLOAT_EQ(n->x(), 30.0f);

    n->pauseSchedulerAndActions();
    n->stopAllActions(); // the set is empty: its pause is forgotten
    // No resume comes before this. The move still runs from 30 to 60, because emptying the set
    // also dropped the pause.
    n->runAction(MoveBy::create(0.5, {30, 0}));
    frames(31);
    EXPECT_FLOAT_EQ(n->x(), 60.0f);
}

TEST_F(NodeTest, PauseCoversOnlyTheNodeItselfAndItsCallbacks) {
    Node* parent = Node::create();
    Node* child = Node::create();
    stage()->addChild(parent);
    parent->addChild(child);
    int ticks = 0;
    parent->schedule("t", [&](float) { ++ticks; });
    parent->runAction(MoveBy::create(1.0, {60, 0}));
    child->runAction(MoveBy::create(1.0, {60, 0}));
    frames(1);
    // The pause does not go down the tree: the child has its zero step in the first frame and 30
    // timed ones after, so it reaches 30 while the parent stays at 0.
    parent->pauseSchedulerAndActions();
    frames(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(parent->x(), 0.0f);
    EXPECT_FLOAT_EQ(child->x(), 30.0f);
}

TEST_F(NodeTest, DrawOrderByZThenArrivalAndReorderGivesAFreshArrival) {
    Node* p = stage();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    p->addChild(a, 1);
    p->addChild(b, 0);
    p->addChild(c, 1);
    EXPECT_EQ(p->childrenInDrawOrder(), (std::vector<Node*>{b, a, c}));
    // Draw order sorts by z first, then by arrival number. A new number puts a behind c, although
    // z does not change. children() is a separate order and is not touched, so code that relies on
    // insertion order keeps working.
    p->reorderChild(a, 1); // same z, fresh arrival
    EXPECT_EQ(p->childrenInDrawOrder(), (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(p->children(), (std::vector<Node*>{a, b, c})); // insertion order kept
}

TEST_F(NodeTest, OpacityDoesNotPassToChildren) {
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    stage()->addChild(p);
    p->runAction(FadeOut::create(0.5));
    frames(31);
    EXPECT_EQ(p->opacity(), 0);
    EXPECT_EQ(c->opacity(), 255);
}

TEST_F(NodeTest, TagsChildLookupAndRemovalWithoutParent) {
    Node* p = stage();
    Node* a = Node::create();
    Node* b = Node::create();
    p->addChild(a, 0, 7);
    p->addChild(b, 0, 7);
    // With a tag used twice, the child added first is found. Once it is removed, the lookup falls
    // to the next one.
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(p->childrenWithTag(7).size(), 2u);
    EXPECT_EQ(Node::create()->tag(), -1);
    Node* loose = Node::create();
    loose->removeFromParent(); // nothing happens
    a->removeFromParent();
    EXPECT_EQ(p->getChildByTag(7), b);
}

TEST_F(NodeTest, EnterAndExitReachTheSubtreeAtOnce) {
    Node* p = Node::create();
    Node* c = Node::create();
    // The parent is not on the stage yet, so having a parent alone does not make a node run.
    p->addChild(c);
    EXPECT_FALSE(c->isRunning());
    stage()->addChild(p);
    EXPECT_TRUE(c->isRunning());
    int ticks = 0;
    c->schedule("t", [&](float) { ++ticks; });
    // No frame is stepped between this and the checks, so exit and cleanup have to be finished
    // when the call returns.
    p->removeFromParent(true);
    EXPECT_FALSE(c->isRunning());
    EXPECT_FALSE(c->isScheduled("t")); // cleanup reaches the subtree
}

TEST_F(NodeTest, TransformsPlaceChildrenInTheParentsBottomLeftSpace) {
    Node* p = Node::create();
    p->setContentSize({100, 50});
    p->setAnchorPoint({0.5f, 0.5f});
    p->setPosition(240, 160);
    Node* c = Node::create();
    p->addChild(c);
    // The parent's anchor is its centre and sits at (240, 160). Children are placed from its
    // bottom left corner, so (50, 25) falls on that same point.
    c->setPosition(50, 25); // the parent's centre
    Vec2 w = c->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(w.x, 240.0f);
    EXPECT_FLOAT_EQ(w.y, 160.0f);
    p->setRotation(90); // clockwise: the parent's +x now points down the screen
    // (100, 25) is 50 to the right of the anchor. A quarter turn clockwise makes that 50
    // downwards, and y grows upwards, so the point lands at (240, 160 - 50).
    Vec2 r = p->convertToWorldSpace({100, 25});
    EXPECT_NEAR(r.x, 240.0f, 1e-4);
    EXPECT_NEAR(r.y, 110.0f, 1e-4);
    Vec2 back = p->convertToNodeSpace(r);
    EXPECT_NEAR(back.x, 100.0f, 1e-3);
    EXPECT_NEAR(back.y, 25.0f, 1e-3);
}
