// The link to a HubMeter head unit in its cradle, over any open QIODevice: the version line,
// the block-by-block ride download with checksums and resends, and erasing the ride memory.
#pragma once

#include "SerialSettings.h"

#include <QCoreApplication>
#include <QString>

class ProgressMonitor;
class QIODevice;

namespace hubmeter {

// Every IOException it throws says whether the unit did not answer, the port (or the output)
// failed, or the data was damaged.
class HubMeter
{
    Q_DECLARE_TR_FUNCTIONS(HubMeter)

public:
    // Bytes of one download block; a checksum byte follows each.
    static constexpr int BlockSize = 1536;
    // How long one read or write on the link may wait.
    static constexpr int LinkTimeoutMs = DefaultLinkTimeoutMs;
    // The 9600 8N1 line both cradles use, with the read and write time-out in milliseconds.
    static SerialSettings linkSettings(int timeoutMs = LinkTimeoutMs);

    // On a port other than the USB cradle, asks for the version line to learn whether the link
    // echoes every command byte (the RS232 cradle). Throws IOException when "V" cannot be sent.
    HubMeter(QIODevice *port, bool isUsbCradle);

    bool isRS232Device() const { return m_isRS232Device; }

    // The unit's version line, without the echoed "V". Empty when the unit did not answer.
    QString readVersion();
    // Downloads the ride memory into output: the 6-byte stream header, then every accepted
    // block without its checksum. Returns the bytes written. Throws IOException when the
    // download cannot start, or when the port or the output fails during it; five blocks in a
    // row that time out, five bad checksums of one block, a port that stops being readable or
    // a cancelled monitor end it early with what was accepted.
    qint64 downloadRides(QIODevice *output, ProgressMonitor &monitor);
    // Whether the last download stopped before the unit's end marker because the unit stopped
    // answering or kept sending damaged blocks (not because it was cancelled): rides after
    // those accepted may be missing.
    bool endedEarly() const { return m_endedEarly; }
    // Erases the ride memory; throws IOException when the unit does not confirm it.
    void eraseRides(ProgressMonitor &monitor);

private:
    // Sends a command byte and, on an echoing link, reads the echo back.
    bool sendCommand(char command);
    // Sends "V" and collects the reply up to its LF, echo included.
    QString readVersionLine();
    // Reads and drops whatever the unit still sends, so that a resent block starts at the
    // first byte read: a stray byte would otherwise shift every later block.
    void drainInput();
    // Drains the input, then asks for the block again.
    void askForResend();

    QIODevice *m_port;
    bool m_isRS232Device = false;
    bool m_endedEarly = false;
};

} // namespace hubmeter
