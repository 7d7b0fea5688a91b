// The link to a Joule unit over any open QIODevice: escaped packets out and in, each checked and
// kept in the packet store, and the sequences that identify the unit, list its rides, fetch
// them page by page and clear them. Failures throw IOException after their log line.
#pragma once

#include "IJouleDevice.h"

#include "SerialSettings.h"

#include <QByteArray>
#include <QCoreApplication>

class QIODevice;

namespace Framework {
class IDeviceProgress;
class IPacketStore;
} // namespace Framework

namespace Joule {

class IJouleResponseHandler;

class JouleDevice : public IJouleDevice
{
    Q_DECLARE_TR_FUNCTIONS(JouleDevice)

public:
    // How long one read or write on the link may wait.
    static constexpr int LinkTimeoutMs = 2000;
    // 57600 baud, 8 data bits, no parity, one stop bit, no flow control.
    static SerialSettings linkSettings(int timeoutMs = LinkTimeoutMs);

    JouleDevice(Framework::IPacketStore *store, QIODevice *port,
                Framework::IDeviceProgress *progress, IJouleResponseHandler *handler,
                bool logSentBytes = false);

    void downloadRideSummaries(RideSummaries &list) override;
    void downloadWorkouts(const RideSummaries &selected) override;
    void clearRides(const RideSummaries &selected) override;

    // Escapes and writes the request, keeping it as a sent packet.
    void sendPacket(const QByteArray &request);
    // Reads, unescapes and checks one reply, keeping it; returns it.
    QByteArray readResponse(quint16 command);

private:
    void downloadRide(const RideSummary &summary);

    Framework::IPacketStore *m_store;
    QIODevice *m_port;
    Framework::IDeviceProgress *m_progress;
    IJouleResponseHandler *m_handler;
    bool m_logSentBytes;
};

} // namespace Joule
