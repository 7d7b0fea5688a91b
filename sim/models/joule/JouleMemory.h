// The ride memory of a simulated Joule unit: its identification, and per ride the summary
// values and the data of every page, generated from a plan or taken from a raw file.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Sim {

enum class JouleKind { Gps, Joule10 };

// What a generated memory holds: rides of one sample a second with a pause half-way, laps of
// a fixed length, and (on the GPS) positions and left/right balance.
struct JouleMemoryPlan
{
    int rides = 3;
    int samplesPerRide = 600;
    int lapSamples = 240;
    // Seconds the unit was paused half-way through each ride; 0 for none.
    int pauseSeconds = 60;
    // Hours from the start of one ride to the start of the next.
    int hoursBetweenRides = 26;
    QDateTime firstStart = QDateTime(QDate(2012, 3, 4), QTime(7, 15, 30), Qt::LocalTime);
    QByteArray athlete = "ANN";
};

struct JouleRide
{
    QDateTime start;
    qint32 duration = 0;
    quint64 distanceMm = 0;
    // The ride's entry in the summary reply.
    QByteArray summaryEntry;
    // The data of each page, starting with its 16-bit page number; the last is page 0xFFFF.
    QList<QByteArray> pages;
};

class JouleMemory
{
public:
    static JouleMemory generate(JouleKind kind, const JouleMemoryPlan &plan);
    // The rides of a raw file that a download from such a unit wrote; false with the reason
    // when the file is no such raw file.
    static bool fromRawFile(JouleKind kind, const QByteArray &file, JouleMemory *memory,
                            QString *error);

    // The sample values a generated ride's sample record carries.
    struct SampleValues
    {
        quint8 cadence;
        quint8 heartRate;
        quint16 power;
        quint16 speed; // 0.1 km/h
        qint16 elevation;
        qint16 temperature; // 0.1 degrees
        qint32 latitude;    // 1e-7 degrees
        qint32 longitude;
        quint8 balance; // bit 7 side, percent
        quint32 distanceMm;
    };
    static SampleValues sampleValues(int sample);
    static QDateTime rideStart(const JouleMemoryPlan &plan, int ride);

    JouleKind kind() const { return m_kind; }
    // The identification reply's data; `accepted` false gives one no reader takes.
    QByteArray identification(bool accepted) const;
    // The ride summary reply's data.
    QByteArray summaries() const;
    int rideCount() const { return m_rides.size(); }
    const JouleRide &ride(int index) const { return m_rides[index]; }
    void clearRide(int index);

private:
    JouleKind m_kind = JouleKind::Gps;
    QList<JouleRide> m_rides;
};

} // namespace Sim
