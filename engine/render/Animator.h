#pragma once
// State-machine animation as a headless model. Content fills an AnimatorController with states (name,
// clip length, loop, speed, the state to go to at the end) and transitions on parameters; an Animator
// plays one controller: it tracks the current state and its normalised time, parameters and triggers,
// and cross-fades. Time advances in the frame's tween phase by the frame time x the animator's speed x
// the state's speed.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    // Clip length in seconds.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    // Name of a float parameter that multiplies the speed (empty for none).
    std::string speedParameter;
    // State entered when this one reaches its end (empty for none).
    std::string nextState;
    std::string tag;
};

struct AnimatorStateTransition {
    // Source state; empty means any state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Cross-fade length in seconds.
    float duration = 0.0f;
    bool hasExitTime = false;
    // Normalised time of the source state at which the transition may fire.
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;
};

// The data an animator plays. The first state added is the default one unless another is named.
class AnimatorController : public Object {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController& other) = default;

    static AnimatorController* Create(const std::string& name = "Controller") {
        auto* c = Object::New<AnimatorController>();
        c->SetName(name);
        return c;
    }

    AnimatorState& AddState(const std::string& name, float length, bool loop = false,
                            const std::string& nextState = {});
    // A state taking its length and loop flag from a clip.
    AnimatorState& AddState(const std::string& name, const AnimationClip* clip, const std::string& nextState = {});
    void AddParameter(AnimatorControllerParameter p);
    void AddParameter(const std::string& name, AnimatorControllerParameterType type) { AddParameter({name, type}); }
    // Adds the trigger parameter (if missing) and a transition from any state to `state` when it is set.
    void AddTrigger(const std::string& trigger, const std::string& state, float duration = 0.0f);
    void AddTransition(AnimatorStateTransition t) { mTransitions.push_back(std::move(t)); }

    const std::vector<AnimatorState>& states() const { return mStates; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return mParameters; }
    const std::vector<AnimatorStateTransition>& transitions() const { return mTransitions; }
    // Index of a state by name or by hash (short name or "Base Layer." + name); -1 when missing.
    int FindState(std::string_view name) const;
    int FindState(int hash) const;
    int FindParameter(std::string_view name) const;
    const std::string& defaultState() const { return mDefaultState; }
    void SetDefaultState(const std::string& name) { mDefaultState = name; }
    int DefaultStateIndex() const;

private:
    std::vector<AnimatorState> mStates;
    std::vector<AnimatorControllerParameter> mParameters;
    std::vector<AnimatorStateTransition> mTransitions;
    std::string mDefaultState;
};

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    float length = 0.0f;
    // Time in the state over its length: 0.5 half way, 1 at the end, 2.5 half way through a third loop.
    float normalizedTime = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // True for the short name or "Base Layer." + name.
    bool IsName(std::string_view stateName) const;
    bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
    int nameHash() const { return shortNameHash; }
};

class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other) = default;

    static int StringToHash(std::string_view name);

    AnimatorController* runtimeAnimatorController() const { return mController.Get(); }
    // Binds the controller and starts from its default state.
    void SetRuntimeAnimatorController(AnimatorController* c);
    bool isInitialized() const { return mController.Get() != nullptr && mBound; }
    bool hasBoundPlayables() const { return isInitialized(); }
    int layerCount() const { return mController ? 1 : 0; }
    std::string GetLayerName(int layer) const { return layer == 0 ? "Base Layer" : std::string(); }

    // Negative speeds are allowed and run time backwards down to 0.
    float speed() const { return mSpeed; }
    void SetSpeed(float s);
    AnimatorUpdateMode updateMode() const { return mUpdateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { mUpdateMode = m; }
    AnimatorCullingMode cullingMode() const { return mCullingMode; }
    void SetCullingMode(AnimatorCullingMode m) { mCullingMode = m; }
    bool applyRootMotion() const { return mApplyRootMotion; }
    void SetApplyRootMotion(bool v) { mApplyRootMotion = v; }
    // When false (the default), switching the animator off resets its state and parameters.
    bool keepAnimatorStateOnDisable() const { return mKeepState; }
    void SetKeepAnimatorStateOnDisable(bool v) { mKeepState = v; }

    // Jumps to a state at once. Without a time the state keeps its time when already current, else
    // starts at 0. An unknown state logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0.0f);
    // Cross-fades over a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = -std::numeric_limits<float>::infinity());
    // Cross-fades over `seconds`, the new state starting `fixedTimeOffset` seconds in.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float fixedTimeOffset = 0.0f);
    // Back to the default state at time 0 with every parameter at its default.
    void Rebind();
    // Advances by `deltaTime` (times speed) as a frame would.
    void Update(float deltaTime);

    // During a cross-fade the current state is the one being left and the next state the one entered.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Parameters. An unknown name (or one of another type) logs a warning and reads as 0 / false.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    bool IsParameterControlledByCurve(std::string_view) const { return false; }
    int parameterCount() const { return static_cast<int>(mParams.size()); }
    std::vector<AnimatorControllerParameter> parameters() const;

protected:
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;

private:
    struct Param {
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Param* FindParam(std::string_view name, AnimatorControllerParameterType type, bool warn);
    const Param* FindParam(std::string_view name, AnimatorControllerParameterType type, bool warn) const;
    std::string NameOfHash(int id) const;
    bool EnsureBound();
    bool ValidLayer(int layer) const;
    const AnimatorState* StateAt(int index) const;
    float StateSpeed(int index) const;
    float NormalizedTime(int index, float time) const;
    AnimatorStateInfo InfoFor(int index, float time) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void StartTransition(int target, float duration, float startTime);
    void GoTo(int target, float time);

    Ref<AnimatorController> mController;
    std::vector<Param> mParams;
    bool mBound = false;
    bool mNeedsRebind = false;
    int mState = -1;
    float mTime = 0.0f;
    bool mInTransition = false;
    int mNext = -1;
    float mNextTime = 0.0f;
    float mTransitionElapsed = 0.0f;
    float mTransitionDuration = 0.0f;
    float mSpeed = 1.0f;
    AnimatorUpdateMode mUpdateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode mCullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool mApplyRootMotion = false;
    bool mKeepState = false;
};

}  // namespace engine
