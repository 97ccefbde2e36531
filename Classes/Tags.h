#pragma once
// Node tags with a meaning to the game's rules.  Boss and mini-boss parts have tags of their own.

inline constexpr int tagSpent = 0;          // an object that has been hit: it never becomes a hazard
inline constexpr int tagLive = 1;           // a live object or shot
inline constexpr int tagExplosion = 2;      // explosions (and the boss)
inline constexpr int tagPickupLife = 8;     // a wreck carrying a life pickup
inline constexpr int tagPickupWeapon = 9;   // ... a weapon pickup
inline constexpr int tagPickupShield = 10;  // ... a shield pickup
inline constexpr int tagPickupCoin = 11;    // ... a coin
inline constexpr int tagDecoration = 18;    // ground decoration
inline constexpr int tagPowerItem = 100;    // the item inside a power-up button

// Children of the player's balloon.
inline constexpr int tagBalloonWeapon = 1;
inline constexpr int tagBalloonShield = 4;
