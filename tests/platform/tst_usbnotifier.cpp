// The USB change notifier: which udev actions count, bursts end in one signal, no udev is quiet.
#include "USBDeviceChangeNotifier.h"

#include <QtTest>

class TestUsbNotifier : public QObject
{
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
    void aBurstEndsInOneSignal();
    void staysQuietOnItsOwn();
};

void TestUsbNotifier::actions_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("emitted");
    QTest::newRow("add") << QByteArray("add") << 1;
    QTest::newRow("remove") << QByteArray("remove") << 1;
    QTest::newRow("change") << QByteArray("change") << 0;
    QTest::newRow("bind") << QByteArray("bind") << 0;
    QTest::newRow("unbind") << QByteArray("unbind") << 0;
    QTest::newRow("no action") << QByteArray() << 0;
}

void TestUsbNotifier::actions()
{
    QFETCH(QByteArray, action);
    QFETCH(int, emitted);
    USBDeviceChangeNotifier notifier;
    QSignalSpy changes(&notifier, &USBDeviceChangeNotifier::onUSBDeviceChange);
    notifier.handleAction(action);
    if (emitted > 0)
        QVERIFY(changes.wait(2000));
    else
        QTest::qWait(400);
    QCOMPARE(changes.size(), emitted);
}

void TestUsbNotifier::aBurstEndsInOneSignal()
{
    // A serial adapter arrives as its device and its interfaces; a dock may add several.
    USBDeviceChangeNotifier notifier;
    QSignalSpy changes(&notifier, &USBDeviceChangeNotifier::onUSBDeviceChange);
    for (const char *action : {"add", "add", "bind", "add", "bind", "remove"})
        notifier.handleAction(QByteArray(action));
    QVERIFY(changes.wait(2000));
    QTest::qWait(500);
    QCOMPARE(changes.size(), 1);

    notifier.handleAction(QByteArray("remove"));
    QVERIFY(changes.wait(2000));
    QCOMPARE(changes.size(), 2);
}

void TestUsbNotifier::staysQuietOnItsOwn()
{
    // Whether or not udev is reachable here, nothing changes on the bus during the test.
    USBDeviceChangeNotifier notifier;
    QSignalSpy changes(&notifier, &USBDeviceChangeNotifier::onUSBDeviceChange);
    QTest::qWait(500);
    QCOMPARE(changes.size(), 0);
}

QTEST_MAIN(TestUsbNotifier)
#include "tst_usbnotifier.moc"
