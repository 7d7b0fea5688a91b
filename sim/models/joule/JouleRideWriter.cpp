/*
 * Turns a generated ride plan into the pages a Joule GPS or Joule 1.0 would send. emitRecords
 * walks the samples once and calls a format's RecordSink callbacks, which encode each sample,
 * pause and lap end as a fixed-size little-endian record. finishRide fills in the ride's duration
 * and distance before the header page is built, because the GPS header copies both. Each writer
 * then puts a header page first and spreads the records over numbered pages, and the final page
 * carries page number 0xFFFF instead of its position.
 */
#include "JouleRideWriter.h"

#include <QtEndian>

#include <functional>

namespace Sim {

namespace {

constexpr quint16 LastPage = 0xFFFF;

// Writes value little-endian over the bytes at offset. The array must already be long enough,
// because nothing here grows it.
template <typename T> void put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

char bcd(int value)
{
    // Packs a value from 0 to 99 as two decimal digits, with the tens in the high nibble: 45
    // becomes 0x45, and a year of 2012 less 2000 becomes 0x12.
    return char(((value / 10) << 4) | (value % 10));
}

QByteArray pageData(quint16 number, int size)
{
    // Makes a zero-filled page whose first two bytes hold the page number; size includes those two
    // bytes.
    QByteArray data(size, '\0');
    put<quint16>(data, 0, number);
    return data;
}

// The records of a generated ride in recording order: samples, one pause half-way through, a lap
// end after every lapSamples samples. Each callback gets the record's time counter.
struct RecordSink
{
    std::function<void(int sample)> sample;
    std::function<void(qint64 resumedAt)> pause;
    std::function<void()> lapEnd;
};

void emitRecords(const JouleMemoryPlan &plan, const RecordSink &sink)
{
    // The pause goes in before the middle sample, and only when that sample is not the first, so a
    // ride of fewer than two samples never pauses. With 10 samples and 30 pause seconds, it comes
    // before sample 5 and resumes at 5 + 30 = 35.
    const int pauseAt = plan.samplesPerRide / 2;
    for (int sample = 0; sample < plan.samplesPerRide; ++sample) {
        if (sample == pauseAt && plan.pauseSeconds > 0 && sample > 0)
            sink.pause(qint64(sample) + plan.pauseSeconds);
        sink.sample(sample);
        // A lap ends after every lapSamples-th sample. With lapSamples 4 and 10 samples, laps end
        // after samples 3 and 7, and the last two samples end no lap.
        if (plan.lapSamples > 0 && (sample + 1) % plan.lapSamples == 0)
            sink.lapEnd();
    }
}

void finishRide(JouleRide &ride, const JouleMemoryPlan &plan)
{
    // Duration is one second per sample plus the pause seconds. Distance is that of the last
    // sample, or 0 when there are no samples.
    ride.duration = plan.samplesPerRide + plan.pauseSeconds;
    ride.distanceMm =
        plan.samplesPerRide > 0 ? JouleMemory::sampleValues(plan.samplesPerRide - 1).distanceMm : 0;
}

// Joule GPS: a header page, then pages of up to 64 records of 32 bytes.
constexpr int GpsHeaderPageSize = 3400;
constexpr int GpsRecordSize = 32;
constexpr int GpsRecordsPerPage = 64;

QByteArray gpsHeader(const JouleMemoryPlan &plan, const QDateTime &start, const JouleRide &ride)
{
    QByteArray data = pageData(0, GpsHeaderPageSize);
    const QDate date = start.date();
    const QTime time = start.time();
    // The start time goes in as six BCD bytes at header offset 4, seconds first and the two-digit
    // year last.
    const char stamp[] = {bcd(time.second()), bcd(time.minute()), bcd(time.hour()),
                          bcd(date.day()),    bcd(date.month()),  bcd(date.year() - 2000)};
    data.replace(4, 6, stamp, 6);
    put<quint16>(data, 18, 412);    // maximum power
    put<quint16>(data, 20, 184);    // average power
    put<quint16>(data, 38, 201);    // normalized power
    put<quint16>(data, 42, 487);    // training stress score, tenths
    put<quint16>(data, 44, 805);    // intensity factor
    put<quint16>(data, 46, 33);     // training load
    put<quint32>(data, 74, 110400); // work, joules
    put<quint32>(data, 126, quint32(ride.duration));
    put<quint64>(data, 150, ride.distanceMm);
    data.replace(3358, plan.athlete.size(), plan.athlete);
    return data;
}

} // namespace

JouleRide writeGpsRide(const JouleMemoryPlan &plan, const QDateTime &start)
{
    JouleRide ride;
    ride.start = start;
    finishRide(ride, plan);

    QByteArray records;
    RecordSink sink;
    sink.sample = [&](int sample) {
        const JouleMemory::SampleValues v = JouleMemory::sampleValues(sample);
        QByteArray r(GpsRecordSize, '\0');
        r[1] = char(v.cadence);
        r[3] = char(v.balance);
        r[4] = char(v.heartRate);
        put<quint16>(r, 6, v.power);
        put<quint16>(r, 8, 0xFFFF);
        put<quint16>(r, 10, v.speed);
        put<qint16>(r, 12, v.elevation);
        put<qint16>(r, 14, v.temperature);
        put<qint32>(r, 16, v.latitude);
        put<qint32>(r, 20, v.longitude);
        put<quint64>(r, 24, v.distanceMm);
        records.append(r);
    };
    sink.pause = [&](qint64 resumedAt) {
        QByteArray r(GpsRecordSize, '\0');
        r[0] = 1;
        put<quint32>(r, 12, quint32(resumedAt));
        records.append(r);
    };
    sink.lapEnd = [&]() {
        QByteArray r(GpsRecordSize, '\0');
        r[0] = 3;
        records.append(r);
    };
    // All records are built before paging, so the page split follows from the total byte length.
    emitRecords(plan, sink);

    ride.pages.append(gpsHeader(plan, start, ride));
    const int pageBytes = GpsRecordsPerPage * GpsRecordSize;
    // Each page after the header carries up to 64 records (2048 bytes) after its number, and a
    // page is last once it reaches the end. 130 records (4160 bytes) give full pages 1 and 2, then
    // a 0xFFFF page holding 2 records. Exactly 4096 bytes make the second page the last, so no
    // empty page follows. An empty ride still gets one 0xFFFF page holding only its number.
    for (int offset = 0;; offset += pageBytes) {
        const bool last = offset + pageBytes >= records.size();
        const quint16 number = last ? LastPage : quint16(ride.pages.size());
        ride.pages.append(pageData(number, 2) + records.mid(offset, pageBytes));
        if (last)
            break;
    }
    return ride;
}

namespace {

// Joule 1.0: a header page, an empty page, then 20-byte records packed twelve to a 256-byte
// block: 168 on page 2 from data offset 514, 192 on every later page from data offset 0.
constexpr int Joule10PageSize = 4098;
constexpr int Joule10RecordSize = 20;
constexpr int RecordsPerBlock = 12;
constexpr int BlockSize = 256;
constexpr int FirstRecordsOffset = 514;
constexpr int FirstRecordsCount = 168;
constexpr int LaterRecordsOffset = 2;
constexpr int LaterRecordsCount = 192;

QByteArray joule10Page(quint16 number, const QList<QByteArray> &records, int first, int count,
                       int dataOffset)
{
    QByteArray data = pageData(number, Joule10PageSize);
    // Record i sits in block i / 12 at slot i % 12, so each 256-byte block uses 240 bytes and
    // leaves 16 zero. The loop also stops at the end of records, leaving the rest of the page
    // zero.
    for (int i = 0; i < count && first + i < records.size(); ++i) {
        const int offset = dataOffset + (i / RecordsPerBlock) * BlockSize +
                           (i % RecordsPerBlock) * Joule10RecordSize;
        data.replace(offset, Joule10RecordSize, records[first + i]);
    }
    return data;
}

} // namespace

JouleRide writeJoule10Ride(const JouleMemoryPlan &plan, const QDateTime &start)
{
    JouleRide ride;
    ride.start = start;
    finishRide(ride, plan);

    QList<QByteArray> records;
    RecordSink sink;
    sink.sample = [&](int sample) {
        const JouleMemory::SampleValues v = JouleMemory::sampleValues(sample);
        QByteArray r(Joule10RecordSize, '\0');
        r[2] = char(v.cadence);
        r[3] = char(v.heartRate);
        put<quint16>(r, 4, v.speed);
        put<quint16>(r, 6, v.power);
        put<quint16>(r, 8, 0xFFFF);
        put<qint16>(r, 10, v.elevation);
        put<qint16>(r, 12, v.temperature);
        put<quint32>(r, 16, v.distanceMm);
        records.append(r);
    };
    sink.pause = [&](qint64 resumedAt) {
        const QDateTime at = start.addSecs(resumedAt);
        QByteArray r(Joule10RecordSize, '\0');
        r[0] = 1;
        // The resume time is stored as plain binary bytes, seconds first, not in BCD as the GPS
        // header is.
        r[1] = char(at.time().second());
        r[2] = char(at.time().minute());
        r[3] = char(at.time().hour());
        r[4] = char(at.date().day());
        r[5] = char(at.date().month());
        r[6] = char(at.date().year() - 2000);
        records.append(r);
    };
    sink.lapEnd = [&]() {
        QByteArray r(Joule10RecordSize, '\0');
        r[0] = 2;
        records.append(r);
    };
    emitRecords(plan, sink);

    QByteArray header = pageData(0, Joule10PageSize);
    const char stamp[] = {char(start.time().second()), char(start.time().minute()),
                          char(start.time().hour()),   char(start.date().day()),
                          char(start.date().month()),  char(start.date().year() - 2000)};
    header.replace(4, 6, stamp, 6);
    put<quint32>(header, 66, quint32(ride.duration));
    // The header's record count includes records of every kind, pauses and lap ends among them.
    put<quint16>(header, 82, quint16(records.size()));
    ride.pages.append(header);
    // Page 1 is sent empty, with only its number.
    ride.pages.append(pageData(1, Joule10PageSize));

    // Page 2 holds up to 168 records starting at offset 514. That is 14 blocks, ending exactly at
    // the page's 4098 bytes. A ride that fits there makes page 2 the last page.
    if (records.size() <= FirstRecordsCount) {
        ride.pages.append(joule10Page(LastPage, records, 0, FirstRecordsCount, FirstRecordsOffset));
        return ride;
    }
    ride.pages.append(joule10Page(2, records, 0, FirstRecordsCount, FirstRecordsOffset));
    // Each later page holds up to 192 records, 16 blocks from offset 2, again filling 4098 bytes.
    // With 400 records, page 2 holds records 0 to 167, page 3 holds 168 to 359, and the final
    // 0xFFFF page holds the last 40.
    for (int first = FirstRecordsCount; first < records.size(); first += LaterRecordsCount) {
        const bool last = first + LaterRecordsCount >= records.size();
        const quint16 number = last ? LastPage : quint16(ride.pages.size());
        ride.pages.append(
            joule10Page(number, records, first, LaterRecordsCount, LaterRecordsOffset));
    }
    return ride;
}

} // namespace Sim
