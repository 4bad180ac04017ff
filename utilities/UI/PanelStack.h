#pragma once
// A UI node that owns a stack of child panels and decides which of them is visible. Every panel is
// itself a node (PanelController derives from PanelStack), so panels nest into a tree. Showing and
// hiding are routines across frames, so several operations finish later, in a hide's callback.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptBehaviour.h"

namespace Utilities::Pattern::UI {

class PanelController;

class PanelStack : public engine::ScriptBehaviour {
public:
    PanelStack() = default;
    // A copy is a fresh node: empty stack, empty cache, no parent.
    PanelStack(const PanelStack& other);
    ~PanelStack() override = default;

    // The panel pushed last, or none.
    PanelController* TopPanel() const;
    int StackCount() const;
    // 0 without a parent; else the position in the parent's stack from the top (top = 0), or the
    // parent's stack count when this panel is not on it.
    int Index() const;
    // 1 without a parent; else the parent's stack count minus Index (the top has the highest order).
    int PanelOrder() const;
    // The node whose stack holds this panel (none for a root).
    PanelStack* ParentPanel() const { return mParentPanel.Get(); }
    // The live panels on the stack, bottom first.
    std::vector<PanelController*> Panels() const;
    bool Contains(const PanelController* panel) const;

    // Creation callback: a node without a parent takes the nearest panel on itself or above it, unless
    // that is this very component.
    void Awake() override;

    // The instance to use for a panel field: a fresh copy of a one-time template (cached by the
    // template's instance id), a copy of a plain template written back into the field, or the scene
    // panel itself.
    template <class T>
    T* CreatePanel(engine::Ref<T>& pPanel);
    // The panel itself, or for a one-time template the copy last made from it (none when none).
    template <class T>
    T* GetCachedPanel(T* pOriginal) const;
    template <class T>
    T* PushPanel(engine::Ref<T>& pPanel, bool keepCurrentInStack = false, bool onlyInactivePanel = true,
                 bool sameTimePopAndPush = false);
    template <class T>
    T* PushPanelToTop(engine::Ref<T>& pPanel);

    // Shows `panel` as the new top, hiding the current top and, unless kept, dropping it. By default the
    // new panel shows once the old one's hide has finished; `sameTimePopAndPush` runs both at once.
    virtual void PushPanel(PanelController* panel, bool keepCurrentInStack = false, bool onlyInactivePanel = true,
                           bool sameTimePopAndPush = false);
    // Hides and drops the top and shows the one beneath (after the hide unless `actionSameTime`).
    virtual void PopPanel(bool actionSameTime = false);
    // Shows `panel` over the current top, which stays as it is.
    virtual void PushPanelToTop(PanelController* panel);
    virtual void PopAllThenPush(PanelController* panel);
    // Drops all but the bottom panel.
    virtual void PopTillOneLeft();
    // Drops panels down to and including `panel`.
    virtual void PopTillNoPanel(PanelController* panel);
    // Drops panels above `panel`.
    virtual void PopTillPanel(PanelController* panel);
    // Drops every panel; locked ones stay, in their order.
    virtual void PopAllPanels();
    // Closes the deepest open panel below this node.
    virtual void PopChildrenThenParent();
    // Hooks; by default passed up to the parent.
    virtual void OnAnyChildHide(PanelController* pPanel);
    virtual void OnAnyChildShow(PanelController* pPanel);

    PanelStack* GetRootPanel();
    PanelStack* GetHighestPanel();

    void Log(const std::string& pMessage) const;
    void LogError(const std::string& pMessage) const;

protected:
    // The top panel with dead entries dropped first.
    PanelController* TakeTopLive();
    // Takes the top entry off the stack.
    void PopTop();
    // Puts `panel` on top; an earlier entry of the same panel is taken out, so no panel stands twice.
    void PushTop(PanelController* panel);
    // Takes one panel's entry out wherever it stands.
    void RemoveEntry(const PanelController* panel);
    // Drops entries of destroyed panels.
    void Prune();
    static void SetParentOf(PanelController* panel, PanelStack* parent);

    // Bottom first; the top is the back.
    std::vector<engine::Ref<PanelController>> panelStack;
    std::unordered_map<int, engine::Ref<PanelController>> mCachedOnceUsePanels;
    engine::Ref<PanelStack> mParentPanel;

private:
    // Out-of-line parts of the generic helpers (PanelController is incomplete here).
    PanelController* MakeCopy(PanelController* source);
    static bool IsOnceUse(const PanelController* panel);
    static bool IsStoredTemplate(const PanelController* panel);
    // False (logged) when `panel` is this node or one of its ancestors: its parent links would loop.
    bool CanHold(const PanelController* panel) const;
    // The rest of a push once the old top has hidden.
    void FinishPush(const engine::Ref<PanelController>& panel, const engine::Ref<PanelController>& hidden,
                    bool keepCurrentInStack, bool onlyInactivePanel);
    void ShowTopIfHidden();
    // Shared loop of the multi-pops: takes the top, hides it when it may be popped or sets it aside
    // when locked; `lastTaken` is the last panel taken either way.
    void TakeForMultiPop(std::vector<PanelController*>& setAside, engine::Ref<PanelController>& lastTaken);
    void RestoreSetAside(const std::vector<PanelController*>& setAside);
    engine::Routine PushToTopWhenHidden(engine::Ref<PanelController> panel);
};

}  // namespace Utilities::Pattern::UI

// The generic helpers need the complete panel type.
#include "utilities/UI/PanelController.h"
