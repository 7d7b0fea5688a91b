// A QIODevice over one serial port whose reads wait for the wanted bytes.
#include "SerialPortDevice.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSerialPort>

Q_LOGGING_CATEGORY(lcSerialPort, "logbridge.serialports", QtInfoMsg)

namespace {
QSerialPort::DataBits dataBitsFromCode(qint32 code)
{
    switch (code) {
    case 0:
        return QSerialPort::Data5;
    case 1:
        return QSerialPort::Data6;
    case 2:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

QSerialPort::Parity parityFromCode(qint32 code)
{
    switch (code) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsFromCode(qint32 code)
{
    // Serial lines here know one or two stop bits only. Two stand in for one and a half: a
    // receiver that expects one and a half accepts them.
    return code == 1 || code == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QSerialPort::FlowControl flowFromCode(qint32 code)
{
    switch (code) {
    case 1:
        return QSerialPort::HardwareControl;
    case 2:
        return QSerialPort::SoftwareControl;
    default:
        return QSerialPort::NoFlowControl;
    }
}
} // namespace

SerialPortDevice::SerialPortDevice(const QString &path, const SerialSettings &settings,
                                   QObject *parent)
    : QIODevice(parent)
    , m_port(new QSerialPort(path, this))
    , m_settings(settings)
{
    connect(m_port, &QSerialPort::readyRead, this, &QIODevice::readyRead);
    // A closed port keeps the settings and applies them when it opens.
    m_port->setBaudRate(baudRateFromCode(settings.baudRate));
    m_port->setDataBits(dataBitsFromCode(settings.dataBits));
    m_port->setParity(parityFromCode(settings.parity));
    m_port->setStopBits(stopBitsFromCode(settings.stopBits));
    m_port->setFlowControl(flowFromCode(settings.flowControl));
}

SerialPortDevice::~SerialPortDevice()
{
    close();
}

bool SerialPortDevice::open(OpenMode mode)
{
    if (isOpen()) {
        setErrorString(tr("The port is already open"));
        return false;
    }
    if (m_port->portName().isEmpty()) {
        setErrorString(tr("No such serial port"));
        return false;
    }
    // QSerialPort refuses the unbuffered mode; this device is unbuffered on its own.
    const OpenMode portMode = mode & (QIODevice::ReadWrite);
    if (!m_port->open(portMode)) {
        setErrorString(m_port->errorString());
        // A port that cannot take the settings fails here too.
        qCDebug(lcSerialPort) << "Unable to open" << m_port->portName() << ":"
                              << m_port->errorString();
        return false;
    }
    m_port->clear();
    return QIODevice::open(portMode | QIODevice::Unbuffered);
}

void SerialPortDevice::close()
{
    QIODevice::close();
    m_port->close();
}

int SerialPortDevice::nativeHandle() const
{
    return m_port->isOpen() ? int(m_port->handle()) : -1;
}

bool SerialPortDevice::failed() const
{
    const QSerialPort::SerialPortError error = m_port->error();
    return !m_port->isOpen() ||
           (error != QSerialPort::NoError && error != QSerialPort::TimeoutError);
}

void SerialPortDevice::fail()
{
    setErrorString(m_port->errorString());
    qCDebug(lcSerialPort) << "Port" << m_port->portName() << "failed:" << m_port->errorString();
    // Closing stops the port's notifier, which would otherwise wake on the dead line forever.
    m_port->close();
}

qint64 SerialPortDevice::bytesAvailable() const
{
    if (m_port->isOpen() && !failed() && !m_port->waitForReadyRead(0) &&
        m_port->error() == QSerialPort::TimeoutError)
        m_port->clearError();
    return QIODevice::bytesAvailable() + (m_port->isOpen() ? m_port->bytesAvailable() : 0);
}

qint64 SerialPortDevice::readData(char *data, qint64 maxSize)
{
    if (!m_port->isOpen())
        return -1;
    QDeadlineTimer deadline(qMax(m_settings.timeoutMs, 0));
    qint64 count = 0;
    for (;;) {
        count += qMax<qint64>(m_port->read(data + count, maxSize - count), 0);
        if (count >= maxSize)
            return count;
        if (failed())
            break;
        if (m_port->waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 0))))
            continue;
        if (failed()) {
            count += qMax<qint64>(m_port->read(data + count, maxSize - count), 0);
            break;
        }
        m_port->clearError();
        if (deadline.hasExpired())
            return count;
    }
    fail();
    return count > 0 ? count : -1;
}

qint64 SerialPortDevice::writeData(const char *data, qint64 length)
{
    if (!m_port->isOpen())
        return -1;
    const qint64 accepted = m_port->write(data, length);
    if (accepted < 0 || failed()) {
        fail();
        return -1;
    }
    QDeadlineTimer deadline(qMax(m_settings.timeoutMs, 0));
    while (m_port->bytesToWrite() > 0) {
        if (m_port->waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 0))))
            continue;
        if (failed()) {
            fail();
            return -1;
        }
        m_port->clearError();
        if (deadline.hasExpired())
            break;
    }
    // What is still queued when the time-out passed did not go out.
    const qint64 unsent = qMin(m_port->bytesToWrite(), accepted);
    if (unsent > 0)
        m_port->clear(QSerialPort::Output);
    return accepted - unsent;
}
