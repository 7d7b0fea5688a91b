// The request/reply engine of the PowerControl VI/7 link.
#include "CSRMPC6.h"

#include "CranksixLog.h"

#include "ioutil.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

// Each debug line carries the Source tag and the source line it was written at, so a log of a
// failed exchange points back to the check that rejected it; the lines only show when the
// category's debug output is enabled.
#define LOG_LINE(message) qCDebug(lcCranksix).noquote() << deviceLogLine(Source, __LINE__, message)

namespace cranksix {

namespace {
const char Source[] = "SRMPC6";
// The number replies (firmware revision and training-file count) hold their 16-bit big-endian
// value at the start of the payload.
constexpr int NumberOffset = CSRM6Frame::PayloadOffset;
// The erase status is the first payload byte; any value other than EraseComplete makes EraseMemory
// read another status frame.
constexpr int EraseStatusOffset = CSRM6Frame::PayloadOffset;
constexpr quint8 EraseComplete = 2;
// The packet type given to every reply by packets().
constexpr int PacketType = 0;
} // namespace

CSRMPC6::CSRMPC6(ISRMReporter *device, ISRMTransport *transport)
    : m_device(device)
    , m_transport(transport)
{
}

// A write that returns fewer bytes than the frame, or -1, counts as a failure and marks the link
// broken, which failureReason turns into "the link broke".
SrmResult CSRMPC6::SendCommand(const CSRM6Frame &frame)
{
    // Only a missing transport is reported here; other failures are left for the caller.
    if (!m_transport) {
        reportError(tr("Error: Missing transport."));
        return SrmResult::Failed;
    }
    const qint64 written = m_transport->write(frame.bytes().constData(), frame.size());
    if (written == frame.size())
        return SrmResult::Success;
    m_link = Link::Broken;
    return SrmResult::Failed;
}

// Fails silently, with no report; Link records why, for failureReason.
SrmResult CSRMPC6::ReceiveResponse(char *buffer, int size, int *count)
{
    if (!m_transport)
        return SrmResult::Failed;
    const qint64 read = m_transport->read(buffer, size);
    *count = int(qBound<qint64>(0, read, size));
    m_link = read < 0 ? Link::Broken : read == 0 ? Link::Silent : Link::Answered;
    // A reply needs at least three bytes starting with both sync bytes; bytes that arrived without
    // them turn Answered into Unsynced, so failureReason calls them damaged rather than missing.
    if (*count <= 2 || quint8(buffer[0]) != CSRM6Frame::SyncByte1 ||
        quint8(buffer[1]) != CSRM6Frame::SyncByte2) {
        if (m_link == Link::Answered)
            m_link = Link::Unsynced;
        return SrmResult::Failed;
    }
    // Kept before its checksum and command code are checked, so replies that exchange later
    // rejects still reach receivedBytes and packets().
    m_replies.append(QByteArray(buffer, *count));
    return SrmResult::Success;
}

SrmResult CSRMPC6::Transact(const CSRM6Frame &request, char *buffer, int size, int *count)
{
    return reportFinal(exchange(request, buffer, size, count));
}

void CSRMPC6::reportError(const QString &text)
{
    m_reportedError = true;
    m_device->report(text, -1);
}

SrmResult CSRMPC6::reportFinal(SrmResult result)
{
    // Only these two results are reported here; Failed and ShortResponse pass through unreported
    // and are left to the caller.
    if (result == SrmResult::InvalidChecksum)
        reportError(tr("Error: Invalid checksum."));
    else if (result == SrmResult::WrongResponse)
        reportError(tr("Error: Wrong response to command."));
    return result;
}

QString CSRMPC6::failureReason(SrmResult result) const
{
    // Any result other than Failed means bytes came back, so it is called damaged whatever the
    // link state.
    if (result != SrmResult::Failed || m_link == Link::Unsynced)
        return tr("the answer was damaged");
    if (m_link == Link::Broken)
        return tr("the link broke");
    return tr("the unit did not answer");
}

SrmResult CSRMPC6::exchange(const CSRM6Frame &request, char *buffer, int size, int *count)
{
    if (!buffer || !count || size <= 0)
        return SrmResult::Failed;
    // Zeroed first, so bytes past a short reply read as 0 when a record is parsed from the buffer.
    std::memset(buffer, 0, size_t(size));
    SrmResult result = SendCommand(request);
    if (result != SrmResult::Success)
        return result;
    result = ReceiveResponse(buffer, size, count);
    if (result != SrmResult::Success)
        return result;
    const int received = qMin(size, *count);
    if (received < 1)
        return SrmResult::Failed;
    const CSRM6Frame reply(QByteArray(buffer, received));
    if (!reply.checksumValid()) {
        LOG_LINE(QStringLiteral("Invalid checksum."));
        return SrmResult::InvalidChecksum;
    }
    // A valid reply must echo the request's command code.
    if (reply.code() == request.code())
        return SrmResult::Success;
    LOG_LINE(QStringLiteral("Wrong response to command."));
    return SrmResult::WrongResponse;
}

SrmResult CSRMPC6::getNumber(SrmCommand command, quint16 *number, bool retryFollows)
{
    char buffer[NumberReplyBuffer];
    int count = 0;
    const CSRM6Frame request = CSRM6Frame::request(command);
    // With retryFollows a damaged reply stays silent, because another attempt follows; otherwise
    // Transact reports it.
    const SrmResult result = retryFollows ? exchange(request, buffer, sizeof buffer, &count)
                                          : Transact(request, buffer, sizeof buffer, &count);
    if (result != SrmResult::Success)
        return result;
    // For example, an 8-byte reply gives ShortResponse, which reportFinal never sees, so it is not
    // reported here.
    if (count < NumberReplyMinimum)
        return SrmResult::ShortResponse;
    *number = qFromBigEndian<quint16>(buffer + NumberOffset);
    return SrmResult::Success;
}

SrmResult CSRMPC6::GetFirmwareVersion(quint16 *revision)
{
    return firmwareVersion(revision, false);
}

SrmResult CSRMPC6::firmwareVersion(quint16 *revision, bool retryFollows)
{
    const SrmResult result = getNumber(Commands::FirmwareVersion, revision, retryFollows);
    // Each successful read reports the revision, so a retry that recovers still tells the user the
    // unit answered.
    if (result == SrmResult::Success)
        m_device->report(tr("Connected to device: rev.%1").arg(*revision), -1);
    return result;
}

SrmResult CSRMPC6::GetTrainingFileCount(qint16 *count)
{
    quint16 number = 0;
    const SrmResult result = getNumber(Commands::TrainingFileCount, &number);
    if (result == SrmResult::Success)
        *count = qint16(number);
    return result;
}

SrmResult CSRMPC6::transactWithRetry(SrmCommand request, SrmCommand retry, char *buffer, int size,
                                     int minimum)
{
    int count = 0;
    // The first request is silent; any failure of it sends the retry command through Transact,
    // which reports a damaged reply. A short but valid first reply is not retried.
    SrmResult result = exchange(CSRM6Frame::request(request), buffer, size, &count);
    if (result != SrmResult::Success) {
        result = Transact(CSRM6Frame::request(retry), buffer, size, &count);
        if (result != SrmResult::Success)
            return result;
    }
    return count < minimum ? SrmResult::ShortResponse : SrmResult::Success;
}

SrmResult CSRMPC6::GetTrainingFileHeader(TrainingFileHeader *header)
{
    char buffer[HeaderReplyBuffer];
    const SrmResult result =
        transactWithRetry(Commands::TrainingFileHeader, Commands::TrainingFileHeaderRetry, buffer,
                          sizeof buffer, HeaderReplyMinimum);
    if (result == SrmResult::Success)
        *header = TrainingFileHeader::read(buffer + CSRM6Frame::PayloadOffset);
    return result;
}

SrmResult CSRMPC6::GetDataBlock(DataBlock *block)
{
    char buffer[BlockReplyBuffer];
    const SrmResult result = transactWithRetry(Commands::DataBlock, Commands::DataBlockRetry,
                                               buffer, sizeof buffer, BlockReplyMinimum);
    if (result == SrmResult::Success)
        *block = DataBlock::read(buffer + CSRM6Frame::PayloadOffset);
    return result;
}

SrmResult CSRMPC6::EraseMemory()
{
    // Sent once; after that every loop pass only reads, so the wait can reach ErasePolls read
    // time-outs.
    const SrmResult sent = SendCommand(CSRM6Frame::request(Commands::EraseMemory));
    if (sent != SrmResult::Success)
        return sent;
    for (int poll = 0; poll < ErasePolls; ++poll) {
        char buffer[EraseStatusSize] = {};
        int count = 0;
        if (ReceiveResponse(buffer, sizeof buffer, &count) != SrmResult::Success)
            return SrmResult::Failed;
        // The status frame is built from the bytes actually read, so the checksum is tested before
        // the length is.
        const CSRM6Frame status(QByteArray(buffer, count));
        if (!status.checksumValid())
            return SrmResult::InvalidChecksum;
        if (!(status.code() == Commands::EraseMemory))
            return SrmResult::WrongResponse;
        if (count < EraseStatusSize)
            return SrmResult::ShortResponse;
        if (quint8(buffer[EraseStatusOffset]) == EraseComplete)
            return SrmResult::Success;
    }
    // The unit kept saying it was busy: its memory may still hold every file.
    return SrmResult::EraseUnconfirmed;
}

bool CSRMPC6::cancelled()
{
    return m_device->isCancelled();
}

SrmResult CSRMPC6::DownloadTrainingFiles()
{
    m_device->report(tr("Checking firmware version..."), 0);
    if (cancelled())
        return SrmResult::Failed;
    LOG_LINE(QStringLiteral("Checking firmware version."));
    quint16 revision = 0;
    // The first read is silent and the second one reports, so a unit that answers on the second
    // try leaves no error behind.
    if (firmwareVersion(&revision, true) != SrmResult::Success) {
        const SrmResult second = GetFirmwareVersion(&revision);
        if (second != SrmResult::Success) {
            reportError(
                tr("Error: No response from device.  Please check that the device is connected "
                   "to the computer.  In some cases, you may need to wake the device by pressing "
                   "the [mode] button on the console."));
            // The result of the second attempt is returned, so failureReason describes the last
            // exchange.
            return second;
        }
    }

    LOG_LINE(QStringLiteral("Asking for training files."));
    m_device->report(tr("Retrieving number of training files..."), 0);
    if (cancelled())
        return SrmResult::Failed;
    qint16 files = 0;
    // A negative count skips the loop below and still ends with Success and 100 %.
    const SrmResult counted = GetTrainingFileCount(&files);
    if (counted != SrmResult::Success) {
        reportError(tr("Error: Failed to retrieve number of training files."));
        return counted;
    }
    if (cancelled())
        return SrmResult::Failed;
    m_device->report(files >= 1 ? tr("Downloading training files...")
                                : tr("There are no rides to download."),
                     0);
    if (cancelled())
        return SrmResult::Failed;

    for (int file = 0; file < files; ++file) {
        TrainingFileHeader header;
        const SrmResult got = GetTrainingFileHeader(&header);
        if (got != SrmResult::Success)
            return got;
        if (header.recordCount == 0)
            continue;
        // Rounds up to whole blocks: 33 records give (33 + 15) / 16 = 3 blocks, the last of which
        // holds one used record.
        const int blocks =
            (header.recordCount + DataBlock::RecordCount - 1) / DataBlock::RecordCount;
        int lastProgress = 0;
        for (int block = 1; block <= blocks; ++block) {
            DataBlock data;
            const SrmResult fetched = GetDataBlock(&data);
            if (fetched != SrmResult::Success)
                return fetched;
            const int progress =
                int(std::floor(100.0 * file / files + double(block) / blocks + 0.5));
            // Reports only when the whole-number percentage changes, so the host is not flooded
            // with identical updates.
            if (progress != lastProgress) {
                lastProgress = progress;
                m_device->report(QString(), progress);
            }
            // Asked after every block, not only when the bar moves: a file of thousands of
            // blocks would otherwise keep the window frozen and the cancel unheard for minutes.
            if (cancelled())
                return SrmResult::Failed;
        }
    }
    // Reached only when every file was read and no cancel was seen.
    m_device->report(QString(), 100);
    return SrmResult::Success;
}

QByteArray CSRMPC6::receivedBytes() const
{
    QByteArray bytes;
    // Joining the replies loses where one ends and the next begins; packets() keeps those borders.
    for (const QByteArray &reply : m_replies)
        bytes += reply;
    return bytes;
}

std::vector<CPacket> CSRMPC6::packets() const
{
    std::vector<CPacket> packets;
    packets.reserve(size_t(m_replies.size()));
    for (const QByteArray &reply : m_replies) {
        QByteArray bytes(4, '\0');
        // The length prefix is little-endian: a 264-byte reply starts its packet with 08 01 00 00.
        qToLittleEndian(quint32(reply.size()), bytes.data());
        packets.emplace_back(PacketType, bytes + reply);
    }
    return packets;
}

} // namespace cranksix
