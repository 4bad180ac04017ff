/*
 * Orders inventory items field by field, the first difference deciding.
 */
#include "utilities/Data/InventoryData.h"

namespace Utilities::Pattern::Data {

namespace {
// Compares instead of subtracting, since a - b can overflow for large operands.
int Cmp(int a, int b) {
    return a < b ? -1 : a > b ? 1 : 0;
}
}  // namespace

int InventoryItem::CompareTo(const IInventoryItem& pOther) const {
    if (int c = Cmp(Id(), pOther.Id())) return c;
    if (int c = Cmp(Rarity(), pOther.Rarity())) return c;
    return Cmp(Level(), pOther.Level());
}

}  // namespace Utilities::Pattern::Data
