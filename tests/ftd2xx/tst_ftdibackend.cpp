// The rules that decide which driver serves an FTDI adapter: the D2XX library when it loads, the
// kernel's serial driver otherwise or when the settings ask for it, on which serial port.
#include "FtdiBackend.h"

#include <QtTest>

// Registering both types lets them serve as QTest data columns and be fetched in choice().
Q_DECLARE_METATYPE(FtdiBackend)
Q_DECLARE_METATYPE(SerialPortListing)

namespace {
// The two FTDI listings have paths out of name order: FirstFtdi is /dev/ttyUSB1 and SecondFtdi is
// /dev/ttyUSB0. The rows below therefore show that listing order, not path, numbers the adapters.
// Console and Modem carry other vendor ids, so they are never counted.
const SerialPortListing Console{QStringLiteral("/dev/ttyS4"), 0, 0, QString()};
const SerialPortListing Modem{QStringLiteral("/dev/ttyACM0"), 0x1199, 0x9071, QStringLiteral("M1")};
const SerialPortListing FirstFtdi{QStringLiteral("/dev/ttyUSB1"), FtdiVendorId, 0x6001,
                                  QStringLiteral("FT1")};
const SerialPortListing SecondFtdi{QStringLiteral("/dev/ttyUSB0"), FtdiVendorId, 0x6015,
                                   QStringLiteral("FT2")};
} // namespace

class TestFtdiBackend : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

// Each row gives: whether D2XX loads, the backend and port settings, the listed ports, the adapter
// index, and the expected backend and port. The expected port is empty whenever the backend is not
// KernelSerial.
void TestFtdiBackend::choice_data()
{
    QTest::addColumn<bool>("d2xx");
    QTest::addColumn<QString>("backendSetting");
    QTest::addColumn<QString>("portSetting");
    QTest::addColumn<QList<SerialPortListing>>("ports");
    QTest::addColumn<int>("index");
    QTest::addColumn<FtdiBackend>("backend");
    QTest::addColumn<QString>("port");

    using B = FtdiBackend;
    const QList<SerialPortListing> none;
    const QList<SerialPortListing> one{Console, FirstFtdi, Modem};
    const QList<SerialPortListing> two{Console, FirstFtdi, Modem, SecondFtdi};
    const QString pty = QStringLiteral("/dev/pts/7");

    // With D2XX loadable and no backend setting, D2xx wins whatever is listed, and a port setting
    // alone does not change that.
    QTest::newRow("D2XX present, no FTDI port") << true << ""
                                                << "" << none << 0 << B::D2xx << "";
    QTest::newRow("D2XX present beats the serial port") << true << ""
                                                        << "" << one << 0 << B::D2xx << "";
    QTest::newRow("D2XX present, port setting alone changes nothing")
        << true << "" << pty << one << 0 << B::D2xx << "";
    // Without D2XX, the FTDI vendor id picks the adapter's port out of the listing. With none
    // listed, the result is None.
    QTest::newRow("no D2XX, one FTDI port among others")
        << false << ""
        << "" << one << 0 << B::KernelSerial << "/dev/ttyUSB1";
    QTest::newRow("no D2XX, no FTDI port")
        << false << ""
        << "" << QList<SerialPortListing>{Console, Modem} << 0 << B::None << "";
    QTest::newRow("no D2XX, nothing listed") << false << ""
                                             << "" << none << 0 << B::None << "";
    // The index counts FTDI listings only. In the list two, index 0 is /dev/ttyUSB1 (second entry
    // overall), index 1 is /dev/ttyUSB0 (fourth entry), and index 2 matches nothing, which gives
    // None.
    QTest::newRow("two FTDI ports: adapter 0 is the first listed")
        << false << ""
        << "" << two << 0 << B::KernelSerial << "/dev/ttyUSB1";
    QTest::newRow("two FTDI ports: adapter 1 is the second")
        << false << ""
        << "" << two << 1 << B::KernelSerial << "/dev/ttyUSB0";
    QTest::newRow("two FTDI ports: no third") << false << ""
                                              << "" << two << 2 << B::None << "";
    // A port setting takes precedence over the listing, even over a port that is not listed at
    // all.
    QTest::newRow("two FTDI ports: the setting names the second")
        << false << ""
        << "/dev/ttyUSB0" << two << 0 << B::KernelSerial << "/dev/ttyUSB0";
    QTest::newRow("no D2XX, setting names a port nobody lists")
        << false << "" << pty << none << 0 << B::KernelSerial << pty;
    // The setting "serial" forces the kernel driver even when D2XX loads. It matches regardless of
    // case and surrounding spaces, and when no port can be found it gives None rather than D2xx.
    QTest::newRow("serial forced over D2XX") << true << "serial"
                                             << "" << one << 0 << B::KernelSerial << "/dev/ttyUSB1";
    QTest::newRow("serial forced, spelt loosely, with a port")
        << true << " Serial " << pty << none << 0 << B::KernelSerial << pty;
    QTest::newRow("serial forced, no FTDI port") << true << "serial"
                                                 << "" << none << 0 << B::None << "";
    QTest::newRow("D2XX forced and present") << true << "d2xx" << pty << one << 0 << B::D2xx << "";
    // Forcing "d2xx" when the library cannot load gives None; the kernel driver is not used as a
    // fallback.
    QTest::newRow("D2XX forced but missing: no fallback") << false << "d2xx"
                                                          << "" << one << 0 << B::None << "";
    // An unrecognised setting is treated like an empty one.
    QTest::newRow("unknown setting chooses on its own")
        << false << "usb"
        << "" << one << 0 << B::KernelSerial << "/dev/ttyUSB1";
}

// Builds the inputs from the row and asks for the adapter at the row's index. Every row, including
// those that give None, must come with a non-empty reason.
void TestFtdiBackend::choice()
{
    QFETCH(bool, d2xx);
    QFETCH(QString, backendSetting);
    QFETCH(QString, portSetting);
    QFETCH(QList<SerialPortListing>, ports);
    QFETCH(int, index);
    QFETCH(FtdiBackend, backend);
    QFETCH(QString, port);

    FtdiBackendInputs inputs;
    inputs.d2xxLoadable = d2xx;
    inputs.backendSetting = backendSetting;
    inputs.portSetting = portSetting;
    inputs.ports = ports;
    const FtdiBackendChoice choice = chooseFtdiBackend(inputs, index);
    QCOMPARE(choice.backend, backend);
    QCOMPARE(choice.port, port);
    QVERIFY(!choice.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestFtdiBackend)
#include "tst_ftdibackend.moc"
