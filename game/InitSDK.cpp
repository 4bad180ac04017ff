/*
 * Forwards Awake straight to the SDK and keeps no state.
 */
#include "game/InitSDK.h"

#include "engine/services/PublisherSdk.h"

namespace Vedeva {

void InitSDK::Awake() { engine::PublisherSdk::Initialize(); }

}  // namespace Vedeva
