#pragma once
// The drill's hit points and forward position, kept as process-wide state that survives level reloads.
#include "engine/core/ScriptBehaviour.h"

class StatDigger : public engine::ScriptBehaviour {
public:
    // The drill's world z, refreshed every frame (the falling stones watch it).
    static float posZ;
    static int hpDiggerMax;

    // Writing a new value announces it (EVENT_UPDATE_UI_HP); reaching 0 raises the loss. There is no
    // lower bound.
    static int HpDiggerCurrent();
    static void SetHpDiggerCurrent(int v);

    // Start values again, raising nothing (the engine reset between tests).
    static void ResetForTests();

    void Init();
    void Start() override;
    void Update() override;

private:
    static int hpDiggerCurrent;
};
