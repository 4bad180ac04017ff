#include "game/Base/LogicGame.h"

#include "engine/core/Time.h"

namespace Vedeva {

float LogicGame::TIME_SCALE = 1.0f;

LogicGame::TimerHandle LogicGame::SetTime(float, std::function<void()>, std::function<void(float, float)>, float) {
    return nullptr;
}

float LogicGame::deltaTime() { return engine::Time::deltaTime() * TIME_SCALE; }

engine::Vector3 LogicGame::GetTopScreenZAdvanced() { return engine::Vector3::Zero(); }
engine::Vector3 LogicGame::GetRightScreenZAdvanced() { return engine::Vector3::Zero(); }
engine::Vector3 LogicGame::GetLeftScreenZAdvanced() { return engine::Vector3::Zero(); }

}  // namespace Vedeva
