// Reads a HubMeter download stream record by record and hands each record to its decoder.
#include "ParseRides.h"

#include "DataFormat6XParser.h"
#include "DataFormat7XParser.h"
#include "DataFormat80Parser.h"
#include "DataFormat81Parser.h"
#include "HubMeterLog.h"
#include "StreamHeader.h"

#include "CSdxWorkout.h"
#include "ProgressMonitor.h"
#include "SampleBudget.h"
#include "ioutil.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstring>

namespace hubmeter {

namespace {

// Records read from the input at once.
constexpr qint64 ChunkRecords = 4096;
// Records between two progress reports and cancellation checks: one block of the download.
constexpr qint64 ReportRecords = 256;

void fail(const QString &reason, QString &error)
{
    // Each decoding failure is both logged as a warning and returned to the caller through error.
    qCWarning(lcHubMeter).noquote() << reason;
    error = reason;
}

// Reads up to size bytes, as many reads as a device that delivers in pieces needs.
QByteArray readUpTo(QIODevice *input, qint64 size)
{
    QByteArray bytes;
    while (bytes.size() < size) {
        const QByteArray piece = input->read(size - bytes.size());
        // An empty read ends the loop. The result can then be shorter than size, and the caller
        // judges it.
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

// Feeds every whole record of input to the parser, until the input ends, the monitor is
// cancelled or the open sample budget is spent.
void parseRecords(QIODevice *input, Parser &parser, ProgressMonitor &monitor)
{
    const QString text = QCoreApplication::translate("HubMeter", "Unpacking Ride Data");
    const double startValue = monitor.value();
    // One chunk holds ChunkRecords whole records; a record cut short by a read stays at the front
    // until the next read completes it.
    QByteArray chunk(int(ChunkRecords * RecordSize), Qt::Uninitialized);
    qint64 pending = 0; // bytes of a record that the last read cut short
    qint64 records = 0;
    bool cancelled = monitor.isCancelled();

    while (!cancelled && !SampleBudget::isExhausted()) {
        // The new bytes go after the pending bytes of a cut record, so the records line up again.
        const qint64 got = input->read(chunk.data() + pending, chunk.size() - pending);
        if (got < 0) {
            qCWarning(lcHubMeter).noquote() << QStringLiteral("Read error after %1 records: %2")
                                                   .arg(records)
                                                   .arg(input->errorString());
            break;
        }
        if (got == 0)
            break;

        const qint64 available = pending + got;
        // Example: 2 pending bytes plus 15 read make 17, so 12 bytes (two records) are parsed and
        // 5 are carried over.
        const qint64 whole = available - available % RecordSize;
        Record record;
        for (qint64 offset = 0; offset < whole && !cancelled; offset += RecordSize) {
            std::memcpy(record.data(), chunk.constData() + offset, RecordSize);
            parser.parseRecord(record);
            if (++records % ReportRecords == 0) {
                // Reports at most once every 256 records (one download block). The value is the
                // byte offset reached, counted from the monitor's starting value.
                monitor.progressWithValue(text, startValue + double(records * RecordSize));
                cancelled = monitor.isCancelled();
            }
        }
        // When cancelled, the leftover bytes are dropped so that no warning is logged for them.
        pending = cancelled ? 0 : available - whole;
        // Moves the cut record to the start of the chunk for the next read; when pending is 0,
        // nothing is moved.
        std::memmove(chunk.data(), chunk.constData() + whole, size_t(pending));
    }

    // Bytes still pending here are a record cut short by the end of the input or by a read error.
    if (pending > 0)
        qCWarning(lcHubMeter).noquote()
            << QStringLiteral("Ignoring the last %1 bytes: not a whole record").arg(pending);
    // Adds the last report when the record count did not end on a report boundary, so the bar
    // reaches the final offset.
    if (records % ReportRecords != 0)
        monitor.progressWithValue(text, startValue + double(records * RecordSize));
}

} // namespace

std::unique_ptr<Parser> createParser(quint8 formatCode, Workouts &workouts, int gapSeconds)
{
    switch (formatCode) {
    // Codes 0x63 and 0x64 share one decoder; any code not listed has no decoder.
    case 0x63:
    case 0x64:
        return std::make_unique<DataFormat6XParser>(workouts, gapSeconds);
    case 0x70:
        return std::make_unique<DataFormat7XParser>(workouts, gapSeconds);
    case 0x80:
        return std::make_unique<DataFormat80Parser>(workouts, gapSeconds);
    case 0x81:
        return std::make_unique<DataFormat81Parser>(workouts, gapSeconds);
    default:
        return nullptr;
    }
}

bool tryParseRides(QIODevice *input, int gapSeconds, ProgressMonitor *monitor, Workouts &workouts,
                   QString &error)
{
    // Stands in for a null monitor, so the code below never has to check for null.
    ProgressMonitor silent;
    ProgressMonitor &progress = monitor ? *monitor : silent;
    progress.progressWithValue(QCoreApplication::translate("HubMeter", "Unpacking Ride Data"),
                               progress.value());

    const std::optional<StreamHeader> header =
        StreamHeader::fromBytes(readUpTo(input, StreamHeader::Size));
    if (!header) {
        fail(QCoreApplication::translate("HubMeter", "Invalid Header"), error);
        return false;
    }
    qCDebug(lcHubMeter, "Parsing: format=0x%x version=%d.%d", header->formatCode,
            header->majorVersion, header->minorVersion);

    // Rides are decoded into a local list and then appended, so workouts already in the caller's
    // list are kept.
    Workouts decoded;
    const std::unique_ptr<Parser> parser = createParser(header->formatCode, decoded, gapSeconds);
    if (!parser) {
        fail(QCoreApplication::translate("HubMeter", "Unsupported Data Format: 0x%1")
                 .arg(header->formatCode, 0, 16),
             error);
        return false;
    }

    parseRecords(input, *parser, progress);
    // Closes the last open ride, giving it its intervals, duration and distance. If no ride was
    // ever started, this does nothing.
    parser->finishWorkout();
    for (auto &workout : decoded)
        workouts.push_back(std::move(workout));
    return true;
}

Workouts parseRides(QIODevice *input, int gapSeconds, ProgressMonitor *monitor)
{
    Workouts workouts;
    QString error;
    if (!tryParseRides(input, gapSeconds, monitor, workouts, error))
        throw IOException(IOException::Kind::BadData, error);
    return workouts;
}

} // namespace hubmeter
