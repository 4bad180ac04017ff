/*
 * Shows long lists with a small set of entries that are moved and refilled while scrolling. A
 * build sizes the content for the full item count, creates enough entries for the visible part
 * plus a buffer, and records the centre of the first cell. Scroll bar changes then go through
 * ScrollRing, which turns the scroll progress into a first index and gives each entry its item.
 * The vertical view adds columns, height matching and jumps to an item, the horizontal one
 * instantiates its own copies, and the last class handles either direction. Entries and their
 * rectangles sit in parallel lists matched by position.
 */
#include "utilities/Components/OptimizedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "utilities/Common/ComponentExtension.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Utilities::Common::ComponentExtension;

namespace Utilities::Components {

namespace {

// Gives null both for a missing component and for one whose transform is not a RectTransform, so
// callers need a single test.
RectTransform* RectOf(engine::Component* c) {
    return c == nullptr ? nullptr : dynamic_cast<RectTransform*>(c->transform());
}

// A missing mask counts as length 0; the visible count then becomes 0 and just the buffer entries
// are built.
float MaskLength(const engine::Mask* m, bool horizontal) {
    if (m == nullptr) return 0.0f;
    const RectTransform* r = m->rectTransform();
    if (r == nullptr) return 0.0f;
    return horizontal ? r->rect().width : r->rect().height;
}

// Rounds up so that a partly visible row or column still gets its entries.
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Moves the anchored position by a 3-vector's x and y.
void Shift(RectTransform* rt, const Vector3& d) { rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(d.x, d.y)); }

}  // namespace

// ---- ring ----

int ScrollRing::StartIndex(float p, int total, int totalVisible, int totalBuffer) {
    // With 100 items, 10 visible and a buffer of 4, p = 0.5 gives 45 - 4 = 41 and p = 1 gives 86,
    // so 14 entries end exactly at item 99. The max covers the start of the list and lists shorter
    // than the view. The caller must keep p at 1 or below, or the window would run past the last
    // item.
    return std::max(0, CeilToInt(p * static_cast<float>(total - totalVisible)) - totalBuffer);
}

// Gives entry j the one index in the window from start to start + n - 1 that leaves remainder j
// when divided by n. With n = 5 and start = 7, entries 0 to 4 show 10, 11, 7, 8, 9. Moving start
// to 8 changes only entry 2, from 7 to 12, so the others stay in place while scrolling.
int ScrollRing::IndexOfEntry(int j, int start, int n) {
    if (n <= 0) return start;
    const int k = start % n;
    return j >= k ? start + (j - k) : start + (n - k) + j;
}

// ---- vertical ----

RectTransform* OptimizedVerticalScrollView::content() const {
    engine::ScrollRect* s = scrollView.Get();
    return s ? s->content() : nullptr;
}

float OptimizedVerticalScrollView::scrollHeight() const {
    RectTransform* r = RectOf(scrollView.Get());
    return r ? r->sizeDelta().y : 0.0f;
}

void OptimizedVerticalScrollView::Start() {
    engine::ScrollRect* s = scrollView.Get();
    engine::Scrollbar* bar = s ? s->verticalScrollbar() : nullptr;
    if (bar == nullptr) {
        engine::Debug::LogError("OptimizedVerticalScrollView: the scroll view has no vertical scroll bar");
        return;
    }
    // Guards against subscribing twice, which would run the whole refresh twice per change.
    if (!mListening) {
        bar->onValueChanged().AddListener(
            engine::Delegate<void(float)>::Bind(this, &OptimizedVerticalScrollView::ScrollBarChanged));
        mListening = true;
    }
}

void OptimizedVerticalScrollView::Init(OptimizedScrollItem* pPrefab, int pTotalItems, bool pForce) {
    // Stored before the count is compared, so with an unchanged count and no pForce the new
    // template is kept but nothing is rebuilt.
    prefab = pPrefab;
    Init(pTotalItems, pForce);
}

void OptimizedVerticalScrollView::Init(int pTotalItems, bool pForce) {
    // Pass pForce to refresh the list when the items changed but their number did not.
    if (pTotalItems == total && !pForce) return;
    RectTransform* cont = container.Get();
    // A missing template is acceptable once entries exist, because a rebuild reuses them.
    if (cont == nullptr || (!prefab && mListItem.empty())) {
        engine::Debug::LogError("OptimizedVerticalScrollView: missing content or entry template");
        return;
    }
    // Later code divides by this value and takes remainders with it.
    if (totalCellOnRow < 1) totalCellOnRow = 1;
    mListItemRect.clear();
    if (!mListItem.empty())
        ComponentExtension::Free(mListItem, cont);
    else
        ComponentExtension::Prepare(mListItem, prefab.Get(), cont->parent(), 5, "");
    total = std::max(pTotalItems, 0);
    // Reset before the start position is taken below, so that an earlier scroll offset does not
    // leak into the layout.
    cont->SetAnchoredPosition(Vector2(0, 0));

    RectTransform* first = mListItem.empty() ? nullptr : RectOf(mListItem[0].Get());
    if (first == nullptr) return;
    const Vector2 entry = first->rect().size();
    mPrefabSizeY = entry.y + spacing;
    mPrefabSizeX = entry.x + spacing;
    mPivot = first->pivot();

    // Rounds up for a partly filled last row: 10 items in rows of 3 need 4 rows.
    const int rows = CeilToInt(static_cast<float>(total) / static_cast<float>(totalCellOnRow));
    cont->SetSizeDelta(Vector2(entry.x * static_cast<float>(totalCellOnRow), mPrefabSizeY * static_cast<float>(rows)));
    mHalftSizeContainer = cont->rect().height / 2.0f;

    // Resizes the view before the mask is measured, since a mask stretched to the view changes
    // height with it. A limit of 0 or less is ignored, and the maximum is tested before the
    // minimum.
    if (autoMatchHeight) {
        float h = cont->rect().height + 2.0f * spacing;
        if (maxViewHeight > 0.0f && h > maxViewHeight)
            h = maxViewHeight;
        else if (minViewHeight > 0.0f && h < minViewHeight)
            h = minViewHeight;
        if (RectTransform* own = RectOf(scrollView.Get())) own->SetSizeDelta(Vector2(own->sizeDelta().x, h));
    }

    const float maskH = MaskLength(mask.Get(), false);
    // A 250 high mask with 60 per row needs 5 rows, which makes 15 entries at 3 per row. The guard
    // avoids dividing by a zero row height.
    mTotalVisible = mPrefabSizeY > 0.0f ? CeilToInt(maskH / mPrefabSizeY) * totalCellOnRow : 0;
    // Remembers the configured buffer before it is multiplied. Without this, a buffer of 2 with 3
    // cells per row would become 6 on the first build and 18 on the next.
    if (mBufferPerRow < 0) mBufferPerRow = mTotalBuffer;
    mTotalBuffer = mBufferPerRow * totalCellOnRow;

    mOffsetVec = Vector3(0, -1, 0);
    const Vector3 contentPos = cont->anchoredPosition3D();
    // Goes from the content's middle to its top edge and back down half an entry, to the centre of
    // the first row. For a height of 600 and entries of 50 that is 300 - 25 = 275.
    mStartPos = contentPos - mOffsetVec * mHalftSizeContainer + mOffsetVec * (entry.y / 2.0f);

    mOptimizedTotal = std::min(total, mTotalVisible + mTotalBuffer);
    for (int i = 0; i < mOptimizedTotal; ++i) {
        OptimizedScrollItem* item = ComponentExtension::Obtain(mListItem, cont, std::nullopt);
        // Stopping early leaves the lists shorter than mOptimizedTotal, which is why
        // ScrollBarChanged limits its loop by their sizes.
        if (item == nullptr) break;
        RectTransform* rt = RectOf(item);
        // Positioned before it is activated, so a reused entry does not appear at its old place.
        MoveItemByIndex(rt, i);
        mListItemRect.emplace_back(rt);
        ComponentExtension::SetActive(item, true);
        item->UpdateContent(i);
    }
    if (OptimizedScrollItem* p = prefab.Get()) p->gameObject()->SetActive(false);
    // Lines the top of the content up with the top of the mask. With a content height of 600 and a
    // mask of 250, centred on the same point, the shift is 175 down. It comes last because the
    // start position was taken with the content at zero.
    Shift(cont, mOffsetVec * (mHalftSizeContainer - maskH / 2.0f));
}

// Items fill a row from left to right before the next one begins. With 3 cells per row, index 7 is
// row 2, column 1; at a width of 300 and a step of 100 its x is 100 - 150 + 50 = 0, the middle
// column.
void OptimizedVerticalScrollView::MoveItemByIndex(RectTransform* item, int index) {
    if (item == nullptr) return;
    const int cells = std::max(totalCellOnRow, 1);
    const int row = index / cells;
    const int column = index % cells;
    const Vector3 p = mStartPos + mOffsetVec * (static_cast<float>(row) * mPrefabSizeY);
    const float width = container ? container->rect().width : 0.0f;
    const float x = mPrefabSizeX * static_cast<float>(column) - width / 2.0f + mPrefabSizeX / 2.0f;
    item->SetAnchoredPosition3D(Vector3(x, p.y, p.z));
}

void OptimizedVerticalScrollView::ScrollBarChanged(float pNormPos) {
    if (mOptimizedTotal < 1) return;
    // A vertical bar reads 1 at the top, while the item order starts there, so the value is
    // inverted.
    float p = 1.0f - pNormPos;
    if (totalCellOnRow >= 2) p += 0.06f;
    // Limits p after the addition above, which could otherwise push the window beyond the last
    // item. Values below 0 need no handling here because StartIndex stops at 0.
    p = std::min(p, 1.0f);
    const int start = ScrollRing::StartIndex(p, total, mTotalVisible, mTotalBuffer);
    const int n = std::min<int>(mOptimizedTotal, static_cast<int>(std::min(mListItem.size(), mListItemRect.size())));
    for (int j = 0; j < n; ++j) {
        // The ring size is mOptimizedTotal, not n: the window has to keep its length even if fewer
        // entries could be obtained.
        const int index = ScrollRing::IndexOfEntry(j, start, mOptimizedTotal);
        MoveItemByIndex(mListItemRect[static_cast<size_t>(j)].Get(), index);
        // Runs for the whole ring on each change of the bar, including entries whose index stayed
        // the same, so UpdateContent should be cheap.
        if (OptimizedScrollItem* item = mListItem[static_cast<size_t>(j)].Get()) item->UpdateContent(index);
    }
}

void OptimizedVerticalScrollView::MoveToTop() {
    engine::ScrollRect* s = scrollView.Get();
    if (s == nullptr) return;
    // Ends leftover inertia first, which would otherwise carry the content away from the top
    // again.
    s->StopMovement();
    if (engine::Scrollbar* bar = s->verticalScrollbar()) bar->SetValue(1.0f);
}

void OptimizedVerticalScrollView::MoveToBot() {
    engine::ScrollRect* s = scrollView.Get();
    if (s == nullptr) return;
    s->StopMovement();
    if (engine::Scrollbar* bar = s->verticalScrollbar()) bar->SetValue(0.0f);
}

void OptimizedVerticalScrollView::MoveToTargetIndex(int pIndex, bool pTween) {
    engine::ScrollRect* s = scrollView.Get();
    RectTransform* cont = content();
    if (s == nullptr || cont == nullptr || total < 1) return;
    // The clamp needs an upper bound of at least 0, which the total < 1 test above guarantees.
    const int idx = std::clamp(pIndex, 0, total - 1);
    const int row = idx / std::max(totalCellOnRow, 1);
    const float h = cont->rect().height;
    const RectTransform* view = s->viewRect();
    const float range = h - (view ? view->rect().height : 0.0f);
    // Capped at the scrollable range so the last rows do not pull the content past its end. With
    // rows of 60, centred entry pivots, a content of 1200 and a view of 250, row 10 gives 600,
    // while row 19 gives 1140 and is cut to 950.
    const float offset = std::min(static_cast<float>(row) * mPrefabSizeY - mPrefabSizeY * (0.5f - mPivot.y), range);
    s->StopMovement();
    // Converts the distance from the top into an anchored y for the content's pivot. With the
    // pivot at the top (y = 1) the two halves cancel and the result is the offset itself.
    const float targetY = h * (cont->pivot().y - 0.5f) - (h / 2.0f - offset);
    // A glide still running would keep writing its own position over the new one, even after a
    // direct jump.
    if (mGlide) StopCoroutine(mGlide);
    if (!pTween) {
        cont->SetAnchoredPosition(Vector2(0.0f, targetY));
        return;
    }
    const float fromY = cont->anchoredPosition().y;
    // The duration grows with the distance, at 5000 units per second: a jump of 2500 takes half a
    // second.
    mGlide = StartCoroutine(Glide(fromY, targetY, std::fabs(fromY - targetY) / 5000.0f));
}

engine::Routine OptimizedVerticalScrollView::Glide(float fromY, float toY, float duration) {
    float elapsed = 0.0f;
    while (true) {
        // Fetched anew each frame because the content may be destroyed while the glide is waiting.
        RectTransform* cont = content();
        if (cont == nullptr) co_return;
        // A zero duration goes straight to t = 1, so the target is written once and the routine
        // ends without a division by zero.
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        cont->SetAnchoredPosition(Vector2(0.0f, fromY + (toY - fromY) * t));
        if (t >= 1.0f) co_return;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

// ---- horizontal ----

void OptimizedHorizontalScrollView::Initialize(int pTotalItems) {
    // The flag lets the first call build even when the requested count equals the initial total.
    if (mInitialized && pTotalItems == total) return;
    RectTransform* cont = container.Get();
    RectTransform* tmpl = prefab.Get();
    if (cont == nullptr || tmpl == nullptr) {
        engine::Debug::LogError("OptimizedHorizontalScrollView: missing content or entry template");
        return;
    }
    // A rebuild replaces the earlier entries instead of piling new ones beside them.
    for (auto& r : mListItemRect)
        if (RectTransform* rt = r.Get()) engine::Object::Destroy(rt->gameObject());
    // Both lists are cleared together because ScrollBarChanged uses one index for the two of them.
    mListItemRect.clear();
    mListItem.clear();
    // Set after the checks above, so a call that failed for lack of a template can be repeated
    // with the same count.
    mInitialized = true;
    total = std::max(pTotalItems, 0);
    cont->SetAnchoredPosition(Vector2(0, 0));
    if (!mMaskRect && mask) mMaskRect = mask->rectTransform();

    const Vector2 entry = tmpl->rect().size();
    mPrefabSize = entry.x + spacing;
    cont->SetSizeDelta(Vector2(mPrefabSize * static_cast<float>(total), entry.y));
    mHalftSizeContainer = cont->rect().width / 2.0f;
    const float maskW = mMaskRect ? mMaskRect->rect().width : 0.0f;
    mTotalVisible = mPrefabSize > 0.0f ? CeilToInt(maskW / mPrefabSize) : 0;

    mOffsetVec = Vector3(1, 0, 0);
    // The centre of the leftmost entry: for a width of 1000 and entries of 100 that is -500 + 50 =
    // -450.
    mStartPos = cont->anchoredPosition3D() - mOffsetVec * mHalftSizeContainer + mOffsetVec * (entry.x / 2.0f);
    mOptimizedTotal = std::min(total, mTotalVisible + mTotalBuffer);
    for (int i = 0; i < mOptimizedTotal; ++i) {
        engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), cont);
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        MoveItemByIndex(rt, i);
        mListItemRect.emplace_back(rt);
        // Needed because the template is switched off at the end of a build, and copies made in a
        // later rebuild may start out inactive.
        go->SetActive(true);
        OptimizedScrollItem* item = go->GetComponent<OptimizedScrollItem>();
        // Stored even when null, so the list stays in step with the rectangles; the null is tested
        // wherever an entry is used.
        mListItem.emplace_back(item);
        if (item != nullptr) item->UpdateContent(i);
    }
    tmpl->gameObject()->SetActive(false);
    // Brings the left edge of the content to the left edge of the mask: a width of 1000 and a mask
    // of 300 shift it 350 to the right.
    Shift(cont, mOffsetVec * (mHalftSizeContainer - maskW / 2.0f));
    engine::ScrollRect* s = scrollView.Get();
    // A later build subscribes if no bar was present at the first one; the flag keeps it to one
    // subscription.
    if (engine::Scrollbar* bar = s ? s->horizontalScrollbar() : nullptr; bar != nullptr && !mListening) {
        bar->onValueChanged().AddListener(
            engine::Delegate<void(float)>::Bind(this, &OptimizedHorizontalScrollView::ScrollBarChanged));
        mListening = true;
    }
}

void OptimizedHorizontalScrollView::MoveItemByIndex(RectTransform* item, int index) {
    if (item == nullptr) return;
    item->SetAnchoredPosition3D(mStartPos + mOffsetVec * (static_cast<float>(index) * mPrefabSize));
}

void OptimizedHorizontalScrollView::ScrollBarChanged(float pNormPos) {
    if (mOptimizedTotal < 1) return;
    // Not inverted as in the vertical view, since the bar's value and the item order both grow
    // from the start of the list.
    const float p = std::min(pNormPos, 1.0f);
    const int start = ScrollRing::StartIndex(p, total, mTotalVisible, mTotalBuffer);
    const int n = std::min<int>(mOptimizedTotal, static_cast<int>(mListItemRect.size()));
    for (int j = 0; j < n; ++j) {
        const int index = ScrollRing::IndexOfEntry(j, start, mOptimizedTotal);
        MoveItemByIndex(mListItemRect[static_cast<size_t>(j)].Get(), index);
        if (OptimizedScrollItem* item = mListItem[static_cast<size_t>(j)].Get()) item->UpdateContent(index);
    }
}

// ---- two directions ----

void OptimizedScrollView::Start() {
    engine::ScrollRect* s = scrollView.Get();
    engine::Scrollbar* bar = nullptr;
    // The bar is chosen once, here, so Direction has to be set before Start. Changing it later
    // would alter the layout but leave the listener on the old bar.
    if (s != nullptr) bar = Direction == ScrollDirection::Horizontal ? s->horizontalScrollbar() : s->verticalScrollbar();
    if (bar != nullptr)
        bar->onValueChanged().AddListener(engine::Delegate<void(float)>::Bind(this, &OptimizedScrollView::ScrollBarChanged));
    else
        engine::Debug::LogError("OptimizedScrollView: the scroll view has no scroll bar for its direction");
    // Builds even without a bar, in which case the first entries are shown but do not follow
    // scrolling.
    Initialize(total);
}

void OptimizedScrollView::Initialize(int pTotalItems) {
    // The start-up call comes with the current count, so the first call builds regardless.
    if (mBuilt && pTotalItems == total) return;
    RectTransform* cont = container.Get();
    if (cont == nullptr || (!prefab && mListItem.empty())) {
        engine::Debug::LogError("OptimizedScrollView: missing content or entry template");
        return;
    }
    const bool horizontal = Direction == ScrollDirection::Horizontal;
    mListItemRect.clear();
    if (!mListItem.empty())
        ComponentExtension::Free(mListItem, cont);
    else
        ComponentExtension::Prepare(mListItem, prefab.Get(), cont->parent(), 5, "");
    // Set once the required parts are known to exist, so a failed call does not block a later one
    // with the same count.
    mBuilt = true;
    total = std::max(pTotalItems, 0);
    cont->SetAnchoredPosition(Vector2(0, 0));
    if (!mMaskRect && mask) mMaskRect = mask->rectTransform();

    RectTransform* first = mListItem.empty() ? nullptr : RectOf(mListItem[0].Get());
    if (first == nullptr) return;
    const Vector2 entry = first->rect().size();
    // From here on the layout works with one length along the scroll axis, and mOffsetVec supplies
    // the direction, so both cases share the same formulas.
    const float len = horizontal ? entry.x : entry.y;
    mPrefabSize = len + spacing;
    cont->SetSizeDelta(horizontal ? Vector2(mPrefabSize * static_cast<float>(total), entry.y)
                                  : Vector2(entry.x, mPrefabSize * static_cast<float>(total)));
    mHalftSizeContainer = (horizontal ? cont->rect().width : cont->rect().height) / 2.0f;
    const float maskLen = mMaskRect ? (horizontal ? mMaskRect->rect().width : mMaskRect->rect().height) : 0.0f;
    mTotalVisible = mPrefabSize > 0.0f ? CeilToInt(maskLen / mPrefabSize) : 0;
    // Items run to the right, or downwards, which is negative y.
    mOffsetVec = horizontal ? Vector3(1, 0, 0) : Vector3(0, -1, 0);
    mStartPos = cont->anchoredPosition3D() - mOffsetVec * mHalftSizeContainer + mOffsetVec * (len / 2.0f);
    mOptimizedTotal = std::min(total, mTotalVisible + mTotalBuffer);
    for (int i = 0; i < mOptimizedTotal; ++i) {
        OptimizedScrollItem* item = ComponentExtension::Obtain(mListItem, cont, std::nullopt);
        if (item == nullptr) break;
        RectTransform* rt = RectOf(item);
        moveItemByIndex(rt, i);
        mListItemRect.emplace_back(rt);
        // Entries come from a reused pool and may be inactive, so they are switched on after being
        // placed.
        ComponentExtension::SetActive(item, true);
        item->UpdateContent(i);
    }
    if (OptimizedScrollItem* p = prefab.Get()) p->gameObject()->SetActive(false);
    Shift(cont, mOffsetVec * (mHalftSizeContainer - maskLen / 2.0f));
}

void OptimizedScrollView::moveItemByIndex(RectTransform* item, int index) {
    if (item == nullptr) return;
    // A single step per item along the scroll axis: with a step of 60, item 3 of a vertical list
    // lies 180 below the first.
    item->SetAnchoredPosition3D(mStartPos + mOffsetVec * (static_cast<float>(index) * mPrefabSize));
}

void OptimizedScrollView::ScrollBarChanged(float pNormPos) {
    float p = Direction == ScrollDirection::Vertical ? 1.0f - pNormPos : pNormPos;
    if (p <= 0.0f || mOptimizedTotal < 1) return;
    p = std::min(p, 1.0f);
    const int start = ScrollRing::StartIndex(p, total, mTotalVisible, mTotalBuffer);
    // Uses the shorter list so that an entry without a matching rectangle is not touched.
    const int n = std::min<int>(mOptimizedTotal, static_cast<int>(std::min(mListItem.size(), mListItemRect.size())));
    for (int j = 0; j < n; ++j) {
        const int index = ScrollRing::IndexOfEntry(j, start, mOptimizedTotal);
        moveItemByIndex(mListItemRect[static_cast<size_t>(j)].Get(), index);
        if (OptimizedScrollItem* item = mListItem[static_cast<size_t>(j)].Get()) item->UpdateContent(index);
    }
}

}  // namespace Utilities::Components
