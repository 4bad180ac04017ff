/*
 * Runs a state machine over time: a controller describes states, transitions and parameters, and
 * an Animator keeps its own current state, times and parameter values. Binding copies the
 * parameters from the controller and selects the default state. A shared ticker then calls Update
 * on live animators, which advances time and either continues a running fade or starts at most one
 * move to another state. Play and CrossFade calls steer the same fields through GoTo and
 * StartTransition. AnimationClip's constructor and length check are here too.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReusedList.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
// An optional qualifier: lookups accept a state as "Run" or "Base Layer.Run", by text or by hash.
const std::string kLayerPrefix = "Base Layer.";

std::vector<Ref<Animator>>& Live() {
    static std::vector<Ref<Animator>> list;
    return list;
}

void EnsureAnimatorTicker() {
    // Runs once per process, so the ticker and the reset hook are registered a single time however
    // many animators are enabled.
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddTicker(10, [](float scaled, float unscaled) {
            // A copy, as callbacks may change the live list.
            static ReusedList<Ref<Animator>> scratch;
            auto list = scratch.Borrow();
            *list = Live();
            for (auto& r : *list) {
                Animator* a = r.Get();
                // An animator disabled or destroyed by one stepped before it is still in the copy,
                // so it is checked again here.
                if (a == nullptr || !a->isLive()) continue;
                a->Update(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
            }
        });
        render_detail::AddReset([] { Live().clear(); });
        return true;
    }();
    (void)done;
}

bool Finite(float v) { return std::isfinite(v); }
}  // namespace


AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap) : mWrapMode(wrap) {
    // The name is set first because SetLength puts it in its error message.
    SetName(std::move(name));
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    if (!Finite(seconds) || seconds < 0.0f) {
        Debug::LogError("Animation clip '" + name() + "': length must be a finite value of at least 0; using 0");
        seconds = 0.0f;
    }
    mLength = seconds;
}

// ---- controller ----

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// A state of the same name is overwritten in place, so state indices held by animators keep their
// meaning. Settings not passed here return to their defaults. The returned reference points into
// the state vector, and adding another state can invalidate it.
AnimatorState& AnimatorController::AddState(const std::string& name, float length, bool loop,
                                             const std::string& nextState) {
    if (!Finite(length) || length < 0.0f) {
        Debug::LogError("Animator state '" + name + "': length must be a finite value of at least 0; using 0");
        length = 0.0f;
    }
    int existing = FindState(name);
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    s.nextState = nextState;
    if (existing >= 0) {
        mStates[static_cast<size_t>(existing)] = s;
        return mStates[static_cast<size_t>(existing)];
    }
    mStates.push_back(s);
    return mStates.back();
}

AnimatorState& AnimatorController::AddState(const std::string& name, const AnimationClip* clip,
                                             const std::string& nextState) {
    // Length and looping are read from the clip now; later changes to the clip do not reach the
    // state. A null clip gives a non-looping state of length 0.
    float length = clip ? clip->length() : 0.0f;
    bool loop = clip ? clip->isLooping() : false;
    return AddState(name, length, loop, nextState);
}

void AnimatorController::AddParameter(AnimatorControllerParameter p) {
    // Replacing by name keeps parameter names unique, which the lookups by name rely on.
    int i = FindParameter(p.name);
    if (i >= 0)
        mParameters[static_cast<size_t>(i)] = std::move(p);
    else
        mParameters.push_back(std::move(p));
}

// Wires a trigger to a state from anywhere: no source state is set, so Update treats the
// transition as one from any state. Calling it twice for a trigger adds a second transition, and
// the earlier one is tried first. The target state may be added later, as it is looked up when the
// transition is tried.
void AnimatorController::AddTrigger(const std::string& trigger, const std::string& state, float duration) {
    if (FindParameter(trigger) < 0) AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    AnimatorStateTransition t;
    t.to = state;
    t.conditions.push_back({AnimatorConditionMode::If, trigger, 0.0f});
    t.duration = duration;
    // Lets the trigger restart the state when it is already the current one.
    t.canTransitionToSelf = true;
    mTransitions.push_back(std::move(t));
}

int AnimatorController::FindState(std::string_view name) const {
    if (name.starts_with(kLayerPrefix)) name.remove_prefix(kLayerPrefix.size());
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

// Hashes both spellings of each state name, so short and full path hashes work alike. If two names
// share a hash, the earlier state wins.
int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < mStates.size(); ++i) {
        if (Animator::StringToHash(mStates[i].name) == hash ||
            Animator::StringToHash(kLayerPrefix + mStates[i].name) == hash)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < mParameters.size(); ++i)
        if (mParameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// An unset or unknown default name falls back to the first state; -1 means there are no states.
int AnimatorController::DefaultStateIndex() const {
    if (mStates.empty()) return -1;
    int i = mDefaultState.empty() ? -1 : FindState(mDefaultState);
    return i >= 0 ? i : 0;
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // An info without a state has an empty name and matches nothing, not even an empty query.
    if (name.empty()) return false;
    if (stateName == name) return true;
    // Comparing lengths first allows the match without building the joined string.
    return stateName.size() == kLayerPrefix.size() + name.size() && stateName.starts_with(kLayerPrefix) &&
           stateName.substr(kLayerPrefix.size()) == name;
}

// ---- animator ----

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned gives the same hash whether plain char is signed or not.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes in the upper half come out negative; they are only compared for equality.
    return static_cast<int>(h);
}

void Animator::SetRuntimeAnimatorController(AnimatorController* c) {
    mController = c;
    // Forces a fresh bind, so setting the same controller again also restarts it and resets its
    // parameters.
    mBound = false;
    EnsureBound();
}

void Animator::SetSpeed(float s) {
    if (!Finite(s)) {
        Debug::LogError("Animator speed must be finite; kept at " + std::to_string(mSpeed));
        return;
    }
    mSpeed = s;
}

// Binds on demand, so the script calls work before the first enable. False means there is no
// controller to play.
bool Animator::EnsureBound() {
    if (mController.Get() == nullptr) {
        mBound = false;
        return false;
    }
    if (!mBound) Rebind();
    return true;
}

// Starts over from the controller: parameter values set so far are replaced by the defaults, a
// running fade is dropped and the default state begins at time 0.
void Animator::Rebind() {
    AnimatorController* c = mController.Get();
    mParams.clear();
    mInTransition = false;
    mNext = -1;
    mTime = 0.0f;
    mNeedsRebind = false;
    if (c == nullptr) {
        mState = -1;
        mBound = false;
        return;
    }
    for (const auto& p : c->parameters()) {
        Param q{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
        // A trigger starts lowered whatever its default says, so no transition fires by itself
        // after binding.
        if (p.type == AnimatorControllerParameterType::Trigger) q.b = false;
        mParams.push_back(q);
    }
    // This is -1 for a controller without states; the animator still counts as bound, and Update
    // returns early until states exist.
    mState = c->DefaultStateIndex();
    mBound = true;
}

void Animator::InternalEnable() {
    EnsureAnimatorTicker();
    // Does the reset that InternalDisable put off.
    if (mNeedsRebind) Rebind();
    auto& list = Live();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Animator::InternalDisable(bool) {
    auto& list = Live();
    std::erase_if(list, [this](const Ref<Animator>& r) { return !r || r.Get() == this; });
    // The reset waits for the next enable, so the last state can still be read while disabled.
    // With mKeepState set, playback resumes where it stopped.
    if (!mKeepState) mNeedsRebind = true;
}

bool Animator::ValidLayer(int layer) const {
    // Layer -1 is accepted as another way to name the only layer.
    if (layer == -1 || layer == 0) return true;
    Debug::LogError("Animator on '" + gameObject()->name() + "': layer " + std::to_string(layer) +
                    " does not exist (only layer 0)");
    return false;
}

const AnimatorState* Animator::StateAt(int index) const {
    AnimatorController* c = mController.Get();
    // The index is checked on every access because the controller's states can change after
    // binding.
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->states().size())) return nullptr;
    return &c->states()[static_cast<size_t>(index)];
}

// The state's own speed times its speed parameter: speed 2 with a parameter of 0.5 gives 1. A
// missing parameter leaves the speed alone without a warning, as this runs every update. A
// non-finite product counts as 0, which holds the state still.
float Animator::StateSpeed(int index) const {
    const AnimatorState* s = StateAt(index);
    if (s == nullptr) return 0.0f;
    float v = s->speed;
    if (!s->speedParameter.empty()) {
        if (const Param* p = FindParam(s->speedParameter, AnimatorControllerParameterType::Float, false)) v *= p->f;
    }
    return Finite(v) ? v : 0.0f;
}

float Animator::NormalizedTime(int index, float time) const {
    const AnimatorState* s = StateAt(index);
    if (s == nullptr) return 0.0f;
    // Not wrapped for loops: at time 5 a state of length 2 reports 2.5, two full rounds and a
    // half.
    if (s->length > 0.0f) return time / s->length;
    // A state without length is over as soon as time has passed in it.
    return (time > 0.0f && !s->loop) ? 1.0f : 0.0f;
}

AnimatorStateInfo Animator::InfoFor(int index, float time) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(index);
    if (s == nullptr) return info;
    info.name = s->name;
    info.tag = s->tag;
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash(kLayerPrefix + s->name);
    info.tagHash = StringToHash(s->tag);
    info.length = s->length;
    info.normalizedTime = NormalizedTime(index, time);
    info.speed = s->speed;
    // Dividing the plain speed back out leaves the parameter's share; a speed of 0 has none to
    // recover, so 1 is reported.
    info.speedMultiplier = s->speed != 0.0f ? StateSpeed(index) / s->speed : 1.0f;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0 && !ValidLayer(layer)) return {};
    if (mController.Get() == nullptr) return {};
    if (!mBound) {
        // Not bound yet (never enabled): report the default state at its start.
        return InfoFor(mController->DefaultStateIndex(), 0.0f);
    }
    return InfoFor(mState, mTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 && !ValidLayer(layer)) return {};
    if (!mInTransition) return {};
    return InfoFor(mNext, mNextTime);
}

bool Animator::IsInTransition(int layer) const {
    if (layer != 0 && !ValidLayer(layer)) return false;
    return mInTransition;
}

bool Animator::HasState(int layer, int stateHash) const {
    // A plain query: other layers answer false without an error. It asks the controller directly,
    // so no binding is needed.
    if (layer != 0) return false;
    AnimatorController* c = mController.Get();
    return c != nullptr && c->FindState(stateHash) >= 0;
}

// Switches at once and drops any running fade. Every finished transition and immediate jump ends
// here.
void Animator::GoTo(int target, float time) {
    mState = target;
    mTime = time;
    mInTransition = false;
    mNext = -1;
}

void Animator::StartTransition(int target, float duration, float startTime) {
    // A zero, negative, NaN or infinite duration becomes an immediate switch, so a running
    // transition has a positive finite length.
    if (!(duration > 0.0f) || !Finite(duration)) {
        GoTo(target, startTime);
        return;
    }
    // The current state stays the source and keeps its time until the fade ends. Starting during
    // another fade replaces that fade's target and restarts its clock.
    mInTransition = true;
    mNext = target;
    mNextTime = startTime;
    mTransitionElapsed = 0.0f;
    mTransitionDuration = duration;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!ValidLayer(layer) || !EnsureBound()) return;
    int target = mController->FindState(stateName);
    if (target < 0) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found on '" +
                          gameObject()->name() + "'");
        return;
    }
    const AnimatorState* s = StateAt(target);
    // Negative infinity asks for the state without a start time: if it is already playing and no
    // fade is under way, it goes on undisturbed, otherwise it starts from 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (target == mState && !mInTransition) return;
        GoTo(target, 0.0f);
        return;
    }
    // The start is a share of the state's length, so 0.5 in a state of length 4 begins at 2
    // seconds. NaN and positive infinity begin at 0.
    float t = Finite(normalizedTime) ? normalizedTime * s->length : 0.0f;
    GoTo(target, t);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!ValidLayer(layer) || !EnsureBound()) return;
    int target = mController->FindState(stateHash);
    if (target < 0) {
        Debug::LogWarning("Animator.Play: state hash " + std::to_string(stateHash) + " could not be found");
        return;
    }
    // The hash is turned into the name, so both overloads share the handling of start times.
    Play(StateAt(target)->name, layer, normalizedTime);
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    if (!ValidLayer(layer) || !EnsureBound()) return;
    int target = mController->FindState(stateName);
    if (target < 0) {
        Debug::LogWarning("Animator.PlayInFixedTime: state '" + std::string(stateName) + "' could not be found");
        return;
    }
    // The time is in seconds already, so it is not scaled by the state's length.
    GoTo(target, Finite(fixedTime) ? fixedTime : 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!ValidLayer(layer) || !EnsureBound()) return;
    int target = mController->FindState(stateName);
    if (target < 0) {
        Debug::LogWarning("Animator.CrossFade: state '" + std::string(stateName) + "' could not be found on '" +
                          gameObject()->name() + "'");
        return;
    }
    const AnimatorState* from = StateAt(mState);
    // The fade is measured in lengths of the current state, the offset in lengths of the target:
    // 0.25 out of a 2 second state fades for 0.5 seconds. A current state without length gives 0,
    // an immediate switch.
    float seconds = normalizedTransitionDuration * (from ? from->length : 0.0f);
    float offset = Finite(normalizedTimeOffset) ? normalizedTimeOffset * StateAt(target)->length : 0.0f;
    StartTransition(target, seconds, offset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTimeOffset) {
    if (!ValidLayer(layer) || !EnsureBound()) return;
    int target = mController->FindState(stateName);
    if (target < 0) {
        Debug::LogWarning("Animator.CrossFadeInFixedTime: state '" + std::string(stateName) +
                          "' could not be found on '" + gameObject()->name() + "'");
        return;
    }
    StartTransition(target, seconds, Finite(fixedTimeOffset) ? fixedTimeOffset : 0.0f);
}

// All conditions must hold; an empty list holds. A parameter the animator does not have fails the
// transition, even for IfNot.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = nullptr;
        for (const auto& q : mParams)
            if (q.name == c.parameter) p = &q;
        if (p == nullptr) return false;
        // Only the one matching the parameter's type is filled in, the other stays 0 or false. So
        // If on an Int parameter never holds and IfNot on it always does.
        float value = 0.0f;
        bool flag = false;
        switch (p->type) {
            case AnimatorControllerParameterType::Float: value = p->f; break;
            case AnimatorControllerParameterType::Int: value = static_cast<float>(p->i); break;
            case AnimatorControllerParameterType::Bool:
            case AnimatorControllerParameterType::Trigger: flag = p->b; break;
        }
        switch (c.mode) {
            case AnimatorConditionMode::If: if (!flag) return false; break;
            case AnimatorConditionMode::IfNot: if (flag) return false; break;
            // Written as a negation so that a NaN value fails the comparison.
            case AnimatorConditionMode::Greater: if (!(value > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(value < c.threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (value != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (value == c.threshold) return false; break;
        }
    }
    return true;
}

// Called only once a transition is certain to be taken, so a trigger whose transition is still
// blocked stays raised for a later update. Bool parameters are left as they are.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions)
        for (auto& q : mParams)
            if (q.name == c.parameter && q.type == AnimatorControllerParameterType::Trigger) q.b = false;
}

void Animator::Update(float deltaTime) {
    if (!Finite(deltaTime) || !EnsureBound()) return;
    AnimatorController* c = mController.Get();
    if (StateAt(mState) == nullptr) {
        // The controller changed under us (states removed): start over.
        Rebind();
        if (StateAt(mState) == nullptr) return;
    }
    float dt = deltaTime * mSpeed;
    // The time stops at 0 when playing backwards. It is not wrapped for looping states, so it
    // keeps growing past the length.
    mTime = std::max(0.0f, mTime + dt * StateSpeed(mState));

    if (mInTransition) {
        mNextTime = std::max(0.0f, mNextTime + dt * StateSpeed(mNext));
        // The fade runs on the size of the time step, so it also completes with a negative
        // animator speed. State speeds do not affect it, and an animator speed of 0 holds it.
        mTransitionElapsed += std::fabs(dt);
        // A small allowance so a fade of n equal frames ends on the n-th despite float rounding.
        if (mTransitionElapsed + 1e-6f >= mTransitionDuration) GoTo(mNext, mNextTime);
        // No transition is looked for during a fade, nor in the update that ends it; triggers
        // raised meanwhile wait for the next one.
        return;
    }

    // The reference stays valid below, as GoTo and StartTransition change only the animator and
    // not the controller's states.
    const AnimatorState& current = *StateAt(mState);
    // Exit checks allow a little slack so n equal frames that add up to the length end on the n-th.
    float nt = NormalizedTime(mState, mTime + 1e-6f);
    // Transitions from any state come first, then those from the current state, then the state's own
    // "next state at the end". One transition per update.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : c->transitions()) {
            bool any = t.from.empty();
            if ((pass == 0) != any) continue;
            if (!any && t.from != current.name) continue;
            int target = c->FindState(t.to);
            // A transition to an unknown state is passed over before its conditions are read, so
            // it uses up no trigger.
            if (target < 0) continue;
            if (target == mState && !t.canTransitionToSelf) continue;
            // As normalized time is not wrapped, an exit time of 0.75 is reached in the first
            // round of a loop and stays reached from then on.
            if (t.hasExitTime && nt < t.exitTime) continue;
            // With neither a condition nor an exit time there is nothing to wait for; such a
            // transition would fire at once, so it is ignored.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            float carried = 0.0f;
            // Time past the exit point moves into the next state. With length 2 and exit time 0.75
            // the exit is at 1.5, so at 1.75 the next state starts at 0.25.
            if (t.hasExitTime && current.length > 0.0f) carried = std::max(0.0f, mTime - t.exitTime * current.length);
            StartTransition(target, t.duration, carried);
            return;
        }
    }
    // Looping does not prevent this: a looping state with a next state leaves after one round. If
    // the next state is unknown, the current one stays.
    if (!current.nextState.empty() && nt >= 1.0f) {
        int target = c->FindState(current.nextState);
        // The overshoot carries over, so chained states do not lose time. The slack in the check
        // can let this run just short of the length, hence the floor at 0.
        if (target >= 0) GoTo(target, std::max(0.0f, mTime - current.length));
    }
}

// ---- parameters ----

std::string Animator::NameOfHash(int id) const {
    // An unknown hash gives an empty name, which the lookup by name then normally reports as
    // missing.
    for (const auto& p : mParams)
        if (StringToHash(p.name) == id) return p.name;
    return {};
}

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorControllerParameterType type,
                                           bool warn) const {
    for (const auto& p : mParams) {
        if (p.name != name) continue;
        // Bool access also reaches triggers, but a trigger lookup does not accept a Bool, and Int
        // and Float are not converted into each other.
        bool compatible = p.type == type || (type == AnimatorControllerParameterType::Bool &&
                                             p.type == AnimatorControllerParameterType::Trigger);
        if (compatible) return &p;
        // Names are unique, so a wrong type ends the search and is reported like a missing
        // parameter.
        break;
    }
    // Without a controller no parameter can be expected, so the lookup stays silent.
    if (warn && mController.Get() != nullptr)
        Debug::LogWarning("Animator on '" + (gameObjectOrNull() ? gameObjectOrNull()->name() : std::string()) +
                          "': parameter '" + std::string(name) + "' does not exist");
    return nullptr;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorControllerParameterType type, bool warn) {
    // Binding first lets setters work before the first enable, and keeps a later first bind from
    // overwriting what they set. The const overload used by the getters does not bind.
    EnsureBound();
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type, warn));
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays raised until a transition uses it, it is reset or the animator is bound
    // again; raising it twice counts once.
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, true)) p->b = true;
}
void Animator::SetTrigger(int id) { SetTrigger(NameOfHash(id)); }
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, true)) p->b = false;
}
void Animator::ResetTrigger(int id) { ResetTrigger(NameOfHash(id)); }

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Bool, true)) p->b = value;
}
void Animator::SetBool(int id, bool value) { SetBool(NameOfHash(id), value); }
bool Animator::GetBool(std::string_view name) const {
    // Reading a trigger this way does not lower it.
    const Param* p = FindParam(name, AnimatorControllerParameterType::Bool, true);
    return p ? p->b : false;
}
bool Animator::GetBool(int id) const { return GetBool(NameOfHash(id)); }

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Int, true)) p->i = value;
}
void Animator::SetInteger(int id, int value) { SetInteger(NameOfHash(id), value); }
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Int, true);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const { return GetInteger(NameOfHash(id)); }

void Animator::SetFloat(std::string_view name, float value) {
    // The value is stored unchecked; StateSpeed is what guards against a non-finite speed
    // parameter.
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Float, true)) p->f = value;
}
void Animator::SetFloat(int id, float value) { SetFloat(NameOfHash(id), value); }
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorControllerParameterType::Float, true);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const { return GetFloat(NameOfHash(id)); }

std::vector<AnimatorControllerParameter> Animator::parameters() const {
    std::vector<AnimatorControllerParameter> out;
    // The default fields of the result carry the current values. It is a snapshot, so changing it
    // does not affect the animator.
    for (const auto& p : mParams) out.push_back({p.name, p.type, p.f, p.i, p.b});
    return out;
}

}  // namespace engine
