#include "game/Obstacle/ObsCrystal.h"

void ObsCrystal::Break(float time) { Obstacle::Break(time); }
void ObsCrystal::Twist() {}
