/*
 * Keeps assets in a vector of references beside a default and serves them as raw pointers. The
 * lookups are free templates in detail and both list classes forward to them, so a miss is logged
 * in the same words whichever class was asked. A failed asset lookup hands back the default, while
 * a failed index lookup gives -1, which callers must test for. AssetsList adds virtual display
 * flags that its sprite and object versions fix; AssetsArray holds the same data without them.
 */
#pragma once
// Named asset lists with a default: lookups by name (ignoring case) or index that log and give the
// default when nothing matches.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace Utilities::Common {

namespace detail {
// Works on its own copy and folds A to Z alone, so the result does not depend on the locale and
// other bytes stay as they are.
inline std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The class name without its namespace, as the messages show it.
template <class T>
std::string TypeName() {
    std::string n = engine::DemangleTypeName(typeid(T));
    // The last separator counts: in "engine::Sprite" it is found at 6, and the text from 8 on is
    // "Sprite".
    const size_t colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

// A linear search in which the first match wins and empty references are skipped. The name is a
// pointer so that null can stand for no name, which goes straight to the log and the default.
template <class T>
T* GetAssetByName(const std::vector<engine::Ref<T>>& source, const engine::Ref<T>& fallback, const std::string* pName) {
    if (pName != nullptr) {
        const std::string wanted = Lower(*pName);
        for (const auto& r : source)
            if (r && Lower(r->name()) == wanted) return r.Get();
    }
    engine::Debug::LogError("Not found " + TypeName<T>() + " with name " +
                            (pName != nullptr ? *pName : std::string()));
    return fallback.Get();
}

template <class T>
T* GetAssetByIndex(const std::vector<engine::Ref<T>>& source, const engine::Ref<T>& fallback, int pIndex) {
    // The sign is tested before the cast, since a negative index would become a huge size_t. An
    // index within the list gives its slot as it stands.
    if (pIndex >= 0 && pIndex < static_cast<int>(source.size())) return source[static_cast<size_t>(pIndex)].Get();
    engine::Debug::LogError("Index " + std::to_string(pIndex) + " " + TypeName<T>() +
                            " is invalid!");
    return fallback.Get();
}

// Compares the exact spelling, so "gold" does not find "Gold" here, though GetAssetByName would.
template <class T>
int GetAssetIndexByName(const std::vector<engine::Ref<T>>& source, const std::string& pName) {
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] && source[i]->name() == pName) return static_cast<int>(i);
    engine::Debug::LogError("Not found " + TypeName<T>() + " with name " + pName);
    return -1;
}
}  // namespace detail

template <class T>
class AssetsList {
public:
    std::vector<engine::Ref<T>> source;
    engine::Ref<T> defaultAsset;

    AssetsList() = default;
    AssetsList(std::vector<engine::Ref<T>> pSource, T* pDefault) : source(std::move(pSource)), defaultAsset(pDefault) {}
    virtual ~AssetsList() = default;

    virtual bool showBox() const { return mShowBox; }
    virtual bool readonly() const { return mReadonly; }

    AssetsList& Init(std::vector<engine::Ref<T>> pSource, T* pDefault) {
        source = std::move(pSource);
        defaultAsset = pDefault;
        return *this;
    }
    T* GetAsset(const std::string& pName) const { return detail::GetAssetByName(source, defaultAsset, &pName); }
    // No name matches nothing.
    T* GetAsset(std::nullptr_t) const { return detail::GetAssetByName<T>(source, defaultAsset, nullptr); }
    T* GetAsset(int pIndex) const { return detail::GetAssetByIndex(source, defaultAsset, pIndex); }
    int GetAssetIndex(const std::string& pName) const { return detail::GetAssetIndexByName(source, pName); }

    // Gives a pointer by value, so an entry is replaced through Set and not by assigning to
    // list[i].
    T* operator[](int index) const { return GetAsset(index); }
    // Writes without the lookup's checks; an index outside the list throws std::out_of_range.
    void Set(int index, T* value) { source.at(static_cast<size_t>(index)) = value; }

protected:
    // Read by the base versions of showBox and readonly; SpritesList and GameObjectList override
    // both with constants.
    bool mShowBox = false;
    bool mReadonly = false;
};

template <class T>
class AssetsArray {
public:
    std::vector<engine::Ref<T>> source;
    engine::Ref<T> defaultAsset;

    AssetsArray() = default;
    AssetsArray(std::vector<engine::Ref<T>> pSource, T* pDefault) : source(std::move(pSource)), defaultAsset(pDefault) {}

    AssetsArray& Init(std::vector<engine::Ref<T>> pSource, T* pDefault) {
        source = std::move(pSource);
        defaultAsset = pDefault;
        return *this;
    }
    T* GetAsset(const std::string& pName) const { return detail::GetAssetByName(source, defaultAsset, &pName); }
    T* GetAsset(std::nullptr_t) const { return detail::GetAssetByName<T>(source, defaultAsset, nullptr); }
    T* GetAsset(int pIndex) const { return detail::GetAssetByIndex(source, defaultAsset, pIndex); }
    int GetAssetIndex(const std::string& pName) const { return detail::GetAssetIndexByName(source, pName); }
};

class SpritesList : public AssetsList<engine::Sprite> {
public:
    using AssetsList::AssetsList;
    bool showBox() const override { return true; }
    bool readonly() const override { return false; }
};

class GameObjectList : public AssetsList<engine::GameObject> {
public:
    using AssetsList::AssetsList;
    bool showBox() const override { return false; }
    bool readonly() const override { return false; }
};

}  // namespace Utilities::Common
