#pragma once
// The script base every game and framework component derives from. Callbacks default to nothing.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

class ScriptBehaviour : public Behaviour {
public:
    ScriptBehaviour();
    ScriptBehaviour(const ScriptBehaviour& other);
    ~ScriptBehaviour() override;

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Routines across frames. Starting on an inactive object logs an error and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Delayed calls of a registered method by name, in scaled time.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;
    // Calls a registered method at once (false when none has that name).
    bool CallMethod(const std::string& methodName);

    bool started() const { return mStarted; }

protected:
    // Makes a method callable by name: RegisterMethod("UnActive", &Obstacle::UnActive).
    template <class T>
    void RegisterMethod(const std::string& name, void (T::*method)()) {
        mMethods[name] = [method](ScriptBehaviour* self) { (static_cast<T*>(self)->*method)(); };
    }

    void InternalAwake() override;
    void InternalEnable() override;
    void InternalDisable(bool ownerDeactivated) override;
    void InternalDestroy() override;
    void InternalOwnerDeactivated() override;

private:
    friend class FrameLoop;
    std::unordered_map<std::string, std::function<void(ScriptBehaviour*)>> mMethods;
    bool mStarted = false;
    int mLoopIndex = -1;
};

}  // namespace engine
