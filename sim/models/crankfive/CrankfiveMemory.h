// The ride memory of a simulated PowerControl V: 64-byte ride blocks, generated from a plan or
// taken from the raw file of a download.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Sim {

// Rides of whole blocks, 11 records a block; the second block of each ride is an interval.
struct CrankfiveMemoryPlan
{
    int rides = 2;
    int blocksPerRide = 3;
    // Recording interval units, in seconds (or tenths with intervalInTenths).
    int intervalUnits = 1;
    bool intervalInTenths = false;
    // Minutes from the end of one ride to the start of the next.
    int pauseMinutes = 120;
    QDateTime firstStart = QDateTime(QDate::currentDate().addDays(-1), QTime(7, 30), Qt::LocalTime);
};

class CrankfiveMemory
{
public:
    static constexpr int BlockSize = 64;
    static constexpr int RecordsPerBlock = 11;

    static CrankfiveMemory generate(const CrankfiveMemoryPlan &plan);
    // The ride blocks of a raw file of format 24; false with the reason when it is none.
    static bool fromRawFile(const QByteArray &file, CrankfiveMemory *memory, QString *error);
    // One block's bytes: the header for the start, then the records.
    static QByteArray block(const QDateTime &start, int intervalUnits, bool intervalInTenths,
                            int firstRecord, bool interval);

    int blockCount() const { return m_blocks.size(); }
    QByteArray block(int index) const { return m_blocks.value(index); }
    void erase() { m_blocks.clear(); }

private:
    QList<QByteArray> m_blocks;
};

} // namespace Sim
