/*
 * Keeps one entry per name, in order of first insertion, found by linear search; find returns a
 * pointer into the list, or null for an unknown name.
 */
#include "SdxMinMaxAvgList.h"

void SdxMinMaxAvgList::addMinMaxAvg(const QString &name, double min, double max, double avg)
{
    for (SdxMinMaxAvg &entry : m_entries) {
        if (entry.name == name) {
            entry = {name, min, max, avg};
            return;
        }
    }
    m_entries.append({name, min, max, avg});
}

const SdxMinMaxAvg *SdxMinMaxAvgList::find(const QString &name) const
{
    for (const SdxMinMaxAvg &entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
