/*
 * Probes numbered keys from 1 upward and writes only when a free one turns up before an equal
 * text.
 */
#include "utilities/Common/KeptText.h"

#include "engine/storage/PlayerPrefs.h"

namespace Utilities::Common {

std::string KeptText::Keep(const std::string& key, const std::string& text) {
    for (int n = 1;; ++n) {
        const std::string kept = KeyOf(key, n);
        if (!engine::PlayerPrefs::HasKey(kept)) {
            engine::PlayerPrefs::SetString(kept, text);
            engine::PlayerPrefs::Save();
            return kept;
        }
        // A different text stays untouched and the next number is tried.
        if (engine::PlayerPrefs::GetString(kept, "") == text) return kept;
    }
}

}  // namespace Utilities::Common
