// The PowerControl VI/7 link against the simulated head unit: the engine on a manual clock for
// every result code, retry, cancel and erase poll, and whole downloads through the simulated
// D2XX library and the real FTDI transport.
#include "LogCapture.h"
#include "ManualClockTransport.h"

#include "CSRMPC6.h"
#include "FTD2XXTransport.h"
#include "SrmTrainingParser.h"

#include "CSdxDocument.h"
#include "CSdxWorkout.h"

#include <QtTest>

using namespace cranksix;
using namespace cranksix::test;

namespace {

// The error texts are compared whole against the reports, so their wording must match the engine's
// exactly.
const QString NoResponse = QStringLiteral(
    "Error: No response from device.  Please check that the device is connected to the "
    "computer.  In some cases, you may need to wake the device by pressing the [mode] button on "
    "the console.");
const QString InvalidChecksum = QStringLiteral("Error: Invalid checksum.");
const QString WrongResponse = QStringLiteral("Error: Wrong response to command.");
const QString NoCount = QStringLiteral("Error: Failed to retrieve number of training files.");

// Records every report in order, text and progress in parallel lists, and answers cancel checks
// from a call counter.
class Reports : public ISRMReporter
{
public:
    void report(const QString &text, int progress) override
    {
        texts.append(text);
        progresses.append(progress);
    }
    // Calls are counted from 1, so only the call numbered cancelAtCall cancels; the default -1 is
    // never reached.
    bool isCancelled() override { return ++calls == cancelAtCall; }

    // Keeps the order of the reports; the match on Error: is case-sensitive and may sit anywhere
    // in the text.
    QStringList errors() const { return texts.filter(QStringLiteral("Error:")); }
    // The progress values reported with an empty text.
    QList<int> bar() const
    {
        // Reports with text, such as the connection message, are skipped, leaving the bar's values
        // in order.
        QList<int> values;
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].isEmpty())
                values.append(progresses[i]);
        }
        return values;
    }

    QStringList texts;
    QList<int> progresses;
    int calls = 0;
    int cancelAtCall = -1;
};

// The command and sub-command of every stored reply, as "4/2 4/4 ...".
QString replyCodes(const std::vector<CPacket> &packets)
{
    QStringList codes;
    for (const CPacket &packet : packets) {
        const QByteArray &bytes = packet.bytes();
        // Offsets 8 and 9 lie past four bytes ahead of the frame and the frame's sync and length
        // bytes, the layout the fixtures' packet() builds; a packet of 9 bytes or fewer shows ?.
        codes.append(bytes.size() > 9
                         ? QStringLiteral("%1/%2").arg(quint8(bytes[8])).arg(quint8(bytes[9]))
                         : QStringLiteral("?"));
    }
    return codes.join(QLatin1Char(' '));
}

} // namespace

class TestSrm6Link : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { testsupport::clearSimulatedUnit(); }

    void downloadsEveryTrainingFile();
    void resultCodes_data();
    void resultCodes();
    void recoveredRetryIsOnlyLogged_data();
    void recoveredRetryIsOnlyLogged();
    void cancelIsHeardAfterEveryBlock();
    void erase_data();
    void erase();
    void downloadThroughTheAdapter();
    void missingTransportFails();
};

void TestSrm6Link::downloadsEveryTrainingFile()
{
    // Two files of 40 records: a header and three blocks (16, 16, 8) each, after the version and
    // count exchanges.
    ManualClockTransport transport;
    QString error;
    QVERIFY2(transport.start(QStringLiteral("files=2;records=40;firmware=312"), QString(), &error),
             qPrintable(error));
    Reports reports;
    CSRMPC6 engine(&reports, &transport);
    QCOMPARE(engine.DownloadTrainingFiles(), SrmResult::Success);

    QCOMPARE(reports.errors(), QStringList());
    QVERIFY(reports.texts.contains(QStringLiteral("Connected to device: rev.312")));
    QVERIFY(reports.texts.contains(QStringLiteral("Downloading training files...")));
    // Three blocks a file: the bar moves only when the rounded percentage changes.
    QCOMPARE(reports.bar(), (QList<int>{1, 50, 51, 100}));
    QCOMPARE(replyCodes(engine.packets()),
             QStringLiteral("1/1 4/1 4/2 4/4 4/4 4/4 4/2 4/4 4/4 4/4"));
    // The 9-byte replies of version and count wait out the read time-out of their buffer.
    QVERIFY(transport.elapsedMs() >= 2 * ManualClockTransport::ReadTimeoutMs);

    CSdxDocument document;
    QCOMPARE(SrmTrainingParser(false, 3600).parse(engine.packets(), document), 2);
    QCOMPARE(document.WorkoutAt(0)->SamplesCount(), 40);
    QCOMPARE(document.WorkoutAt(1)->SamplesCount(), 40);
}

void TestSrm6Link::resultCodes_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("replies");

    // The numbers in the fault options count the unit's replies from 0 in the order of the replies
    // column, a retry taking the next number. With 20 records, 0 is the version, 1 the count, 2
    // the header, and 3 and 4 the two blocks, while bad-checksum=3-4 hits a block and its retry.
    const QString one = QStringLiteral("files=1;records=20;");
    QTest::newRow("unit that never answers")
        << one << QStringLiteral("silent") << 0 << QStringList{NoResponse} << QString();
    // The lost version reply is asked for again and leaves no packet, so 1/1 appears once.
    QTest::newRow("version asked twice") << one + QStringLiteral("lost=0") << QString() << 1
                                         << QStringList() << QStringLiteral("1/1 4/1 4/2 4/4 4/4");
    // A failed version exchange is tried twice; both bad replies are stored, and the checksum
    // error comes before the no-response error.
    QTest::newRow("version with a bad checksum twice")
        << one + QStringLiteral("bad-checksum=0-1") << QString() << 2
        << QStringList{InvalidChecksum, NoResponse} << QStringLiteral("1/1 1/1");
    // 1/129 is what the unit's reply carries, stored even though it is not the echo of 1/1.
    QTest::newRow("version answered with another command twice")
        << one + QStringLiteral("wrong-echo=0-1") << QString() << 3
        << QStringList{WrongResponse, NoResponse} << QStringLiteral("1/129 1/129");
    // The short count reply is stored yet gives result 4 with the count error, and nothing after
    // it is asked for.
    QTest::newRow("short count") << one + QStringLiteral("short=1") << QString() << 4
                                 << QStringList{NoCount} << QStringLiteral("1/1 4/1");
    QTest::newRow("header retried after a bad checksum")
        << one + QStringLiteral("bad-checksum=2") << QString() << 1 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/3 4/4 4/4");
    // A whole frame that is too short is not asked for again.
    QTest::newRow("short header") << one + QStringLiteral("short=2") << QString() << 4
                                  << QStringList() << QStringLiteral("1/1 4/1 4/2");
    // The damaged first block stays stored, followed by its 4/5 retry and then the second block.
    QTest::newRow("block retried after a bad checksum")
        << one + QStringLiteral("bad-checksum=3") << QString() << 1 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/4 4/5 4/4");
    // Unlike the version rows, a block that fails twice reports only the checksum error.
    QTest::newRow("block fails twice")
        << one + QStringLiteral("bad-checksum=3-4") << QString() << 2
        << QStringList{InvalidChecksum} << QStringLiteral("1/1 4/1 4/2 4/4 4/5");
    // The lost block leaves no packet; its retry's 4/5 reply stands in the list for the first
    // block.
    QTest::newRow("block lost, retry answered")
        << one + QStringLiteral("lost=3") << QString() << 1 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/5 4/4");
    // Silence in the second block ends with result 0 and no error text, with the first block kept.
    QTest::newRow("unit falls silent in the second block")
        << one + QStringLiteral("silent-from=4") << QString() << 0 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/4");
    // The echo pushes the block's end into the retry's read, which then lacks the sync bytes.
    QTest::newRow("stray echo before a block")
        << one + QStringLiteral("stray-echo=3") << QString() << 0 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/4");
    // No files: only the version and count exchanges, and the no-rides text is checked below.
    QTest::newRow("no training files") << QStringLiteral("files=0") << QString() << 1
                                       << QStringList() << QStringLiteral("1/1 4/1");
    // Two headers, each announcing no records, so no block is asked for.
    QTest::newRow("a file without records fetches no block")
        << QStringLiteral("files=2;records=0") << QString() << 1 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/2");
    // 17 records need a full block of 16 and a second block for the last record.
    QTest::newRow("17 records fetch two blocks")
        << QStringLiteral("files=1;records=17") << QString() << 1 << QStringList()
        << QStringLiteral("1/1 4/1 4/2 4/4 4/4");
}

void TestSrm6Link::resultCodes()
{
    QFETCH(QString, options);
    QFETCH(QString, faults);
    QFETCH(int, result);
    QFETCH(QStringList, errors);
    QFETCH(QString, replies);

    ManualClockTransport transport;
    QString error;
    QVERIFY2(transport.start(options, faults, &error), qPrintable(error));
    Reports reports;
    CSRMPC6 engine(&reports, &transport);
    // The column holds an int, so the result is cast before comparing.
    QCOMPARE(int(engine.DownloadTrainingFiles()), result);
    QCOMPARE(reports.errors(), errors);
    QCOMPARE(replyCodes(engine.packets()), replies);
    // Every row that ends with result 1 must leave the progress at 100.
    if (result == 1)
        QCOMPARE(reports.progresses.last(), 100);
    if (result == 1 && replies == QLatin1String("1/1 4/1"))
        QVERIFY(reports.texts.contains(QStringLiteral("There are no rides to download.")));
}

void TestSrm6Link::recoveredRetryIsOnlyLogged_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("logged");
    const QString one = QStringLiteral("files=1;records=20;");
    // Each row damages one reply that its retry then repairs. The download succeeds with no error
    // report, and the log holds the cause exactly once, matched as a substring without the Error:
    // prefix.
    QTest::newRow("version") << one + QStringLiteral("bad-checksum=0")
                             << QStringLiteral("Invalid checksum.");
    QTest::newRow("header") << one + QStringLiteral("bad-checksum=2")
                            << QStringLiteral("Invalid checksum.");
    QTest::newRow("block") << one + QStringLiteral("bad-checksum=3")
                           << QStringLiteral("Invalid checksum.");
    QTest::newRow("block of another command")
        << one + QStringLiteral("wrong-echo=3") << QStringLiteral("Wrong response to command.");
}

void TestSrm6Link::recoveredRetryIsOnlyLogged()
{
    QFETCH(QString, options);
    QFETCH(QString, logged);
    ManualClockTransport transport;
    QString error;
    QVERIFY2(transport.start(options, QString(), &error), qPrintable(error));
    Reports reports;
    LogCapture log;
    CSRMPC6 engine(&reports, &transport);
    QCOMPARE(engine.DownloadTrainingFiles(), SrmResult::Success);
    QCOMPARE(reports.errors(), QStringList());
    QCOMPARE(log.messages().filter(logged).size(), 1);
}

void TestSrm6Link::cancelIsHeardAfterEveryBlock()
{
    // Fifty blocks: the bar does not move in the first 24, yet the cancel after the second
    // block ends the download there.
    ManualClockTransport transport;
    QString error;
    QVERIFY2(transport.start(QStringLiteral("files=1;records=800"), QString(), &error),
             qPrintable(error));
    Reports reports;
    // Asked after the firmware, count and download reports, then after each block.
    reports.cancelAtCall = 6;
    CSRMPC6 engine(&reports, &transport);
    // With only the header and two of the 50 blocks (800 / 16) stored, the download ends as
    // Failed, and no bar value has been reported by then.
    QCOMPARE(engine.DownloadTrainingFiles(), SrmResult::Failed);
    QCOMPARE(replyCodes(engine.packets()), QStringLiteral("1/1 4/1 4/2 4/4 4/4"));
    QCOMPARE(reports.bar(), QList<int>());
}

void TestSrm6Link::erase_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("polls");
    // polls is the number of status replies stored: erase-busy=3 answers busy three times and
    // complete on the fourth poll.
    QTest::newRow("complete at the first poll")
        << QStringLiteral("erase-busy=0") << QString() << 1 << 1;
    QTest::newRow("complete after three busy polls")
        << QStringLiteral("erase-busy=3") << QString() << 1 << 4;
    // A unit that stays busy gives result 5 after 60 polls.
    QTest::newRow("never confirmed") << QStringLiteral("erase-busy=-1") << QString() << 5 << 60;
    // A silent unit leaves nothing stored and gives result 0.
    QTest::newRow("poll times out") << QString() << QStringLiteral("silent") << 0 << 0;
    // A bad checksum, a wrong echo and a short status give 2, 3 and 4 after one poll, the same
    // codes the download rows give for those faults.
    QTest::newRow("status with a bad checksum")
        << QStringLiteral("bad-checksum=0") << QString() << 2 << 1;
    QTest::newRow("status of another command")
        << QStringLiteral("wrong-echo=0") << QString() << 3 << 1;
    QTest::newRow("short status") << QStringLiteral("short=0") << QString() << 4 << 1;
}

void TestSrm6Link::erase()
{
    QFETCH(QString, options);
    QFETCH(QString, faults);
    QFETCH(int, result);
    QFETCH(int, polls);
    ManualClockTransport transport;
    QString error;
    QVERIFY2(transport.start(options, faults, &error), qPrintable(error));
    Reports reports;
    CSRMPC6 engine(&reports, &transport);
    QCOMPARE(int(engine.EraseMemory()), result);
    // packets() holds each stored status reply, so its size is the poll count.
    QCOMPARE(int(engine.packets().size()), polls);
}

void TestSrm6Link::downloadThroughTheAdapter()
{
    // Chooses the simulated unit that the next opened adapter leads to, so the transport's open
    // reaches it; the cleanup slot clears the choice afterwards.
    configureUnit(QStringLiteral("files=2;records=20;pause=5"));
    FTD2XXTransport transport;
    QVERIFY(transport.open(QStringLiteral("USB")));
    Reports reports;
    CSRMPC6 engine(&reports, &transport);
    QCOMPARE(engine.DownloadTrainingFiles(), SrmResult::Success);
    // Two files of 20 records: a header and two blocks each.
    QCOMPARE(replyCodes(engine.packets()), QStringLiteral("1/1 4/1 4/2 4/4 4/4 4/2 4/4 4/4"));
    CSdxDocument document;
    // Five minutes apart: one workout under the default gap.
    QCOMPARE(SrmTrainingParser(true, 3600).parse(engine.packets(), document), 1);
    QCOMPARE(document.WorkoutAt(0)->SamplesCount(), 40);
}

void TestSrm6Link::missingTransportFails()
{
    Reports reports;
    // With no transport, the engine reports the missing transport and fails instead of
    // downloading.
    CSRMPC6 engine(&reports, nullptr);
    QCOMPARE(engine.DownloadTrainingFiles(), SrmResult::Failed);
    QVERIFY(reports.texts.contains(QStringLiteral("Error: Missing transport.")));
}

QTEST_GUILESS_MAIN(TestSrm6Link)
#include "tst_srm6link.moc"
