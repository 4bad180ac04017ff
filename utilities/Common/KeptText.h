#pragma once
// Stored texts that cannot be read are kept aside in the preference store before anything writes over
// them, so a person can find them and put them back by hand.
//
// The text of key K is kept, byte for byte, under "K:unreadable:1" (or ":2", ":3", ... when that key
// holds another kept text): the first such key that is free or holds this very text already, so loading
// the same damaged text again and again keeps one copy. The ':' keeps these keys apart from stores: it is
// the separator of the saved-data framework's saver-id index, and no saver id, no import entry and no
// backup may hold it.
#include <string>

namespace Utilities::Common {

class KeptText {
public:
    static constexpr const char* SUFFIX = ":unreadable:";

    // Keeps `text`, what `key` holds, and returns the key it is kept under. Written to the preference
    // store at once (inside a PlayerPrefs::SaveScope, with the scope's save).
    static std::string Keep(const std::string& key, const std::string& text);
    static std::string KeyOf(const std::string& key, int n) { return key + SUFFIX + std::to_string(n); }
};

}  // namespace Utilities::Common
