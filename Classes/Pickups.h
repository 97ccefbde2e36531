#pragma once
// The four pickups that ride on a wreck.  They share one shape and differ in tint and icon; the
// scene tells them apart by the tag it gives the wreck, never by their look.
#include "engine/Engine.h"

class LifeUp {
public:
    LifeUp() = delete;
    static ae::Sprite* lifeUp();
};

class WeaponUp {
public:
    WeaponUp() = delete;
    static ae::Sprite* weaponUp();
};

class ShieldUp {
public:
    ShieldUp() = delete;
    static ae::Sprite* shieldUp();
};

class QCoin {
public:
    QCoin() = delete;
    static ae::Sprite* qCoin();
};
