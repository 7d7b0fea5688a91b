// The PowerControl V link against the simulated head unit behind the simulated serial-port
// provider: waking and baud probing, the answers of every command and the attempts allowed,
// reading the ride blocks with their stopping rules, and erasing.
#include "CrankfiveLink.h"
#include "PacketTypes.h"
#include "SimulatedUnit.h"
#include "crankfive/CrankfiveMemory.h"

#include "ICommProvider.h"
#include "LogCapture.h"
#include "ProgressMonitor.h"
#include "ProgressRecorder.h"

#include <QIODevice>
#include <QPluginLoader>
#include <QtTest>

using namespace crankfive;
using namespace crankfive::test;
using testsupport::ProgressRecorder;

namespace {

// Short waits, so that a silent unit costs little time.
const LinkTiming Fast{150, 10};
// Each read that times out adds a log line starting with this text, so counting these lines gives
// how many empty reads a case cost.
const QString TimeoutLine = QStringLiteral("blocking_read: timeout reading from QIODevice");

// Collects the lengths of the packets of one type in the order the link stored them. The list is
// empty when no packet has that type.
QList<int> lengthsOf(const Framework::PacketList &packets, quint32 type)
{
    QList<int> lengths;
    for (const CPacket &packet : packets.packets()) {
        if (packet.type() == type)
            lengths.append(packet.length());
    }
    return lengths;
}

// Counts the captured log messages that start with TimeoutLine. A line that only contains that
// text somewhere else is not counted.
int timeouts(const LogCapture &log)
{
    int count = 0;
    for (const QString &message : log.messages())
        count += message.startsWith(TimeoutLine) ? 1 : 0;
    return count;
}

} // namespace

// Drives CrankfiveLink directly against the simulated provider, without the plug-in. Each test
// chooses the simulated unit's options and faults first, because the link opens whatever unit that
// choice leads to.
class TestCrankfiveLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Clears the chosen unit after every test, so that one test's options or faults never reach
    // the next.
    void cleanup();

    void wakeFindsGenerationAndSpeed_data();
    void wakeFindsGenerationAndSpeed();
    void silentUnitIsNotWoken();
    void commandsGetTheirAnswerLengths_data();
    void commandsGetTheirAnswerLengths();
    void commandsAllowTheirAttempts_data();
    void commandsAllowTheirAttempts();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void blocksStopByTheRules_data();
    void blocksStopByTheRules();
    void bytesWaitingBeforeACommandAreDropped();
    void cancelStopsBetweenBlocks();
    void eraseClearsMemoryAndIntervals_data();
    void eraseClearsMemoryAndIntervals();

private:
    // The generation is in and out: the link holds a reference to it and sets it to what the
    // wake-up found. With no pointer, a local int starting at the plain generation takes that
    // role.
    BlockDownload download(Framework::PacketList &packets, ProgressRecorder &recorder,
                           int *generation = nullptr);
    bool erase(ProgressRecorder &recorder);

    // Comes from the provider plug-in loaded once for all tests. Destroying a QPluginLoader does
    // not unload its plug-in, so this pointer stays usable after initTestCase returns.
    ICommProvider *m_provider = nullptr;
};

void TestCrankfiveLink::initTestCase()
{
    QPluginLoader loader(QStringLiteral(LOGBRIDGE_SIM_PROVIDER));
    m_provider = qobject_cast<ICommProvider *>(loader.instance());
    QVERIFY2(m_provider, qPrintable(loader.errorString()));
}

void TestCrankfiveLink::cleanup()
{
    testsupport::clearSimulatedUnit();
}

BlockDownload TestCrankfiveLink::download(Framework::PacketList &packets,
                                          ProgressRecorder &recorder, int *generation)
{
    // Starting from the plain generation is enough even for framed units: the wake-up switches the
    // generation when the unit answers the other way.
    int plain = CrankfiveLink::PlainGeneration;
    int &used = generation ? *generation : plain;
    // The link keeps a reference to the int it is given, so that int must outlive the link. Here
    // both are locals of this function.
    CrankfiveLink link(m_provider, SimulatedPortId, used, Fast);
    // The adapter sends progress to the recorder, which logs messages and percents, and asks the
    // recorder whether to cancel.
    return link.readDevice(packets, DeviceCallbackAdapter(&recorder, &ProgressRecorder::progress,
                                                          &ProgressRecorder::isCancelled));
}

bool TestCrankfiveLink::erase(ProgressRecorder &recorder)
{
    // Erase needs no generation from the caller. eraseClearsMemoryAndIntervals shows a framed unit
    // being erased from this same plain start.
    int generation = CrankfiveLink::PlainGeneration;
    CrankfiveLink link(m_provider, SimulatedPortId, generation, Fast);
    return link.erase(DeviceCallbackAdapter(&recorder, &ProgressRecorder::progress,
                                            &ProgressRecorder::isCancelled));
}

void TestCrankfiveLink::wakeFindsGenerationAndSpeed_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("generation");
    // The wake-up answer the link must store as its one WakePacket. The plain answer is 'O'
    // followed by the firmware as two bytes, high byte first: 0x2c * 256 + 0x24 = 11300. The
    // framed answer carries 52 and 04 as digit pairs: 52 * 256 + 4 = 13316.
    QTest::addColumn<QByteArray>("wakeAnswer");
    // Each unit hears only its own speed; the slope command must reach it on the woken port.
    QTest::newRow("framed at 9600")
        << QStringLiteral("generation=6;firmware=13316") << 6 << QByteArray("\x02O5204\x03");
    QTest::newRow("plain at 9600, woken by the framed command")
        << QStringLiteral("baud=9600;firmware=11300") << 5 << QByteArray("O\x2c\x24");
    QTest::newRow("plain at 19200")
        << QStringLiteral("baud=19200;firmware=11300") << 5 << QByteArray("O\x2c\x24");
    // This unit hears nothing at 9600, so the wake-up must go on to try other speeds until it
    // reaches 4800.
    QTest::newRow("plain at 4800, silent at 9600")
        << QStringLiteral("baud=4800;firmware=11300") << 5 << QByteArray("O\x2c\x24");
}

void TestCrankfiveLink::wakeFindsGenerationAndSpeed()
{
    QFETCH(QString, unit);
    QFETCH(int, generation);
    QFETCH(QByteArray, wakeAnswer);
    configureUnit(unit);
    // The plug-in talked to a unit of the other generation before.
    int used = generation == 6 ? CrankfiveLink::PlainGeneration : CrankfiveLink::FramedGeneration;
    CrankfiveLink link(m_provider, SimulatedPortId, used, Fast);
    Framework::PacketList packets;
    // On success the wake-up returns the open port. The slope command below is sent on that same
    // port, which proves the port was left at the speed that worked.
    const std::unique_ptr<QIODevice> port = link.wakeDevice(packets);
    QVERIFY(port);
    QCOMPARE(used, generation);
    QCOMPARE(int(packets.packets().size()), 1);
    QCOMPARE(packets.packets()[0], CPacket(WakePacket, wakeAnswer));
    // The framed slope command is digits ended by ETX. The plain one is 'E' and two zero bytes.
    // The number before the last argument of each send matches the answer length of that
    // generation: 7 framed and 3 plain.
    const QByteArray slope = generation == 6 ? QByteArray("E0000\x03") : QByteArray("E\0\0", 3);
    const std::unique_ptr<CPacket> answer =
        generation == 6
            ? link.sendFramedCommand(port.get(), SlopePacket, slope.constData(), slope.size(), 7, 1)
            : link.sendCommand(port.get(), SlopePacket, slope.constData(), slope.size(), 3, 1);
    QVERIFY(answer);
    QCOMPARE(answer->bytes(), generation == 6 ? QByteArray("\x02"
                                                           "D0121\x03")
                                              : QByteArray("D\x01\x15"));
}

void TestCrankfiveLink::silentUnitIsNotWoken()
{
    // The silent fault makes the unit answer nothing, whatever options it has.
    configureUnit(QString(), QStringLiteral("silent"));
    LogCapture log;
    int generation = CrankfiveLink::PlainGeneration;
    CrankfiveLink link(m_provider, SimulatedPortId, generation, Fast);
    Framework::PacketList packets;
    QVERIFY(!link.wakeDevice(packets));
    QVERIFY(packets.packets().empty());
    // One attempt at each of the four tries.
    QCOMPARE(timeouts(log), 4);

    ProgressRecorder recorder;
    // The same silence through readDevice: the download fails at the wake-up, and its error text
    // tells the user to press the mode button.
    QVERIFY(!download(packets, recorder).ok);
    QCOMPARE(
        recorder.errorText,
        QStringLiteral("Error: Failed to wake PCV.\nPress [mode] button on device and try again."));
}

void TestCrankfiveLink::commandsGetTheirAnswerLengths_data()
{
    QTest::addColumn<QString>("unit");
    // The lengths of the wake, slope, offset, wheel and initials answers, in that order. Plain
    // answers are 3 bytes each and its initials 9. Framed answers are 7 bytes and its initials 19.
    QTest::addColumn<QList<int>>("settingLengths");
    // Each first block is longer than the 64-byte blocks after it: 67 bytes plain and 68 framed.
    QTest::addColumn<QList<int>>("blockLengths");
    QTest::addColumn<int>("generation");
    QTest::newRow("plain") << QStringLiteral("rides=1;blocks=3") << QList<int>{3, 3, 3, 3, 9}
                           << QList<int>{67, 64, 64} << 5;
    QTest::newRow("framed") << QStringLiteral("generation=6;rides=1;blocks=4")
                            << QList<int>{7, 7, 7, 7, 19} << QList<int>{68, 64, 64, 64} << 6;
}

void TestCrankfiveLink::commandsGetTheirAnswerLengths()
{
    QFETCH(QString, unit);
    QFETCH(QList<int>, settingLengths);
    QFETCH(QList<int>, blockLengths);
    QFETCH(int, generation);
    configureUnit(unit);
    Framework::PacketList packets;
    ProgressRecorder recorder;
    int used = CrankfiveLink::PlainGeneration;
    const BlockDownload result = download(packets, recorder, &used);
    QVERIFY(result.ok);
    QCOMPARE(used, generation);
    QList<int> settings;
    // Walks the type values from WakePacket to InitialsPacket, so it relies on those settings
    // types being consecutive. The lengths come out in type order.
    for (quint32 type = WakePacket; type <= InitialsPacket; ++type)
        settings += lengthsOf(packets, type);
    QCOMPARE(settings, settingLengths);
    QCOMPARE(lengthsOf(packets, BlockPacket), blockLengths);
    // blocksRead counts the block packets the link kept. A complete download neither ends early
    // nor stops short of 100 percent.
    QCOMPARE(result.blocksRead, blockLengths.size());
    QVERIFY(!result.endedEarly);
    QCOMPARE(recorder.messages.first(), QStringLiteral("Downloading ride data..."));
    QCOMPARE(recorder.percents.last(), 100.0);
}

void TestCrankfiveLink::commandsAllowTheirAttempts_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("eraseIt");
    QTest::addColumn<QString>("failure");
    // How many reads timed out. A count of 3 means the command was tried three times, and 5 means
    // five times. The plain rows add 1 because the framed wake-up tried first waits for 7 bytes
    // and gets only 3.
    QTest::addColumn<int>("emptyReads");
    // The unit answers the wake-up and loses every later answer byte. A plain unit answers the
    // framed wake-up with 3 of the 7 bytes read for it: one more empty read.
    QTest::newRow("plain slope") << QString() << QStringLiteral("drop=3-99999") << false
                                 << QStringLiteral(
                                        "Error: Failed to read slope: the unit did not answer.")
                                 << 1 + 3;
    QTest::newRow("framed slope") << QStringLiteral("generation=6")
                                  << QStringLiteral("drop=7-99999") << false
                                  << QStringLiteral(
                                         "Error: Failed to read slope: the unit did not answer.")
                                  << 3;
    // The plain wake-up answer is bytes 0 to 2, so byte 3 onward is the erase's answer. Every one
    // of its 5 attempts reads nothing.
    QTest::newRow("erase memory") << QString() << QStringLiteral("drop=3-99999") << true
                                  << QStringLiteral(
                                         "Error: Failed to clear memory: the unit did not answer.")
                                  << 1 + 5;
    // Every answer but the erase of the intervals.
    QTest::newRow("erase intervals")
        << QString() << QStringLiteral("drop=4-99999") << true
        << QStringLiteral("Error: Failed to clear interval information: the unit did not answer.")
        << 1 + 5;
    // Each setting answer is three bytes: the fifth answer is the initials.
    QTest::newRow("initials") << QString() << QStringLiteral("drop=12-99999") << false
                              << QStringLiteral(
                                     "Error: Failed to read rider's initials: the unit did "
                                     "not answer.")
                              << 1 + 3;
}

void TestCrankfiveLink::commandsAllowTheirAttempts()
{
    QFETCH(QString, unit);
    QFETCH(QString, faults);
    QFETCH(bool, eraseIt);
    QFETCH(QString, failure);
    QFETCH(int, emptyReads);
    configureUnit(unit, faults);
    LogCapture log;
    ProgressRecorder recorder;
    Framework::PacketList packets;
    if (eraseIt) {
        // An erase ends with the empty message that a successful erase also ends with, so the
        // failure text has to be found earlier in the list. A download ends on its failure text
        // instead.
        QVERIFY(!erase(recorder));
        QCOMPARE(recorder.messages.last(), QString());
        QVERIFY(recorder.messages.contains(failure));
    } else {
        QVERIFY(!download(packets, recorder).ok);
        QCOMPARE(recorder.messages.last(), failure);
    }
    // Progress still reaches 100 percent on failure.
    QCOMPARE(recorder.percents.last(), 100.0);
    QCOMPARE(timeouts(log), emptyReads);
}

void TestCrankfiveLink::failuresSayWhy_data()
{
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("eraseIt");
    QTest::addColumn<QString>("failure");
    // A plain unit: the wake-up answer is bytes 0 to 2, the slope answer bytes 3 to 5.
    QTest::newRow("slope cut short") << QStringLiteral("drop=4") << false
                                     << QStringLiteral("Error: Failed to read slope: the answer "
                                                       "was damaged.");
    QTest::newRow("link breaks in the slope")
        << QStringLiteral("unplug=4") << false
        << QStringLiteral("Error: Failed to read slope: the link broke.");
    QTest::newRow("link breaks before the erase")
        << QStringLiteral("unplug=3") << true
        << QStringLiteral("Error: Failed to clear memory: the link broke.");
}

void TestCrankfiveLink::failuresSayWhy()
{
    QFETCH(QString, faults);
    QFETCH(bool, eraseIt);
    QFETCH(QString, failure);
    configureUnit(QString(), faults);
    ProgressRecorder recorder;
    Framework::PacketList packets;
    QVERIFY(eraseIt ? !erase(recorder) : !download(packets, recorder).ok);
    // Exactly one error message appears, so a failure is reported once and not again by the
    // callers above it.
    QCOMPARE(recorder.messages.filter(QStringLiteral("Error:")), QStringList{failure});
}

void TestCrankfiveLink::blocksStopByTheRules_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("blockLengths");
    QTest::addColumn<bool>("endedEarly");
    // The number of blocks the unit announced. A framed count is rounded up to a pair, so 5 blocks
    // give 6.
    QTest::addColumn<int>("expected");

    QTest::newRow("plain, all five") << QStringLiteral("rides=1;blocks=5") << true
                                     << QList<int>{67, 64, 64, 64, 64} << false << 5;
    // short-block and silent-from count blocks from 0, so short-block=2 is the third block. A
    // plain download keeps the two whole blocks before it, stays ok and marks the download as
    // ended early.
    QTest::newRow("plain, short third of five") << QStringLiteral("rides=1;blocks=5;short-block=2")
                                                << true << QList<int>{67, 64} << true << 5;
    QTest::newRow("plain, silent after three of five")
        << QStringLiteral("rides=1;blocks=5;silent-from=3") << true << QList<int>{67, 64, 64}
        << true << 5;
    // Silence from the first block request fails the whole download. Nothing was announced or
    // read, so expected is 0.
    QTest::newRow("plain, first request unanswered")
        << QStringLiteral("rides=1;blocks=5;silent-from=0") << false << QList<int>() << false << 0;
    QTest::newRow("empty memory") << QStringLiteral("rides=0") << true << QList<int>() << false
                                  << 0;
    // The second block arrives in two halves 400 ms apart and must still be read as one 64-byte
    // block.
    QTest::newRow("plain, a block in two halves")
        << QStringLiteral("rides=1;blocks=3;split-block=1;split-ms=400") << true
        << QList<int>{67, 64, 64} << false << 3;
    // A framed unit counts its blocks in pairs and ends with ETX after its last block; a short
    // block anywhere broke off on the line and is left out.
    QTest::newRow("framed, even count ends at the total")
        << QStringLiteral("generation=6;rides=1;blocks=4") << true << QList<int>{68, 64, 64, 64}
        << false << 4;
    QTest::newRow("framed, odd count ends after the last")
        << QStringLiteral("generation=6;rides=1;blocks=5") << true << QList<int>{68, 64, 64, 64, 64}
        << false << 6;
    QTest::newRow("framed, short third of four")
        << QStringLiteral("generation=6;rides=1;blocks=4;short-block=2") << true
        << QList<int>{68, 64} << true << 4;
    // The short fourth block is left out, so only the three blocks before it stay, and the
    // download counts as ended early.
    QTest::newRow("framed, short fourth of six")
        << QStringLiteral("generation=6;rides=1;blocks=6;short-block=3") << true
        << QList<int>{68, 64, 64} << true << 6;
    // The short second block leaves only the first block.
    QTest::newRow("framed, short second of six")
        << QStringLiteral("generation=6;rides=1;blocks=6;short-block=1") << true << QList<int>{68}
        << true << 6;
    // A framed unit silent at its last block leaves a zero-length block packet, and that packet is
    // counted in blocksRead.
    QTest::newRow("framed, silent at the last of four")
        << QStringLiteral("generation=6;rides=1;blocks=4;silent-from=3") << true
        << QList<int>{68, 64, 64, 0} << true << 4;
    QTest::newRow("framed, silent after one of six")
        << QStringLiteral("generation=6;rides=1;blocks=6;silent-from=1") << true
        << QList<int>{68, 0} << true << 6;
}

void TestCrankfiveLink::blocksStopByTheRules()
{
    QFETCH(QString, unit);
    QFETCH(bool, ok);
    QFETCH(QList<int>, blockLengths);
    QFETCH(bool, endedEarly);
    QFETCH(int, expected);
    configureUnit(unit);
    Framework::PacketList packets;
    ProgressRecorder recorder;
    const BlockDownload result = download(packets, recorder);
    QCOMPARE(result.ok, ok);
    QCOMPARE(lengthsOf(packets, BlockPacket), blockLengths);
    QCOMPARE(result.blocksRead, blockLengths.size());
    QCOMPARE(result.endedEarly, endedEarly);
    QCOMPARE(result.expected, expected);
    // Only a failed download adds this error. The early-ended rows are ok and add none.
    if (!ok) {
        QCOMPARE(recorder.messages.last(),
                 QStringLiteral("Error: Failed to read ride data: the unit did not answer."));
    }
}

void TestCrankfiveLink::bytesWaitingBeforeACommandAreDropped()
{
    // The test compares against the memory of a default plan. This holds only while a unit with
    // just the stray option holds that same memory.
    const Sim::CrankfiveMemoryPlan plan;
    const Sim::CrankfiveMemory memory = Sim::CrankfiveMemory::generate(plan);
    // Three stray bytes wait on the line before the first command. If the link did not drop them,
    // they would corrupt the answers that follow.
    configureUnit(QStringLiteral("stray=aa55ff"));
    Framework::PacketList packets;
    ProgressRecorder recorder;
    const BlockDownload result = download(packets, recorder);
    QVERIFY(result.ok);
    QCOMPARE(lengthsOf(packets, SlopePacket), QList<int>{3});
    // Packet 0 is the wake-up answer and packet 1 the slope answer. The slope answer must come out
    // exactly, with no stray byte in front.
    QCOMPARE(packets.packets()[1].bytes(), QByteArray("D\x01\x15"));
    QCOMPARE(result.blocksRead, memory.blockCount());
    QList<QByteArray> blocks;
    for (const CPacket &packet : packets.packets()) {
        if (packet.type() == BlockPacket)
            blocks.append(packet.bytes().right(BlockSize));
    }
    for (int index = 0; index < memory.blockCount(); ++index)
        QCOMPARE(blocks.value(index), memory.block(index));
}

void TestCrankfiveLink::cancelStopsBetweenBlocks()
{
    configureUnit(QStringLiteral("rides=1;blocks=8"));
    Framework::PacketList packets;
    ProgressRecorder recorder;
    int reports = 0;
    // Cancels at the fourth "Downloading ride data..." report. Only three block packets are kept,
    // so the cancel check falls between blocks, after the report and before the next request.
    recorder.cancelWhen = [&reports](const QString &message) {
        return message == QLatin1String("Downloading ride data...") && ++reports == 4;
    };
    const BlockDownload result = download(packets, recorder);
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QCOMPARE(lengthsOf(packets, BlockPacket).size(), 3);
}

void TestCrankfiveLink::eraseClearsMemoryAndIntervals_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("plain") << QString();
    QTest::newRow("framed") << QStringLiteral("generation=6");
}

void TestCrankfiveLink::eraseClearsMemoryAndIntervals()
{
    QFETCH(QString, unit);
    configureUnit(unit);
    ProgressRecorder recorder;
    QVERIFY(erase(recorder));
    QCOMPARE(recorder.messages, (QStringList{QStringLiteral("Connecting to device..."),
                                             QStringLiteral("Erasing memory..."),
                                             QStringLiteral("Erasing intervals..."), QString()}));
    // Erase reports fixed steps: connecting at 10 percent, memory at 50, intervals at 90, then an
    // empty message at 100.
    QCOMPARE(recorder.percents, (QList<double>{10, 50, 90, 100}));
}

QTEST_MAIN(TestCrankfiveLink)
#include "tst_crankfivelink.moc"
