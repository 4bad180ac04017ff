/*
 * Keeps an ordered list of open panels, the back of the list being the top, and decides which
 * panel hides before which one shows. As a panel is itself such a stack, the stacks form a tree
 * tied by parent links. A push or pop either starts hide and show together or waits for the hide,
 * finishing in its callback or in the follow-up for a hide cut short. Because those run frames
 * later, they hold checked references and look at the stack afresh. Show and hide hooks climb the
 * parent links.
 */
#include "utilities/UI/PanelStack.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/UI/PanelController.h"

namespace Utilities::Pattern::UI {

namespace {
bool ObjectActive(const PanelController* p) {
    if (p == nullptr || p->IsDestroyed()) return false;
    const engine::GameObject* go = p->gameObjectOrNull();
    return go != nullptr && go->activeSelf();
}

// A panel whose hide can start. One that still carries the showing flag while its object is off (it was
// switched off under an inactive parent, so it never got its disable callback) refuses the hide, which
// would leave the push or pop waiting for a callback that never comes: it is dropped like a hidden one.
bool WillHide(const PanelController* p) { return p != nullptr && p->IsShowing() && ObjectActive(p); }
}  // namespace

// Passes on just the engine base: parent link, entries and cached copies start empty, so a copy
// does not claim the source's children.
PanelStack::PanelStack(const PanelStack& other) : engine::ScriptBehaviour(other) {}

// ---- queries ----

PanelController* PanelStack::TopPanel() const {
    for (auto it = panelStack.rbegin(); it != panelStack.rend(); ++it)
        if (PanelController* p = it->Get()) return p;
    return nullptr;
}

int PanelStack::StackCount() const {
    int n = 0;
    for (const auto& p : panelStack)
        if (p) ++n;
    return n;
}

std::vector<PanelController*> PanelStack::Panels() const {
    std::vector<PanelController*> out;
    for (const auto& p : panelStack)
        if (PanelController* live = p.Get()) out.push_back(live);
    return out;
}

bool PanelStack::Contains(const PanelController* panel) const {
    if (panel == nullptr) return false;
    for (const auto& p : panelStack)
        if (p.Get() == panel) return true;
    return false;
}

int PanelStack::Index() const {
    const PanelStack* parent = mParentPanel.Get();
    if (parent == nullptr) return 0;
    std::vector<PanelController*> list = parent->Panels();
    int fromTop = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it, ++fromTop)
        if (static_cast<const PanelStack*>(*it) == this) return fromTop;
    return static_cast<int>(list.size());
}

int PanelStack::PanelOrder() const {
    const PanelStack* parent = mParentPanel.Get();
    if (parent == nullptr) return 1;
    // Index counts from the top starting at 0, the order from the bottom starting at 1. With three
    // panels the top gives 3 - 0 = 3 and the deepest 3 - 2 = 1; a panel its parent does not list
    // has Index 3 and so order 0.
    return parent->StackCount() - Index();
}

PanelStack* PanelStack::GetRootPanel() {
    // Parent links are checked against loops when written; the visited set is a last guard.
    std::unordered_set<const PanelStack*> seen;
    PanelStack* node = this;
    while (seen.insert(node).second) {
        PanelStack* parent = node->mParentPanel.Get();
        if (parent == nullptr) return node;
        node = parent;
    }
    LogError("GetRootPanel: the parent links form a loop");
    return node;
}

PanelStack* PanelStack::GetHighestPanel() {
    std::unordered_set<const PanelStack*> seen;
    PanelStack* node = this;
    while (seen.insert(node).second) {
        PanelController* top = node->TopPanel();
        if (top == nullptr) return node;
        node = top;
    }
    return node;
}

// ---- creation ----

void PanelStack::Awake() {
    if (mParentPanel) return;
    PanelController* found = GetComponentInParent<PanelController>(true);
    // A search that ends at this very component is ignored; otherwise the panel would be its own
    // parent and the hooks would call themselves without end.
    if (found != nullptr && static_cast<PanelStack*>(found) != this) mParentPanel = found;
}

bool PanelStack::IsOnceUse(const PanelController* panel) { return panel != nullptr && panel->useOnce; }

bool PanelStack::IsStoredTemplate(const PanelController* panel) {
    const engine::GameObject* go = panel ? panel->gameObjectOrNull() : nullptr;
    return go != nullptr && go->IsTemplate();
}

PanelController* PanelStack::MakeCopy(PanelController* source) {
    const bool once = source->useOnce;
    if (once && !IsStoredTemplate(source)) engine::Debug::LogWarning("One time use panel should be prefab!");
    PanelController* copy = engine::Instantiate(static_cast<const PanelController*>(source), transform());
    if (copy == nullptr) return nullptr;
    if (once) copy->useOnce = true;
    // Show refuses an active object, so the copy must be off before it is pushed.
    copy->gameObject()->SetActive(false);
    copy->Init();
    // Keyed by the source's id, because GetCachedPanel is asked with the template. A later copy of
    // the same source takes over the entry.
    if (once) mCachedOnceUsePanels[source->GetInstanceID()] = copy;
    return copy;
}

// ---- stack entries ----

void PanelStack::Prune() {
    panelStack.erase(std::remove_if(panelStack.begin(), panelStack.end(), [](const auto& p) { return !p; }),
                     panelStack.end());
}

// The entry stays on the stack; PopTop removes it. The call may shrink panelStack, so iterators
// into it must not be kept across it.
PanelController* PanelStack::TakeTopLive() {
    Prune();
    return panelStack.empty() ? nullptr : panelStack.back().Get();
}

void PanelStack::PopTop() {
    Prune();
    if (!panelStack.empty()) panelStack.pop_back();
}

void PanelStack::RemoveEntry(const PanelController* panel) {
    for (size_t i = panelStack.size(); i-- > 0;) {
        if (panelStack[i].Get() == panel) {
            panelStack.erase(panelStack.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// Removing first keeps a panel from standing on the stack twice: pushing A onto [A, B, C] gives
// [B, C, A].
void PanelStack::PushTop(PanelController* panel) {
    RemoveEntry(panel);
    panelStack.emplace_back(panel);
}

void PanelStack::SetParentOf(PanelController* panel, PanelStack* parent) {
    static_cast<PanelStack*>(panel)->mParentPanel = parent;
}

// Walks from this stack up to the root. If R holds A and A holds B, B refuses R, as that link
// would close a loop and upward calls such as the hooks would never end.
bool PanelStack::CanHold(const PanelController* panel) const {
    std::unordered_set<const PanelStack*> seen;
    for (const PanelStack* node = this; node != nullptr && seen.insert(node).second; node = node->mParentPanel.Get()) {
        if (node == static_cast<const PanelStack*>(panel)) {
            LogError("a panel cannot be pushed onto itself or below itself: " + panel->name());
            return false;
        }
    }
    return true;
}

void PanelStack::ShowTopIfHidden() {
    PanelController* top = TakeTopLive();
    // A panel in the middle of its hide still counts as showing and is left alone.
    if (top == nullptr || top->IsShowing()) return;
    top->Show();
    OnAnyChildShow(top);
}

// ---- pushes ----

void PanelStack::PushPanel(PanelController* panel, bool keepCurrentInStack, bool onlyInactivePanel,
                           bool sameTimePopAndPush) {
    if (panel == nullptr || panel->IsDestroyed()) return;
    if (onlyInactivePanel && ObjectActive(panel) && Contains(panel)) return;
    PanelController* current = TakeTopLive();
    if (current == panel) return;
    // A locked top may not be hidden, so the new panel goes over it and both stay open.
    if (current != nullptr && !current->CanPop()) {
        PushPanelToTop(panel);
        return;
    }
    if (!CanHold(panel)) return;
    SetParentOf(panel, this);
    if (current != nullptr) {
        if (WillHide(current)) {
            // The callbacks run later, when one of the three may already be destroyed; these
            // references can be tested for that, a raw pointer could not.
            engine::Ref<PanelStack> self(this);
            engine::Ref<PanelController> next(panel);
            engine::Ref<PanelController> hidden(current);
            current->Hide([self, next, hidden, keepCurrentInStack, onlyInactivePanel, sameTimePopAndPush]() {
                PanelStack* s = self.Get();
                if (s == nullptr) return;
                if (!sameTimePopAndPush) s->FinishPush(next, hidden, keepCurrentInStack, onlyInactivePanel);
                if (PanelController* h = hidden.Get()) s->OnAnyChildHide(h);
            });
            if (!sameTimePopAndPush) {
                // Shown again before its hide ended, the panel did not hide: the push goes on over it.
                current->OnHideCutShort([self, next, hidden, keepCurrentInStack, onlyInactivePanel]() {
                    if (PanelStack* s = self.Get()) s->FinishPush(next, hidden, keepCurrentInStack, onlyInactivePanel);
                });
                return;
            }
        }
        // Reached when there is no hide to wait for: [A] with B pushed becomes [B], or [A, B] when
        // the current one is kept. In the waiting case FinishPush does this removal.
        if (!keepCurrentInStack) RemoveEntry(current);
    }
    PushTop(panel);
    panel->Show();
    OnAnyChildShow(panel);
}

void PanelStack::FinishPush(const engine::Ref<PanelController>& panel, const engine::Ref<PanelController>& hidden,
                            bool keepCurrentInStack, bool onlyInactivePanel) {
    // Drop the panel that hid, wherever it now stands: other calls may have changed the stack since.
    // One shown again, its hide cut short, stays and is replaced below like any panel shown meanwhile.
    if (!keepCurrentInStack) {
        // The showing flag is already down when the hide callback comes, since AfterHiding runs
        // before it.
        if (PanelController* h = hidden.Get(); h != nullptr && !h->IsShowing()) RemoveEntry(h);
    }
    PanelController* next = panel.Get();
    if (next == nullptr) return;
    PanelController* top = TakeTopLive();
    if (top == next) return;
    if (top != nullptr && top->IsShowing()) {
        // Another panel was shown while the old one hid: push over it the ordinary way.
        PushPanel(next, keepCurrentInStack, onlyInactivePanel, false);
        return;
    }
    // Asked again because parent links may have changed during the hide.
    if (!CanHold(next)) return;
    SetParentOf(next, this);
    PushTop(next);
    next->Show();
    OnAnyChildShow(next);
}

// Hides nothing: the panel below stays open. An entry already deeper in the stack is moved up
// instead of doubled.
void PanelStack::PushPanelToTop(PanelController* panel) {
    if (panel == nullptr || panel->IsDestroyed()) return;
    if (TakeTopLive() == panel) return;
    if (!CanHold(panel)) return;
    PushTop(panel);
    SetParentOf(panel, this);
    panel->Show();
    OnAnyChildShow(panel);
}

// Starts no hide itself, so it waits as long as the panel keeps its showing flag. The checks
// follow the wait because the state may have changed by then.
engine::Routine PanelStack::PushToTopWhenHidden(engine::Ref<PanelController> panel) {
    while (panel && panel->IsShowing()) co_await engine::NextFrame();
    PanelController* p = panel.Get();
    if (p == nullptr || IsDestroyed() || !CanHold(p)) co_return;
    PushTop(p);
    SetParentOf(p, this);
    p->Show();
    OnAnyChildShow(p);
}

// ---- pops ----

void PanelStack::PopPanel(bool actionSameTime) {
    PanelController* top = TakeTopLive();
    if (top == nullptr || !top->CanPop()) return;
    // Taken off before the hide starts, so ShowTopIfHidden finds the panel beneath: from [A, B], B
    // hides and A is shown, after the hide or, with actionSameTime, right away.
    PopTop();
    if (WillHide(top)) {
        engine::Ref<PanelStack> self(this);
        engine::Ref<PanelController> popped(top);
        top->Hide([self, popped, actionSameTime]() {
            PanelStack* s = self.Get();
            if (s == nullptr) return;
            if (!actionSameTime) s->ShowTopIfHidden();
            if (PanelController* p = popped.Get()) s->OnAnyChildHide(p);
        });
        if (!actionSameTime) {
            // If the popped panel is shown again, its hide callback does not run; without this the
            // panel beneath would stay hidden.
            top->OnHideCutShort([self]() {
                if (PanelStack* s = self.Get()) s->ShowTopIfHidden();
            });
            return;
        }
    }
    ShowTopIfHidden();
}

// Removes the top even when it is locked; left in place, it would be met again and again by the
// callers' loops. Hide gets no callback, so multi-pops do not wait for it.
void PanelStack::TakeForMultiPop(std::vector<PanelController*>& setAside, engine::Ref<PanelController>& lastTaken) {
    PanelController* p = TakeTopLive();
    if (p == nullptr) return;
    PopTop();
    // The hook later names the last panel taken, also when it was locked and set aside.
    lastTaken = p;
    if (!p->CanPop()) {
        setAside.push_back(p);
        return;
    }
    p->Hide();
}

// Example: B and C of [A, B, C] are locked, so setAside holds C, B; walking it backwards rebuilds
// [B, C].
void PanelStack::RestoreSetAside(const std::vector<PanelController*>& setAside) {
    // Set aside top first; push back deepest first so they keep their order.
    for (auto it = setAside.rbegin(); it != setAside.rend(); ++it)
        if (*it != nullptr && !(*it)->IsDestroyed()) PushTop(*it);
}

void PanelStack::PopAllPanels() {
    std::vector<PanelController*> setAside;
    engine::Ref<PanelController> lastTaken;
    while (TakeTopLive() != nullptr) TakeForMultiPop(setAside, lastTaken);
    RestoreSetAside(setAside);
    if (PanelController* p = lastTaken.Get()) OnAnyChildHide(p);
}

void PanelStack::PopTillOneLeft() {
    std::vector<PanelController*> setAside;
    engine::Ref<PanelController> lastTaken;
    while (TakeTopLive() != nullptr && StackCount() > 1) TakeForMultiPop(setAside, lastTaken);
    // Locked panels return above the one left, so more than one can remain: [A, B, C] with B
    // locked ends as [A, B].
    RestoreSetAside(setAside);
    ShowTopIfHidden();
    if (PanelController* p = lastTaken.Get()) OnAnyChildHide(p);
}

void PanelStack::PopTillNoPanel(PanelController* panel) {
    if (!Contains(panel)) return;
    const int id = panel->GetInstanceID();
    std::vector<PanelController*> setAside;
    engine::Ref<PanelController> lastTaken;
    while (PanelController* top = TakeTopLive()) {
        // Read before the pop, and the loop ends after it, so the target is taken too: [A, B, C]
        // with target B leaves [A]. A locked target is put back afterwards.
        const bool isTarget = top->GetInstanceID() == id;
        TakeForMultiPop(setAside, lastTaken);
        if (isTarget) break;
    }
    RestoreSetAside(setAside);
    ShowTopIfHidden();
    if (PanelController* p = lastTaken.Get()) OnAnyChildHide(p);
}

void PanelStack::PopTillPanel(PanelController* panel) {
    if (!Contains(panel)) return;
    const int id = panel->GetInstanceID();
    std::vector<PanelController*> setAside;
    engine::Ref<PanelController> lastTaken;
    while (PanelController* top = TakeTopLive()) {
        // Tested before the pop, so the target stays: [A, B, C] with target B leaves [A, B].
        if (top->GetInstanceID() == id) break;
        TakeForMultiPop(setAside, lastTaken);
    }
    RestoreSetAside(setAside);
    ShowTopIfHidden();
    // The panel looked at last is `panel` itself, which stays.
    if (!panel->IsDestroyed()) OnAnyChildHide(panel);
}

// Shows the new panel without waiting for the old ones to hide. If a locked panel stayed,
// PushPanel puts the new one over it.
void PanelStack::PopAllThenPush(PanelController* panel) {
    PopAllPanels();
    PushPanel(panel, false, true, true);
}

void PanelStack::PopChildrenThenParent() {
    PanelController* top = TakeTopLive();
    if (top == nullptr) return;
    // Descends through the top panels until one has no live children, then its holder pops it.
    // CanPop is asked at that last level, so a locked panel there means nothing closes.
    if (top->StackCount() > 0) {
        top->PopChildrenThenParent();
        return;
    }
    PopPanel(true);
}

// ---- hooks and diagnostics ----

void PanelStack::OnAnyChildHide(PanelController* pPanel) {
    // No visited set guards this climb; it relies on parent links free of loops, which CanHold
    // refuses to create.
    if (PanelStack* parent = mParentPanel.Get()) parent->OnAnyChildHide(pPanel);
}

void PanelStack::OnAnyChildShow(PanelController* pPanel) {
    if (PanelStack* parent = mParentPanel.Get()) parent->OnAnyChildShow(pPanel);
}

void PanelStack::Log(const std::string& pMessage) const {
    const engine::GameObject* go = gameObjectOrNull();
    // The name stays empty when the game object is gone, so the message can still be written.
    const std::string name = go ? go->name() : std::string();
    engine::Debug::Log("<color=yellow><b>[" + name + "]</b>:</color> " + pMessage);
}

void PanelStack::LogError(const std::string& pMessage) const {
    const engine::GameObject* go = gameObjectOrNull();
    const std::string name = go ? go->name() : std::string();
    engine::Debug::LogError("<color=red><b>[" + name + "]</b>:</color> " + pMessage);
}

}  // namespace Utilities::Pattern::UI
