// Tests the Joule link against the simulated Joule GPS and Joule 1.0 through the simulated D2XX
// library, in real time with short port time-outs.
#include "AdapterWrites.h"
#include "SimulatedJoule.h"
#include "joule/JouleMemory.h"

#include "IDeviceProgress.h"
#include "JouleDevice.h"
#include "JoulePacket.h"
#include "JouleParser.h"
#include "LogCapture.h"

#include "CPacket.h"
#include "FTD2XXIODevice.h"
#include "SimD2xxControl.h"
#include "ioutil.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Joule;
using namespace joule::test;

namespace {

// Long enough for a busy machine, short enough that time-outs cost little.
constexpr int TimeoutMs = 100;

// Keeps the reports; cancels once cancelWhen says so.
class RecordingProgress : public Framework::IDeviceProgress
{
public:
    // Every text the link reported, in the order it arrived. Tests check the first and last texts
    // and look for single lines in it, and cancelWhen decides from it.
    QStringList texts;
    // Called on every isCancelled poll with the reports so far. While it is empty the link is
    // never cancelled and runs to its end.
    std::function<bool(const RecordingProgress &)> cancelWhen;

    void setRange(double, double) override {}
    void report(const QString &text, double) override { texts.append(text); }
    // The link polls this between steps, so a cancel takes effect at the next poll after the
    // condition holds. For example, cancelStopsBetweenPages cancels once more than eight reports
    // have come in.
    bool isCancelled() override { return cancelWhen && cancelWhen(*this); }
};

// Device id for the response handler: 133 for "joulegps" and 139 for any other model name, so an
// unknown name is treated as the 1.0 unit.
int deviceIdOf(const QByteArray &model)
{
    return model == "joulegps" ? 133 : 139;
}

// Chooses the generated memory that matches a unit configured with the same model name. Any name
// other than "joulegps" gives the 1.0 kind.
Sim::JouleKind kindOf(const QByteArray &model)
{
    return model == "joulegps" ? Sim::JouleKind::Gps : Sim::JouleKind::Joule10;
}

// Counts only packets whose type is exactly Command::Page. The host's acknowledgements carry
// SentPacketFlag as well, so they drop out and the count is the pages the unit sent.
int receivedPages(const Framework::PacketList &store)
{
    int pages = 0;
    for (const CPacket &packet : store.packets())
        pages += packet.type() == Command::Page ? 1 : 0;
    return pages;
}

} // namespace

// Lets IOException::Kind be a data column fetched with QFETCH in failuresThrowWithTheirLogLine.
Q_DECLARE_METATYPE(IOException::Kind)

class TestJouleLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadsSummariesAndRides_data();
    void downloadsSummariesAndRides();
    void repliesAreReadInPieces();
    void failuresThrowWithTheirLogLine_data();
    void failuresThrowWithTheirLogLine();
    void lastPageEndsARideEarly();
    void cancelStopsBetweenPages();
    void clearsTheSelectedRides();
    void escapesARequestChecksumOf0x10();

private:
    // A link to the configured unit over the simulated adapter; false after a failure message.
    bool open(const QByteArray &model, const QString &options = QString(),
              const QString &faults = QString());

    // Both are resolved once in initTestCase from the simulated library. m_callLog returns the raw
    // bytes the host wrote to the adapter, and m_clearCallLog empties that log.
    SimD2xx::CallLogFn m_callLog = nullptr;
    SimD2xx::ClearCallLogFn m_clearCallLog = nullptr;
    // Recreated in init and cleared again in open, so the checks see only the messages of the
    // link's own exchange.
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<FTD2XXIODevice> m_port;
    std::unique_ptr<IJouleResponseHandler> m_handler;
    // Holds every packet the link sent or received. It is replaced with an empty list in init, so
    // page counts never carry over between tests.
    Framework::PacketList m_store;
    RecordingProgress m_progress;
    // Holds raw pointers to m_store, m_port, m_progress and m_handler. That is why cleanup resets
    // it before the port.
    std::unique_ptr<JouleDevice> m_link;
};

void TestJouleLink::initTestCase()
{
    // Without the simulated library no port can open, so every test would otherwise fail inside
    // open instead of at this clear message.
    QVERIFY2(FTD2XXIODevice::isAvailable(), "the simulated libftd2xx.so is not on the path");
    QVERIFY(resolveCallLog(&m_callLog, &m_clearCallLog));
}

void TestJouleLink::init()
{
    m_log = std::make_unique<LogCapture>();
    m_store = Framework::PacketList();
    m_progress = RecordingProgress();
}

void TestJouleLink::cleanup()
{
    // The link goes first because it still points at the port; the port and the log capture
    // follow.
    m_link.reset();
    m_port.reset();
    m_log.reset();
    testsupport::clearSimulatedUnit();
}

bool TestJouleLink::open(const QByteArray &model, const QString &options, const QString &faults)
{
    // The unit is configured before the port opens, so the port talks to the unit these options
    // and faults describe.
    configureUnit(model, options, faults);
    // Uses the link's own settings with the short time-out, so each silent read costs about 100
    // ms.
    m_port = std::make_unique<FTD2XXIODevice>(0, JouleDevice::linkSettings(TimeoutMs));
    // A port that cannot open returns false, and the caller's QVERIFY fails the test there.
    if (!m_port->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    // Clears after the open, so the call log and the messages hold only what the link itself wrote
    // and logged.
    m_clearCallLog();
    m_log->clear();
    m_handler = createResponseHandler(deviceIdOf(model), false);
    m_link =
        std::make_unique<JouleDevice>(&m_store, m_port.get(), &m_progress, m_handler.get(), true);
    return true;
}

void TestJouleLink::downloadsSummariesAndRides_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("Joule GPS") << QByteArray("joulegps");
    QTest::newRow("Joule 1.0") << QByteArray("joule10");
}

void TestJouleLink::downloadsSummariesAndRides()
{
    QFETCH(QByteArray, model);
    Sim::JouleMemoryPlan plan;
    // Matches the options string passed to open, so the generated memory equals the simulated
    // unit's and supplies the expected starts and page counts.
    plan.rides = 3;
    plan.samplesPerRide = 400;
    QVERIFY(open(model, QStringLiteral("rides=3;samples=400")));
    const Sim::JouleMemory memory = Sim::JouleMemory::generate(kindOf(model), plan);

    RideSummaries summaries;
    m_link->downloadRideSummaries(summaries);
    QCOMPARE(summaries.size(), 3);
    // The reply's order reversed.
    for (int i = 0; i < 3; ++i) {
        // Summary i is ride 2 - i: with three rides, summaries[0] is ride 2 and summaries[2] is
        // ride 0.
        QCOMPARE(summaries[i].index, quint16(2 - i));
        QCOMPARE(summaries[i].start, Sim::JouleMemory::rideStart(plan, 2 - i));
        QCOMPARE(int(summaries[i].pageCount), memory.ride(2 - i).pages.size());
    }
    QCOMPARE(m_progress.texts.first(), QStringLiteral("Downloading ride summaries..."));
    QCOMPARE(m_progress.texts.last(), QStringLiteral("Done downloading ride summaries."));

    // Picks rides 2 and 0. The pages received must therefore add up to both rides' page counts.
    const RideSummaries selected{summaries[0], summaries[2]};
    m_link->downloadWorkouts(selected);
    QCOMPARE(receivedPages(m_store), memory.ride(2).pages.size() + memory.ride(0).pages.size());
    QVERIFY(m_progress.texts.contains(QStringLiteral("Downloading workout 2 of 2.")));
    // Every packet is kept unescaped and valid, the sent ones with bit 31.
    int sent = 0;
    for (const CPacket &packet : m_store.packets()) {
        QVERIFY(JoulePacket::isValid(packet.bytes()));
        QCOMPARE(quint16(packet.type()), JoulePacket::commandOf(packet.bytes()));
        sent += (packet.type() & SentPacketFlag) ? 1 : 0;
    }
    // Besides one acknowledgement per received page, four more requests go out across the summary
    // download and the two-ride download.
    QCOMPARE(sent, 2 + 2 + receivedPages(m_store));

    RecordingProgress quiet;
    // A separate progress keeps the parser's reports out of m_progress. Ride 2 was fetched first,
    // yet the parsed list puts ride 0 first.
    const Workouts workouts = JouleParser(&m_store, &quiet, m_handler.get()).parse();
    QCOMPARE(workouts.size(), size_t(2));
    QCOMPARE(workouts[0]->time(), Sim::JouleMemory::rideStart(plan, 0));
    QCOMPARE(workouts[1]->time(), Sim::JouleMemory::rideStart(plan, 2));
    QCOMPARE(workouts[0]->SamplesCount(), 400);
}

void TestJouleLink::repliesAreReadInPieces()
{
    QVERIFY(open("joulegps", QStringLiteral("rides=1;samples=100")));
    RideSummaries summaries;
    m_link->downloadRideSummaries(summaries);
    m_link->downloadWorkouts(summaries);
    // Each piece asks for what is still missing; escaped 0x10 bytes make replies longer on the
    // wire than their packets, so some take a third read, and none is read past its end.
    static const QRegularExpression reading(
        QStringLiteral("^Reading (\\d+)\\(([0-9A-F]{4})\\) bytes$"));
    int reads = 0;
    for (const QString &message : m_log->messages()) {
        const QRegularExpressionMatch match = reading.match(message);
        if (!match.hasMatch())
            continue;
        ++reads;
        // Both forms must name the same number, as in "Reading 6(0006) bytes".
        QCOMPARE(match.captured(1).toInt(), match.captured(2).toInt(nullptr, 16));
    }
    int received = 0;
    for (const CPacket &packet : m_store.packets())
        received += (packet.type() & SentPacketFlag) ? 0 : 1;
    // Two reads per received packet is the floor, so a total above it shows that at least one
    // reply needed a third read.
    QVERIFY2(reads > 2 * received, qPrintable(QStringLiteral("%1 reads").arg(reads)));
    // A 6-byte read appears in the log. The silent rows below expect that same length when no byte
    // arrives.
    QVERIFY(m_log->messages().contains(QStringLiteral("Reading 6(0006) bytes")));
}

void TestJouleLink::failuresThrowWithTheirLogLine_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<IOException::Kind>("kind");

    // Shared second log line for the rows whose damaged page the link rejects as a command
    // response.
    const QString invalidPage = QStringLiteral("Invalid command response received. Command: 2022");
    // The options column puts a fault into the unit's replies; the faults column is passed to
    // configureUnit on its own. The lines column lists the prefixes of the expected log lines.
    QTest::newRow("bad checksum") << QStringLiteral("bad-checksum=1") << QString()
                                  << QStringList{QStringLiteral("Invalid checksum. Actual: "),
                                                 invalidPage}
                                  << IOException::Kind::BadData;
    QTest::newRow("missing escape partner")
        << QStringLiteral("missing-escape=0") << QString()
        << QStringList{QStringLiteral("Expected 0x10 byte not found. Found: 55 Offset: 0009")}
        << IOException::Kind::BadData;
    QTest::newRow("page of one data byte")
        << QStringLiteral("stub-page=2") << QString()
        << QStringList{QStringLiteral("Page packet without a page number. Length: 0001"),
                       invalidPage}
        << IOException::Kind::BadData;
    // The silent rows fail on a read that gets 0 of the 6 bytes asked for, which is a Timeout
    // rather than BadData.
    QTest::newRow("silent after two pages")
        << QStringLiteral("silent-from=2") << QString()
        << QStringList{QStringLiteral("Data size mismatch reading response data. Actual: 0000  "
                                      "ExpectedLength: 0006")}
        << IOException::Kind::Timeout;
    QTest::newRow("unit that says nothing")
        << QString() << QStringLiteral("silent")
        << QStringList{QStringLiteral("Data size mismatch reading response data. Actual: 0000  "
                                      "ExpectedLength: 0006")}
        << IOException::Kind::Timeout;
    // This row expects no log line beyond reads and sends, only a BadData kind.
    QTest::newRow("identification refused")
        << QStringLiteral("refuse=1") << QString() << QStringList() << IOException::Kind::BadData;
}

void TestJouleLink::failuresThrowWithTheirLogLine()
{
    QFETCH(QString, options);
    QFETCH(QString, faults);
    QFETCH(QStringList, lines);
    QFETCH(IOException::Kind, kind);
    // The fault options are appended after a one-ride plan of 300 samples.
    QVERIFY(open("joulegps", QStringLiteral("rides=1;samples=300;") + options, faults));
    try {
        RideSummaries summaries;
        m_link->downloadRideSummaries(summaries);
        m_link->downloadWorkouts(summaries);
        QFAIL("no IOException");
    } catch (const IOException &error) {
        // Only the kind is checked here. The message itself is judged from the log below.
        QCOMPARE(error.kind(), kind);
    }
    // The log lines of the failure, in order, after the reads and sends that went well.
    QStringList failure;
    for (const QString &message : m_log->messages()) {
        // Drops read, send and blocking_read lines. What remains must match the expected lines one
        // by one, as prefixes, with nothing extra.
        if (!message.startsWith(QLatin1String("Reading ")) &&
            !message.startsWith(QLatin1String("Sending: ")) &&
            !message.startsWith(QLatin1String("blocking_read")))
            failure.append(message);
    }
    // The counts must be equal: for example, a bad checksum must log exactly two lines.
    QCOMPARE(failure.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(failure[i].startsWith(lines[i]), qPrintable(failure[i]));
}

void TestJouleLink::lastPageEndsARideEarly()
{
    QVERIFY(open("joule10", QStringLiteral("rides=2;samples=500;end-early=1")));
    RideSummaries summaries;
    m_link->downloadRideSummaries(summaries);
    // More than three pages are planned, so receiving exactly three shows the early end rather
    // than the ride's natural length.
    QVERIFY(summaries[0].pageCount > 3);
    m_link->downloadWorkouts({summaries[0]});
    QCOMPARE(receivedPages(m_store), 3);
    // The mismatch is logged with the page count the summary announced and the three pages found.
    QVERIFY(m_log->messages().contains(
        QStringLiteral("ExpectedPages: %1  FoundPages: 3").arg(summaries[0].pageCount)));
    // The unit's last page was acknowledged.
    QCOMPARE(JoulePacket::pageNumberOf(m_store.packets().back().bytes()), LastPage);
    // The final stored packet is the host's acknowledgement: the page type with SentPacketFlag,
    // carrying the LastPage number.
    QCOMPARE(m_store.packets().back().type(), Command::Page | SentPacketFlag);
}

void TestJouleLink::cancelStopsBetweenPages()
{
    QVERIFY(open("joulegps", QStringLiteral("rides=2;samples=600")));
    RideSummaries summaries;
    m_link->downloadRideSummaries(summaries);
    // More than eight reports must fall within the first ride's pages, as the check below
    // requires.
    m_progress.cancelWhen = [](const RecordingProgress &progress) {
        return progress.texts.size() > 8;
    };
    m_link->downloadWorkouts(summaries);
    const int pages = receivedPages(m_store);
    // Some pages arrived, but fewer than the first ride holds. This shows the cancel was honoured
    // between pages and not only between rides.
    QVERIFY2(pages > 0 && pages < summaries[0].pageCount, qPrintable(QString::number(pages)));
    // If the second ride's report was sent at all, the first ride must still have been cut short.
    QVERIFY(!m_progress.texts.contains(QStringLiteral("Downloading workout 2 of 2.")) ||
            receivedPages(m_store) < summaries[0].pageCount);
}

void TestJouleLink::clearsTheSelectedRides()
{
    QVERIFY(open("joule10", QStringLiteral("rides=3;samples=100")));
    RideSummaries summaries;
    m_link->downloadRideSummaries(summaries);
    // The highest index first, so that the unit's renumbering does not move the next one.
    m_link->clearRides({summaries[0], summaries[2]});
    // One progress line per ride cleared, counted over the selection.
    QVERIFY(m_progress.texts.contains(QStringLiteral("Clearing ride 2 of 2.")));
    RideSummaries left;
    m_link->downloadRideSummaries(left);
    // Of three rides only the middle one remains, found by its start time.
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].start, summaries[1].start);
}

void TestJouleLink::escapesARequestChecksumOf0x10()
{
    QVERIFY(open("joule10", QStringLiteral("rides=1")));
    RideSummary ride;
    ride.index = 100; // 0x2024 with 100 twice sums to 0x10
    m_link->clearRides({ride});
    // The checksum byte 0x10 is doubled on the wire, so the request ends in the pair 10 10.
    QCOMPARE(adapterWrites(m_callLog).join().toHex(' '),
             QByteArray("10 02 24 20 04 00 64 00 64 00 10 10"));
    // The link's log shows the same bytes, escape included, in its own hex form without leading
    // zeros.
    QVERIFY(m_log->messages().contains(
        QStringLiteral("Sending: 0x10 0x2 0x24 0x20 0x4 0x0 0x64 0x0 0x64 0x0 0x10 0x10")));
}

QTEST_GUILESS_MAIN(TestJouleLink)
#include "tst_joulelink.moc"
