#pragma once

namespace Utilities::Common {

// Kept for games that refer to it; it has no members.
class CoroutineUtilMEC {};

}  // namespace Utilities::Common
