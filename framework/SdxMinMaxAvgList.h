// Summary figures of a workout: minimum, maximum and average of named quantities.
#pragma once

#include <QList>
#include <QString>

struct SdxMinMaxAvg
{
    QString name;
    double min = 0;
    double max = 0;
    double avg = 0;

    bool operator==(const SdxMinMaxAvg &other) const
    {
        return name == other.name && min == other.min && max == other.max && avg == other.avg;
    }
};

class SdxMinMaxAvgList
{
public:
    // Adds an entry, or replaces the entry of the same name.
    void addMinMaxAvg(const QString &name, double min, double max, double avg);
    const SdxMinMaxAvg *find(const QString &name) const;
    const QList<SdxMinMaxAvg> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    bool operator==(const SdxMinMaxAvgList &other) const { return m_entries == other.m_entries; }

private:
    QList<SdxMinMaxAvg> m_entries;
};
