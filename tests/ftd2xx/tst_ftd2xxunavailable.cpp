// Tests FTD2XXIODevice when the D2XX library on the library path cannot be loaded.
#include "FTD2XXIODevice.h"
#include "LogCapture.h"

#include <QtTest>

class TestFtd2xxUnavailable : public QObject
{
    Q_OBJECT

private slots:
    void deviceCannotOpen();
};

// The D2XX library must fail to load in this environment. Opening device index 0 must then fail
// and log exactly three messages, in this order: the load failure, the version lookup failure, and
// the open failure that names the index.
void TestFtd2xxUnavailable::deviceCannotOpen()
{
    QVERIFY(!FTD2XXIODevice::isAvailable());

    // Started before the device is built, so the count of three includes whatever the device logs
    // from construction onward.
    LogCapture log;
    FTD2XXIODevice device(0, SerialSettings());
    QVERIFY(!device.open(QIODevice::ReadWrite));
    QVERIFY(!device.isOpen());
    QVERIFY(!device.errorString().isEmpty());
    const QStringList messages = log.messages();
    QCOMPARE(messages.size(), 3);
    // Only the prefix is fixed; if the check fails, the whole message is printed.
    QVERIFY2(messages.at(0).startsWith(QLatin1String("Unable to load D2XX library: ")),
             qPrintable(messages.at(0)));
    // Compared character for character with the logged text.
    QCOMPARE(messages.at(1), QStringLiteral("Unable to Determine D2XX LIbrary Version"));
    QCOMPARE(messages.at(2), QStringLiteral("Unable to open device: device=0"));
}

QTEST_GUILESS_MAIN(TestFtd2xxUnavailable)
#include "tst_ftd2xxunavailable.moc"
