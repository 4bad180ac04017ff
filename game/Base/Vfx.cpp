/*
 * Counts the effect's life up in Update and switches the object off when the time is up or the
 * followed target goes inactive. Enabling it again restarts the count.
 */
#include "game/Base/Vfx.h"

#include "utilities/Common/ComponentExtension.h"
#include "zedad/Core/Ez.h"

namespace Vedeva {

void Vfx::OnEnable() {
    timeCurrent = 0;
    // Every activation falls back to timed mode, so a caller wanting an endless effect sets the
    // flag after enabling.
    isUnlimitTime = false;
}

void Vfx::Update() {
    if (timeCurrent <= Time && !isUnlimitTime) {
        timeCurrent += Zedad::Ez::TimeMod();
        if (isFollow && targetFollow) {
            transform()->SetPosition(targetFollow->position());
            if (!targetFollow->gameObject()->activeInHierarchy()) {
                // Dropped before switching off, so a reused object does not start on the old
                // target.
                targetFollow = nullptr;
                Deactivate();
                return;
            }
        }
        if (timeCurrent >= Time) {
            timeCurrent = 0;
            targetFollow = nullptr;
            Deactivate();
            return;
        }
    }
    if (isUnlimitTime && isFollow && targetFollow) {
        transform()->SetPosition(targetFollow->position());
        if (!targetFollow->gameObject()->activeInHierarchy()) {
            targetFollow = nullptr;
            Deactivate();
        }
    }
}

void Vfx::Deactivate() { Utilities::Common::ComponentExtension::SetActive(this, false); }

}  // namespace Vedeva
