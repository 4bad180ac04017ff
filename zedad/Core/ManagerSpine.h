/*
 * Keeps a time scale, a separate factor and two callback slots for each of five tracks. The
 * animation calls have empty bodies and the queries give fixed answers, so callers can use the
 * interface without a player behind it.
 */
#pragma once
// Component interface of a skeletal-animation player. Here it is a stub: it follows the framework's time
// scale through the pump and stores callbacks, but plays nothing.
#include <array>
#include <functional>
#include <string>

#include "engine/core/ScriptBehaviour.h"

namespace Zedad {

struct AnimData {
    std::string name;
    bool loop = false;
    bool playAgain = false;
    int track = 0;
    float atTime = 0.0f;
    AnimData() = default;
    AnimData(std::string pName, bool pLoop, bool pPlayAgain, int pTrack, float pAtTime)
        : name(std::move(pName)), loop(pLoop), playAgain(pPlayAgain), track(pTrack), atTime(pAtTime) {}
};

class ManagerSpine : public engine::ScriptBehaviour {
public:
    // Read only inside SetTimeScale: switching it on later leaves the stored scale as it is until
    // the next call.
    bool StandAlone = false;
    float currentTimeScale = 1.0f;
    float factorTimeScale = 1.0f;
    std::array<std::function<void(std::string)>, 5> eventCallback;
    std::array<std::function<void()>, 5> doneCallback;
    int status = 0;
    AnimData animData;

    void Start() override;
    void OnDestroy() override;

    float TimeScale() const { return currentTimeScale; }
    // A standalone player ignores the value: SetTimeScale(0.5) stores 1 for it and 0.5 for the
    // others.
    void SetTimeScale(float value) { currentTimeScale = StandAlone ? 1.0f : value; }
    float TimeScaleFactor() const { return factorTimeScale; }
    void SetTimeScaleFactor(float value) { factorTimeScale = value; }
    int Status() const { return status; }

    void SetDoneEvent(std::function<void()> act, int track);
    void SetAnimEvent(std::function<void(std::string)> act, int track);
    void PlayAnim(const std::string&, bool, bool, int, float) {}
    void Clear(int) {}
    void SetSkin(const std::string&) {}
    void InitEvent() {}
    // Stays false even right after PlayAnim, so code must not wait for it to turn true.
    bool CheckAnim(const std::string&) const { return false; }
    std::string AnimName(int) const { return ""; }
};

}  // namespace Zedad
