// Tests FTD2XXIODevice over a D2XX library that loads but lacks entry points: the device
// reports what is missing, cannot open, and calls nothing but the version query.
#include "FTD2XXIODevice.h"
#include "LogCapture.h"

#include <QLibrary>
#include <QtTest>

class TestFtd2xxIncomplete : public QObject
{
    Q_OBJECT

private slots:
    void nothingUnresolvedIsCalled();
};

void TestFtd2xxIncomplete::nothingUnresolvedIsCalled()
{
    QLibrary driver(QStringLiteral("ftd2xx"));
    QVERIFY2(driver.load(), qPrintable(driver.errorString()));
    const auto calls = reinterpret_cast<int (*)()>(driver.resolve("IncompleteD2xx_Calls"));
    QVERIFY2(calls, "the loaded ftd2xx library is not the incomplete one");

    // It loads, so plug-ins would offer the adapter; only opening tells.
    QVERIFY(FTD2XXIODevice::isAvailable());

    LogCapture log;
    FTD2XXIODevice device(0, SerialSettings());
    const QStringList missing{QStringLiteral("FT_ResetDevice"),
                              QStringLiteral("FT_SetBaudRate"),
                              QStringLiteral("FT_SetDataCharacteristics"),
                              QStringLiteral("FT_SetFlowControl"),
                              QStringLiteral("FT_SetTimeouts"),
                              QStringLiteral("FT_SetLatencyTimer"),
                              QStringLiteral("FT_Purge"),
                              QStringLiteral("FT_GetDriverVersion"),
                              QStringLiteral("FT_Close")};
    QStringList expected;
    for (const QString &name : missing)
        expected.append(QStringLiteral("Unable to resolve %1").arg(name));
    expected.append(QStringLiteral("D2XX Library Version: 1"));
    QCOMPARE(log.messages(), expected);

    log.clear();
    QVERIFY(!device.open(QIODevice::ReadWrite));
    QCOMPARE(log.messages(), QStringList{QStringLiteral("Unable to open device: device=0")});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device not open")));
    QCOMPARE(device.write("x", 1), qint64(-1));
    QCOMPARE(calls(), 0);
}

QTEST_GUILESS_MAIN(TestFtd2xxIncomplete)
#include "tst_ftd2xxincomplete.moc"
