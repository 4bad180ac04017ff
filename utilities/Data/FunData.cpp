/*
 * Ties a tree node to the stored text of its entry. Load must run first, since it sets the key and
 * the saver id the other methods rely on. Reads and writes look the saver up again by that id,
 * then go straight to the cached slot if the layout version still matches, or by key if it does
 * not. Index only reports a stale slot as -1, while CheckedIndex also forgets it.
 */
#include "utilities/Data/FunData.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Data/DataSaver.h"

namespace Utilities::Pattern::Data {

std::shared_ptr<DataSaver> FunData::GetDataSaver() const {
    return DataSaverContainer::GetSaver(mSaverIdString);
}

int FunData::Index() const {
    if (mIndex == -1) return -1;
    std::shared_ptr<DataSaver> saver = GetDataSaver();
    return saver && saver->LayoutVersion() == mIndexVersion ? mIndex : -1;
}

int FunData::CheckedIndex(const DataSaver& saver) {
    if (mIndex != -1 && saver.LayoutVersion() != mIndexVersion) mIndex = -1;
    return mIndex;
}

void FunData::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    // Id 3 under base key "5" gives "5.3"; with an empty base key it gives just "3".
    mKey = pBaseKey.empty() ? engine::ToString(mId) : engine::StringFormat("{0}.{1}", pBaseKey, mId);
    mSaverIdString = pSaverIdString;
}

bool FunData::SetStringValue(const std::string& pValue) {
    try {
        std::shared_ptr<DataSaver> saver = GetDataSaver();
        if (!saver) throw std::runtime_error("No saver registered under the id \"" + mSaverIdString + "\"");
        if (CheckedIndex(*saver) == -1) {
            mIndex = saver->Set(mKey, pValue);
            // Read after the write, so the slot is paired with the version that holds once the
            // entry is in place.
            mIndexVersion = saver->LayoutVersion();
        } else {
            saver->Set(mIndex, pValue);
        }
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        mIndex = -1;  // the retry looks the key up again
        return false;
    }
}

std::optional<std::string> FunData::GetStringValue() {
    std::shared_ptr<DataSaver> saver = GetDataSaver();
    if (!saver) {
        engine::Debug::LogError("No saver registered under the id \"" + mSaverIdString + "\" to read " + mKey);
        return std::nullopt;
    }
    if (CheckedIndex(*saver) == -1) {
        mIndexVersion = saver->LayoutVersion();
        return saver->Get(mKey, mIndex);
    }
    return saver->Get(mIndex);
}

}  // namespace Utilities::Pattern::Data
