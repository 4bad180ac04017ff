/*
 * Runs a chat box that switches between a collapsed and an open view. Awake wires the buttons and
 * starts collapsed; the send button and the Return key both lead to OnClickSend, which writes the
 * text to a pooled line and to the latest-line label.
 */
#include "zedad/Kit/PanelChat.h"

#include "engine/input/Input.h"
#include "engine/text/StringUtil.h"
#include "engine/ui/Layout.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(const engine::Ref<EasyButton>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
}  // namespace

void PanelChat::Awake() {
    // The click handlers hold a checked reference instead of a bare pointer, so a click that
    // outlives the panel does nothing.
    engine::Ref<PanelChat> self(this);
    if (btnShow)
        btnShow->OnClick([self] {
            if (PanelChat* p = self.Get()) p->OnClickShow();
        });
    if (btnSend)
        btnSend->OnClick([self] {
            if (PanelChat* p = self.Get()) p->OnClickSend();
        });
    if (btnHide)
        btnHide->OnClick([self] {
            if (PanelChat* p = self.Get()) p->OnClickHide();
        });
    Ez::Refresh(listChat);
    OnClickHide();
    if (txtCurrent) txtCurrent->SetText("System: Welcome to The Lindhaven!");
}

void PanelChat::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) OnClickSend();
}

void PanelChat::OnClickShow() {
    SetActive(btnShow, false);
    SetActive(btnHide, true);
    SetActive(onChat, true);
    SetActive(offChat, false);
    if (inChat) inChat->SetText("");
    StartCoroutine(Rebuild());
}

void PanelChat::OnClickHide() {
    SetActive(onChat, false);
    SetActive(offChat, true);
    SetActive(btnShow, true);
    SetActive(btnHide, false);
}

void PanelChat::OnClickSend() {
    if (!inChat) return;
    // Typing "  hi " shows "Me: hi"; text of spaces alone is ignored and stays in the field.
    const std::string text = engine::Trim(inChat->text());
    if (text.empty()) return;
    engine::Text* line = Ez::GetClone(listChat, 0, nullptr);
    const std::string shown = "Me: " + text;
    if (line) line->SetText(shown);
    if (txtCurrent) txtCurrent->SetText(shown);
    inChat->SetText("");
}

engine::Routine PanelChat::Rebuild() {
    // Lets a frame pass after the open view is activated before forcing its layout. The reference
    // is read after the wait, since the rectangle may be gone by then.
    co_await engine::NextFrame();
    if (engine::RectTransform* rt = rectTransform.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

}  // namespace Zedad
