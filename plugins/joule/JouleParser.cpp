/*
 * Replays a stored download, in order, through one model's decoder. Each stored packet is checked
 * against the command its store entry records, and invalid ones are logged and skipped. An
 * identification reply must be accepted by the decoder, page replies go to the decoder, which adds
 * workouts, and any other command only moves the progress on. Progress runs over the store's
 * total, cancellation is checked after each packet, and createResponseHandler picks the decoder by
 * device id.
 */
#include "JouleParser.h"

#include "IDeviceProgress.h"
#include "Joule10Parser.h"
#include "JouleGpsDevice.h"
#include "JouleLog.h"
#include "JoulePacket.h"

#include "CPacket.h"
#include "ioutil.h"

#define LOG_LINE(message) qCDebug(lcJoule).noquote() << deviceLogLine(Source, __LINE__, message)

namespace Joule {

namespace {
const char Source[] = "joule\\JouleParser";
// What each stored packet adds to the progress besides its bytes: its size field.
constexpr int PacketSizeField = 4;
} // namespace

JouleParser::JouleParser(const Framework::PacketList *store, Framework::IDeviceProgress *progress,
                         IJouleResponseHandler *handler)
    : m_store(store)
    , m_progress(progress)
    , m_handler(handler)
{
}

Workouts JouleParser::parse()
{
    m_progress->setRange(0, double(m_store->total()));
    m_progress->report(tr("Unpacking Ride Data"), 0);
    Workouts workouts;
    qint64 done = 0;
    for (const CPacket &stored : m_store->packets()) {
        const QByteArray &packet = stored.bytes();
        // The cast keeps the low 16 bits of the stored type as the expected command.
        if (!JoulePacket::isValid(packet, quint16(stored.type()))) {
            LOG_LINE(QStringLiteral("Invalid JouleCommand found while parsing the raw packets."));
        } else if (stored.type() == Command::Identify) {
            if (!m_handler->acceptsDevice(packet)) {
                throw IOException(IOException::Kind::BadData,
                                  QStringLiteral("The packets come from another model"));
            }
        } else if (stored.type() == Command::Page) {
            m_handler->parsePage(workouts, packet);
        }
        // Cancelling discards every workout decoded so far rather than returning a partial list.
        if (m_progress->isCancelled()) {
            workouts.clear();
            return workouts;
        }
        // Each packet adds its length plus the four-byte size field to the progress.
        done += stored.length() + PacketSizeField;
        m_progress->report(QString(), double(done));
    }
    m_progress->setRange(0, 100);
    m_progress->report(tr("Parsing Complete"), 100);
    return workouts;
}

std::unique_ptr<IJouleResponseHandler> createResponseHandler(int deviceId,
                                                             bool useDeviceSummaryData)
{
    if (deviceId == JouleGpsDevice::DeviceId)
        return std::make_unique<JouleGpsDevice>(useDeviceSummaryData);
    return std::make_unique<Joule10Parser>();
}

} // namespace Joule
