#include "game/Base/Vfx.h"

namespace Vedeva {

void Vfx::OnEnable() {
    timeCurrent = 0;
    isUnlimitTime = false;
}
void Vfx::Update() {}
void Vfx::Deactivate() {}

}  // namespace Vedeva
