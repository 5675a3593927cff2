#include "app/TypeAhead.h"

bool CTypeAhead::Hold(const RawKey& key, bool sentAgain, bool blocked)
{
    if (sentAgain && m_nOnTheWay > 0) {
        --m_nOnTheWay;
        return false;
    }
    // A key typed while the held ones are on their way goes behind them.
    if (!blocked && m_nOnTheWay == 0 && m_held.empty()) {
        return false;
    }
    if (m_held.size() >= kMostHeld) {
        return false;
    }
    m_held.push_back(key);
    return true;
}

std::vector<CTypeAhead::RawKey> CTypeAhead::TakeHeld()
{
    std::vector<RawKey> keys;
    keys.swap(m_held);
    m_nOnTheWay += keys.size();
    return keys;
}
