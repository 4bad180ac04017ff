#pragma once
// Base of every engine object: scene objects, components and assets. Every object is owned by the
// engine's object registry; code outside holds weak handles (Ref<T>) that read as none once the object
// is destroyed.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

enum HideFlags : int {
    HideFlags_None = 0,
    HideFlags_HideInHierarchy = 1,
    HideFlags_HideInInspector = 2,
    HideFlags_DontSaveInEditor = 4,
    HideFlags_NotEditable = 8,
    HideFlags_DontSaveInBuild = 16,
    HideFlags_DontUnloadUnusedAsset = 32,
    HideFlags_DontSave = 52,
    HideFlags_HideAndDontSave = 61,
};

// Thrown when code dereferences a handle to an object that has been destroyed.
class MissingReferenceException : public std::runtime_error {
public:
    explicit MissingReferenceException(const std::string& what) : std::runtime_error(what) {}
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();

    int GetInstanceID() const { return mInstanceId; }
    const std::string& name() const { return mName; }
    virtual void SetName(std::string name) { mName = std::move(name); }
    int hideFlags() const { return mHideFlags; }
    void SetHideFlags(int flags) { mHideFlags = flags; }

    // True once the object has been destroyed (its handles read as none).
    bool IsDestroyed() const { return mDestroyed; }
    // Demangled dynamic type name, for logs.
    std::string TypeName() const;

    // Destroys at the end of the current frame (or after `delay` seconds of scaled time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys now: disable, then destroy callbacks, then the object reads as none.
    static void DestroyImmediate(Object* obj);

    // Makes a registered object of type T (assets such as materials or clips). Components are made with
    // GameObject::AddComponent and scene objects with GameObject::Create.
    template <class T, class... Args>
    static T* New(Args&&... args) {
        auto obj = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = obj.get();
        Register(std::move(obj));
        return raw;
    }

    // Every live object registered with the engine, in creation order (for lookups).
    static const std::vector<Object*>& AllObjects();
    // How many objects have been made since the process began (a frame that made none grew no pool).
    static int InstancesMade();

protected:
    Object();
    // A copy is a new object: new instance id, same name and hide flags.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    // Called once when the object is destroyed, before it reads as none.
    virtual void OnObjectDestroyed() {}

    static void Register(std::shared_ptr<Object> obj);

private:
    friend class ObjectRegistry;
    friend class GameObject;
    friend class Instantiator;
    int mInstanceId;
    std::string mName;
    int mHideFlags = HideFlags_None;
    bool mDestroyed = false;
    bool mDestroyQueued = false;
};

std::string DemangleTypeName(const std::type_info& type);
std::string DemangleTypeName(const char* mangledName);

}  // namespace engine
