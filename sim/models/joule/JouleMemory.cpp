/*
 * Builds the ride memory a simulated Joule unit serves, either generated from a plan or rebuilt
 * from the packets of a raw download file. Generated rides take their pages from the GPS or Joule
 * 1.0 ride writer, then get a summary entry whose last two bytes count those pages. A raw file is
 * split into size-and-type packets: a summary reply supplies the entries, a start-ride request
 * picks one entry by index, and page replies collect into that ride until page 0xFFFF closes it.
 * The model reads identification, summaries and pages from here, and clearRide shifts every later
 * ride down one index.
 */
#include "JouleMemory.h"

#include "JouleRideWriter.h"

#include <QMap>
#include <QtEndian>

namespace Sim {

namespace {

constexpr quint16 IdentifyCommand = 0x2000;
constexpr quint16 SummariesCommand = 0x2020;
constexpr quint16 StartRideCommand = 0x2021;
constexpr quint16 PageCommand = 0x2022;
// In a raw file the start-ride packet is matched only with this bit set in its type. Summary and
// page packets are matched without it.
constexpr quint32 SentFlag = 0x80000000u;
constexpr quint16 LastPage = 0xFFFF;
// Stored packets keep the whole frame: two start bytes, the command at offset 2, the length, the
// data, and the checksum as the last byte.
constexpr int PacketHeader = 6;

char bcd(int value)
{
    // Packs two decimal digits into one byte: 45 gives (4 << 4) | 5 = 0x45. Only values 0–99 fit.
    return char(((value / 10) << 4) | (value % 10));
}

QByteArray summaryEntry(JouleKind kind, const JouleRide &ride)
{
    const QDate date = ride.start.date();
    const QTime time = ride.start.time();
    if (kind == JouleKind::Gps) {
        // A GPS entry has a BCD stamp, the duration at offset 6, a 64-bit distance at 10 and the
        // page count at 18.
        QByteArray entry(20, '\0');
        const char stamp[] = {bcd(time.second()), bcd(time.minute()), bcd(time.hour()),
                              bcd(date.day()),    bcd(date.month()),  bcd(date.year() - 2000)};
        entry.replace(0, 6, stamp, 6);
        qToLittleEndian<qint32>(ride.duration, entry.data() + 6);
        qToLittleEndian<quint64>(ride.distanceMm, entry.data() + 10);
        qToLittleEndian<quint16>(quint16(ride.pages.size()), entry.data() + 18);
        return entry;
    }
    // A Joule 1.0 entry has a binary stamp and a 32-bit distance, so its page count sits at 14. In
    // both layouts the page count is the last two bytes.
    QByteArray entry(16, '\0');
    const char stamp[] = {char(time.second()), char(time.minute()), char(time.hour()),
                          char(date.day()),    char(date.month()),  char(date.year() - 2000)};
    entry.replace(0, 6, stamp, 6);
    qToLittleEndian<qint32>(ride.duration, entry.data() + 6);
    qToLittleEndian<quint32>(quint32(ride.distanceMm), entry.data() + 10);
    qToLittleEndian<quint16>(quint16(ride.pages.size()), entry.data() + 14);
    return entry;
}

struct StoredPacket
{
    quint32 type;
    QByteArray bytes;
};

bool readPackets(JouleKind kind, const QByteArray &file, QList<StoredPacket> *packets,
                 QString *error)
{
    const char fileType = kind == JouleKind::Gps ? 27 : 28;
    // The fourth byte must match the unit kind, so a file from the other kind is refused.
    if (file.size() < 5 || file.left(3) != QByteArray("\x12\x01\x18", 3) || file[3] != fileType ||
        file[4] != 0) {
        *error = QStringLiteral("not a raw file of this unit");
        return false;
    }
    for (int offset = 5; offset < file.size();) {
        if (file.size() - offset < 8) {
            *error = QStringLiteral("packet cut short at byte %1").arg(offset);
            return false;
        }
        // Each packet is a size, a type, then size − 4 bytes, so the size counts the type field.
        // Size 10 carries 6 bytes, and the next packet starts 14 bytes later.
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + offset);
        const quint32 type = qFromLittleEndian<quint32>(file.constData() + offset + 4);
        // size < 4 is refused first so size − 4 cannot wrap as unsigned. The second test refuses a
        // packet longer than the bytes that remain.
        if (size < 4 || size - 4 > quint32(file.size() - offset - 8)) {
            *error = QStringLiteral("packet cut short at byte %1").arg(offset);
            return false;
        }
        packets->append({type, file.mid(offset + 8, int(size - 4))});
        offset += 8 + int(size - 4);
    }
    return true;
}

} // namespace

JouleMemory::SampleValues JouleMemory::sampleValues(int sample)
{
    SampleValues v;
    // Every value is a fixed function of the sample index. Sample 10 gives cadence 90, heart rate
    // 120, power 220, speed 260 and distance 88000 mm.
    v.cadence = quint8(80 + sample % 15);
    v.heartRate = quint8(110 + sample % 40);
    v.power = quint16(150 + (sample * 7) % 120);
    v.speed = quint16(250 + sample % 50);
    v.elevation = qint16(1600 + sample % 30);
    v.temperature = qint16(180 + sample % 20);
    v.latitude = 400150000 + sample * 90;
    v.longitude = -1052700000 - sample * 60;
    v.balance = quint8(0x80 | (48 + sample % 5));
    v.distanceMm = quint32(sample + 1) * 8000;
    return v;
}

QDateTime JouleMemory::rideStart(const JouleMemoryPlan &plan, int ride)
{
    // Ride 2 with 26 hours between rides starts 187200 s, or 52 hours, after the first.
    return plan.firstStart.addSecs(qint64(ride) * plan.hoursBetweenRides * 3600);
}

JouleMemory JouleMemory::generate(JouleKind kind, const JouleMemoryPlan &plan)
{
    JouleMemory memory;
    memory.m_kind = kind;
    for (int index = 0; index < plan.rides; ++index) {
        const QDateTime start = rideStart(plan, index);
        JouleRide ride =
            kind == JouleKind::Gps ? writeGpsRide(plan, start) : writeJoule10Ride(plan, start);
        // Built after the writer fills the pages, so the page count matches them.
        ride.summaryEntry = summaryEntry(kind, ride);
        memory.m_rides.append(ride);
    }
    return memory;
}

bool JouleMemory::fromRawFile(JouleKind kind, const QByteArray &file, JouleMemory *memory,
                              QString *error)
{
    QList<StoredPacket> packets;
    if (!readPackets(kind, file, &packets, error))
        return false;
    const int entrySize = kind == JouleKind::Gps ? 20 : 16;
    QByteArray entries;
    JouleMemory result;
    result.m_kind = kind;
    JouleRide ride;
    int rideIndex = 0;
    QMap<int, JouleRide> rides; // by their index in the unit, so that its order is kept
    bool inRide = false;
    for (const StoredPacket &packet : packets) {
        const QByteArray &bytes = packet.bytes;
        // Too short to hold a header and checksum, so it is skipped silently.
        if (bytes.size() < PacketHeader + 1)
            continue;
        const quint16 command = qFromLittleEndian<quint16>(bytes.constData() + 2);
        const QByteArray data = bytes.mid(PacketHeader, bytes.size() - PacketHeader - 1);
        if (packet.type == SummariesCommand) {
            // A later summary reply replaces the earlier entries.
            entries = data;
        } else if (packet.type == (StartRideCommand | SentFlag) && data.size() >= 2) {
            rideIndex = qFromLittleEndian<quint16>(data.constData());
            ride = JouleRide();
            ride.summaryEntry = entries.mid(rideIndex * entrySize, entrySize);
            // A request beyond the entries, or before any summary reply, leaves inRide false, so
            // that ride's pages are ignored.
            inRide = ride.summaryEntry.size() == entrySize;
        } else if (packet.type == PageCommand && command == PageCommand && inRide &&
                   data.size() >= 2) {
            ride.pages.append(data);
            if (qFromLittleEndian<quint16>(data.constData()) == LastPage) {
                // The entry's page count is rewritten to the number of pages actually captured.
                qToLittleEndian<quint16>(quint16(ride.pages.size()),
                                         ride.summaryEntry.data() + entrySize - 2);
                // A ride captured twice keeps its later complete copy. A ride whose last page
                // never arrived is never stored.
                rides.insert(rideIndex, ride);
                inRide = false;
            }
        }
    }
    // QMap yields values in ascending index, so rides keep the unit's order whatever order they
    // were downloaded in.
    result.m_rides = rides.values();
    if (result.m_rides.isEmpty()) {
        *error = QStringLiteral("the raw file holds no complete ride");
        return false;
    }
    *memory = result;
    return true;
}

QByteArray JouleMemory::identification(bool accepted) const
{
    if (m_kind == JouleKind::Gps)
        return accepted ? QByteArray("\x13\x15\x02\x00\x01", 5)
                        : QByteArray("\x13\x14\x02\x00\x01", 5);
    return accepted ? QByteArray("\x12\x17\x03", 3) : QByteArray("\x12\x16\x03", 3);
}

QByteArray JouleMemory::summaries() const
{
    QByteArray data;
    // Entries are joined in ride order, so entry i describes the ride that a start-ride request
    // for index i sends.
    for (const JouleRide &ride : m_rides)
        data.append(ride.summaryEntry);
    return data;
}

void JouleMemory::clearRide(int index)
{
    // Out-of-range indices are ignored. Otherwise every later ride moves down one index and the
    // summary reply loses one entry.
    if (index >= 0 && index < m_rides.size())
        m_rides.removeAt(index);
}

} // namespace Sim
