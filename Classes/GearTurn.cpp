/*
 * Builds the shared gear rotation; 180 gives one full turn every 2 s.
 */
#include "Classes/GearTurn.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Intervals.h"

ae::Action* gearTurn(float degreesPerSecond) {
    return ae::RepeatForever::create(ae::Sequence::create(
        {ae::RotateBy::create(1.0, degreesPerSecond), ae::RotateBy::create(1.0, degreesPerSecond)}));
}
