/*
 * Waits a frame before counting children, so that children attached or detached during the
 * starting frame are taken into account.
 */
#include "utilities/Components/DontDestroyObject.h"

#include "engine/core/GameObject.h"

namespace Utilities::Components {

engine::Routine DontDestroyObject::IEStart() {
    co_await engine::NextFrame();
    if (transform()->childCount() > 0)
        engine::KeepAcrossLoads(gameObject());
    else
        engine::Object::Destroy(gameObject());
}

}  // namespace Utilities::Components
