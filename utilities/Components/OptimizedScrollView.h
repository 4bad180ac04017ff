#pragma once
// Scroll views for long lists of equal-sized entries that keep only the entries fitting the window
// plus a small buffer: as the list scrolls, entries are moved to the data indexes that came into view
// and told their new index. Entry j always shows an index congruent to j modulo the entry count.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Utilities::Components {

// An entry of a recycling list; subclasses draw the data of the index they are given.
class OptimizedScrollItem : public engine::ScriptBehaviour {
public:
    OptimizedScrollItem() = default;
    OptimizedScrollItem(const OptimizedScrollItem&) = default;

    int mIndex = -1;
    virtual void UpdateContent(int pIndex) { mIndex = pIndex; }
};

enum class ScrollDirection { Horizontal = 0, Vertical = 1 };

// The ring assignment shared by the views: the first data index shown and entry k's index.
struct ScrollRing {
    // max(0, ceil(p x (total - visible)) - buffer).
    static int StartIndex(float p, int total, int totalVisible, int totalBuffer);
    // Data index of entry j when the window starts at `start` with n entries.
    static int IndexOfEntry(int j, int start, int n);
};

class OptimizedVerticalScrollView : public engine::ScriptBehaviour {
public:
    OptimizedVerticalScrollView() = default;
    OptimizedVerticalScrollView(const OptimizedVerticalScrollView&) = default;

    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Mask> mask;
    engine::Ref<OptimizedScrollItem> prefab;
    int total = 1;
    float spacing = 0.0f;
    int totalCellOnRow = 1;
    bool autoMatchHeight = false;
    // 0 or less: no bound.
    float minViewHeight = 0.0f;
    float maxViewHeight = 0.0f;

    engine::RectTransform* content() const;
    float scrollHeight() const;

    void Start() override;
    void Init(OptimizedScrollItem* pPrefab, int pTotalItems, bool pForce);
    void Init(int pTotalItems, bool pForce);
    void MoveToTop();
    void MoveToBot();
    // With `pTween` the content glides there at 5000 units per second.
    void MoveToTargetIndex(int pIndex, bool pTween);
    void ScrollBarChanged(float pNormPos);
    void MoveItemByIndex(engine::RectTransform* item, int index);
    std::vector<engine::Ref<OptimizedScrollItem>>& GetListItem() { return mListItem; }

    int totalVisible() const { return mTotalVisible; }
    int totalBuffer() const { return mTotalBuffer; }
    int optimizedTotal() const { return mOptimizedTotal; }

private:
    engine::Routine Glide(float fromY, float toY, float duration);

    int mTotalVisible = 0;
    // Per row; the build multiplies it by the cells per row afresh each time.
    int mTotalBuffer = 2;
    int mBufferPerRow = -1;
    float mHalftSizeContainer = 0.0f;
    float mPrefabSizeY = 0.0f;
    float mPrefabSizeX = 0.0f;
    std::vector<engine::Ref<engine::RectTransform>> mListItemRect;
    std::vector<engine::Ref<OptimizedScrollItem>> mListItem;
    int mOptimizedTotal = 0;
    engine::Vector3 mStartPos;
    engine::Vector3 mOffsetVec;
    engine::Vector2 mPivot;
    bool mListening = false;
    engine::Coroutine mGlide;
};

class OptimizedHorizontalScrollView : public engine::ScriptBehaviour {
public:
    OptimizedHorizontalScrollView() = default;
    OptimizedHorizontalScrollView(const OptimizedHorizontalScrollView&) = default;

    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Mask> mask;
    engine::Ref<engine::RectTransform> prefab;
    int total = 1;
    float spacing = 0.0f;

    void Start() override { Initialize(total); }
    // A rebuild with another count replaces the earlier entries.
    void Initialize(int pTotalItems);
    void ScrollBarChanged(float pNormPos);
    void MoveItemByIndex(engine::RectTransform* item, int index);
    std::vector<engine::Ref<OptimizedScrollItem>>& GetListItem() { return mListItem; }

    int totalVisible() const { return mTotalVisible; }
    int optimizedTotal() const { return mOptimizedTotal; }

private:
    int mTotalVisible = 0;
    int mTotalBuffer = 2;
    float mHalftSizeContainer = 0.0f;
    std::vector<engine::Ref<engine::RectTransform>> mListItemRect;
    std::vector<engine::Ref<OptimizedScrollItem>> mListItem;
    int mOptimizedTotal = 0;
    engine::Vector3 mStartPos;
    engine::Vector3 mOffsetVec;
    engine::Ref<engine::RectTransform> mMaskRect;
    float mPrefabSize = 0.0f;
    bool mInitialized = false;
    bool mListening = false;
};

class OptimizedScrollView : public engine::ScriptBehaviour {
public:
    OptimizedScrollView() = default;
    OptimizedScrollView(const OptimizedScrollView&) = default;

    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Mask> mask;
    engine::Ref<OptimizedScrollItem> prefab;
    int total = 1;
    float spacing = 0.0f;
    ScrollDirection Direction = ScrollDirection::Horizontal;

    // Listens to the scroll bar of its direction, then builds.
    void Start() override;
    // The first call always builds; later ones only for another count.
    void Initialize(int pTotalItems);
    void ScrollBarChanged(float pNormPos);
    void moveItemByIndex(engine::RectTransform* item, int index);
    std::vector<engine::Ref<OptimizedScrollItem>>& GetListItem() { return mListItem; }

    int totalVisible() const { return mTotalVisible; }
    int optimizedTotal() const { return mOptimizedTotal; }

private:
    int mTotalVisible = 0;
    int mTotalBuffer = 2;
    float mHalftSizeContainer = 0.0f;
    std::vector<engine::Ref<engine::RectTransform>> mListItemRect;
    std::vector<engine::Ref<OptimizedScrollItem>> mListItem;
    int mOptimizedTotal = 0;
    engine::Vector3 mStartPos;
    engine::Vector3 mOffsetVec;
    engine::Ref<engine::RectTransform> mMaskRect;
    float mPrefabSize = 0.0f;
    bool mBuilt = false;
};

}  // namespace Utilities::Components
