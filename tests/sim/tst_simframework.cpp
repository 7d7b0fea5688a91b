// Tests the simulator framework on a manual clock, so that delays, pacing and time-outs are
// exact and take no real time: the link, its faults, the scripted and echo models, the model
// registry and the configuration from the environment.
#include "EchoModel.h"
#include "FaultPlan.h"
#include "LineSettings.h"
#include "ModelRegistry.h"
#include "ScriptedModel.h"
#include "SimClock.h"
#include "SimConfig.h"
#include "SimLink.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Sim;

// SerialSettings is used as a QTest data column in byteTime, and that needs it registered as a
// metatype.
Q_DECLARE_METATYPE(SerialSettings)

namespace {
// A unit that answers "ok" to anything, but only when the host talks at 9600 baud.
class FixedSpeedModel : public DeviceModel
{
public:
    // The bytes received are ignored; only the line speed decides whether "ok" is sent, which lets
    // modelsSeeTheLine tell whether setLine reached the model.
    void received(const QByteArray &, DeviceOutput &output) override
    {
        if (output.line().baudRate == 9600)
            output.send("ok");
    }
    // Records every speed the link reports, one entry for each setLine call in modelsSeeTheLine.
    void lineChanged(DeviceOutput &output) override { m_speeds.append(output.line().baudRate); }

    QList<qint32> m_speeds;
};

// A namespace-scope object, so "fixed-speed" is registered during static initialisation, before
// any test runs; registryFindsModelsByName relies on it being listed.
const ModelRegistration
    fixedSpeedRegistration({QStringLiteral("fixed-speed"), QStringLiteral("fixed-speed device"),
                            [](const SimConfig &, QString *) -> std::unique_ptr<DeviceModel> {
                                return std::make_unique<FixedSpeedModel>();
                            }});

// A bad plan text only warns and returns what parse left in the plan, so the test goes on and
// fails later on its own checks.
FaultPlan faultPlan(const QString &text)
{
    FaultPlan plan;
    QString error;
    if (!FaultPlan::parse(text, &plan, &error))
        qWarning() << "bad faults in the test:" << error;
    return plan;
}

QList<ScenarioRule> scenario(const QByteArray &text)
{
    QList<ScenarioRule> rules;
    QString error;
    if (!parseScenario(text, &rules, &error))
        qWarning() << "bad scenario in the test:" << error;
    return rules;
}

// Asks for up to 1024 bytes, so a read normally waits out its whole time-out; the linkFaults rows
// rely on that for their end times.
QByteArray readAll(SimLink &link, int timeoutMs)
{
    QByteArray bytes(1024, '\0');
    const qint64 count = link.read(bytes.data(), bytes.size(), timeoutMs);
    // A read of -1 from an unplugged link becomes an empty array instead of a negative truncate.
    bytes.truncate(int(qMax<qint64>(count, 0)));
    return bytes;
}

// Returns as soon as count bytes have arrived, so unlike readAll it can end before its time-out.
QByteArray readSome(SimLink &link, int count, int timeoutMs)
{
    QByteArray bytes(count, '\0');
    const qint64 got = link.read(bytes.data(), count, timeoutMs);
    bytes.truncate(int(qMax<qint64>(got, 0)));
    return bytes;
}
} // namespace

class TestSimFramework : public QObject
{
    Q_OBJECT

private slots:
    void byteTime_data();
    void byteTime();
    void faultPlanReadsEveryFault();
    void faultPlanRejects_data();
    void faultPlanRejects();
    void limitedFailuresRunOut();

    void echoAnswersAtOnce();
    void lateAnswersAndTimeOuts();
    void linkFaults_data();
    void linkFaults();
    void stepFaults_data();
    void stepFaults();
    void unpluggedLinkEndsReads();
    void linkUnpluggedFromTheStart();
    void purgeDropsOnlyWhatArrived();
    void resetDropsPendingAnswers();
    void answersNeverOvertake();
    void modelsSeeTheLine();

    void scenarioParses();
    void scenarioRejects_data();
    void scenarioRejects();
    void scriptedConversation();

    void registryFindsModelsByName();
    void configurationFromEnvironment();
    void badConfiguration_data();
    void badConfiguration();
};

// The row names give what the codes stand for, and each expected value is a million divided by the
// baud rate, times the bits per frame, with the fraction dropped.
void TestSimFramework::byteTime_data()
{
    QTest::addColumn<SerialSettings>("settings");
    QTest::addColumn<qint64>("microseconds");
    // 8N1 has 1 start, 8 data and 1 stop bit, 10 bits in all: 10,000,000 / 9600 = 1041.67, giving
    // 1041.
    QTest::newRow("9600 8N1") << SerialSettings{12, 3, 0, 0, 0, 0} << qint64(1041);
    // Here 1 + 7 + 1 parity + 2 stop = 11 bits: 11,000,000 / 9600 = 1145.8, giving 1145.
    QTest::newRow("9600 7E2") << SerialSettings{12, 2, 2, 2, 0, 0} << qint64(1145);
    // Here 1 + 5 + 1.5 = 7.5 bits: 7,500,000 / 9600 = 781.25, giving 781.
    QTest::newRow("9600 5N1.5") << SerialSettings{12, 0, 0, 1, 0, 0} << qint64(781);
    // 10 bits at 50 baud take a fifth of a second, exactly 200000 us.
    QTest::newRow("50 8N1") << SerialSettings{0, 3, 0, 0, 0, 0} << qint64(200000);
    // Codes out of range give the same 1041 as 9600 8N1, so each unknown setting falls back to it.
    QTest::newRow("unknown codes") << SerialSettings{40, 7, 9, 9, 0, 0} << qint64(1041);
}

void TestSimFramework::byteTime()
{
    QFETCH(SerialSettings, settings);
    QFETCH(qint64, microseconds);
    QCOMPARE(LineSettings::fromSerialSettings(settings).byteTimeUs(), microseconds);
}

void TestSimFramework::faultPlanReadsEveryFault()
{
    FaultPlan plan;
    QString error;
    // The text has spaces and a leading blank around its items and no trailing semicolon; every
    // separator and the padding must be accepted.
    QVERIFY2(
        FaultPlan::parse(QStringLiteral(" silent; pace;delay=250;drop=3,7-9;corrupt=0;"
                                        "drop-host=2;unplug=40;fail=FT_Close:2,open;"
                                        "write-chunk=5;write-fail-after=0;write-stall-after=7"),
                         &plan, &error),
        qPrintable(error));
    QVERIFY(plan.silent);
    QVERIFY(plan.pace);
    QCOMPARE(plan.delayMs, 250);
    // "3,7-9" is a list whose ranges include both ends; the gaps at 4 to 6 and the 10 just past
    // the range stay unaffected.
    for (qint64 i : {3, 7, 8, 9})
        QVERIFY(plan.dropReply.contains(i));
    for (qint64 i : {0, 2, 4, 6, 10})
        QVERIFY(!plan.dropReply.contains(i));
    QVERIFY(plan.corruptReply.contains(0));
    QVERIFY(plan.dropHost.contains(2));
    // A plan that never unplugs holds a negative unplugAfter, as the empty plan below shows; 40
    // here is the value given.
    QCOMPARE(plan.unplugAfter, qint64(40));
    QCOMPARE(plan.writeChunk, 5);
    QCOMPARE(plan.writeFailAfter, qint64(0));
    QCOMPARE(plan.writeStallAfter, qint64(7));
    // "open" was given without a count, unlike "FT_Close:2".
    QVERIFY(plan.fails(QStringLiteral("open")));

    FaultPlan none;
    QVERIFY(FaultPlan::parse(QString(), &none, &error));
    // An empty text parses to a plan with no fault in it.
    QVERIFY(!none.silent && !none.pace && none.delayMs == 0 && none.unplugAfter < 0);
    QVERIFY(none.dropReply.isEmpty() && !none.fails(QStringLiteral("FT_Open")));
}

void TestSimFramework::faultPlanRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // The error quotes the first fault it cannot read, the whole item for a bad value and only the
    // positions for a bad range.
    QTest::newRow("unknown") << QStringLiteral("pace;explode")
                             << QStringLiteral("unknown fault \"explode\"");
    QTest::newRow("delay not a number")
        << QStringLiteral("delay=soon") << QStringLiteral("bad value in fault \"delay=soon\"");
    QTest::newRow("negative delay")
        << QStringLiteral("delay=-5") << QStringLiteral("bad value in fault \"delay=-5\"");
    QTest::newRow("silent with a value")
        << QStringLiteral("silent=1") << QStringLiteral("bad value in fault \"silent=1\"");
    QTest::newRow("backwards range")
        << QStringLiteral("drop=9-3") << QStringLiteral("bad byte positions \"9-3\"");
    QTest::newRow("empty positions")
        << QStringLiteral("corrupt=") << QStringLiteral("bad byte positions \"\"");
    // A zero is allowed for corrupt positions and write-fail-after, but not as the size of a write
    // chunk or as a failure count.
    QTest::newRow("zero chunk") << QStringLiteral("write-chunk=0")
                                << QStringLiteral("bad value in fault \"write-chunk=0\"");
    QTest::newRow("no call to fail")
        << QStringLiteral("fail=") << QStringLiteral("bad value in fault \"fail=\"");
    QTest::newRow("zero failures") << QStringLiteral("fail=FT_Open:0")
                                   << QStringLiteral("bad value in fault \"fail=FT_Open:0\"");
    QTest::newRow("step without a number")
        << QStringLiteral("step-silent=") << QStringLiteral("bad value in fault \"step-silent=\"");
    QTest::newRow("bad steps") << QStringLiteral("step-drop=2-1")
                               << QStringLiteral("bad byte positions \"2-1\"");
}

void TestSimFramework::faultPlanRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    FaultPlan plan;
    QString reason;
    QVERIFY(!FaultPlan::parse(text, &plan, &reason));
    QCOMPARE(reason, error);
}

// A call given with a count fails that many times and then works; one given without a count fails
// on each of the three calls tried here; a call not listed never fails.
void TestSimFramework::limitedFailuresRunOut()
{
    FaultPlan plan = faultPlan(QStringLiteral("fail=FT_Close:2,FT_Open"));
    QVERIFY(plan.fails(QStringLiteral("FT_Close")));
    QVERIFY(plan.fails(QStringLiteral("FT_Close")));
    QVERIFY(!plan.fails(QStringLiteral("FT_Close")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(plan.fails(QStringLiteral("FT_Open")));
    QVERIFY(!plan.fails(QStringLiteral("FT_Read")));
}

void TestSimFramework::echoAnswersAtOnce()
{
    ManualClock clock;
    SimLink link(std::make_unique<EchoModel>(), FaultPlan(), clock);
    // With no delay and no pacing the echo is ready as soon as write returns, and the read takes
    // no simulated time.
    QCOMPARE(link.write("abc", 3), qint64(3));
    QCOMPARE(link.bytesAvailable(), qint64(3));
    QCOMPARE(readSome(link, 3, 100), QByteArray("abc"));
    QCOMPARE(clock.nowUs(), qint64(0));
}

void TestSimFramework::lateAnswersAndTimeOuts()
{
    ManualClock clock;
    // The 50 is the echo's answer delay in milliseconds, as the times checked below show.
    SimLink link(std::make_unique<EchoModel>(50), FaultPlan(), clock);
    link.write("abc", 3);
    // Nothing is there straight after the write; the answer is scheduled 50 ms later.
    QCOMPARE(link.bytesAvailable(), qint64(0));
    // Too short a wait: nothing, after exactly the time-out.
    QCOMPARE(readSome(link, 3, 20), QByteArray());
    QCOMPARE(clock.nowMs(), qint64(20));
    // The answer arrives 50 ms after the host wrote, not at the end of the time-out.
    QCOMPARE(readSome(link, 3, 100), QByteArray("abc"));
    QCOMPARE(clock.nowMs(), qint64(50));
    // Fewer bytes than wanted: the read waits out its time-out and returns them.
    link.write("de", 2);
    // "de" was written at 50 ms and is ready at 100, but the read wants 5 bytes and only has 2, so
    // it runs its full 100 ms to 150.
    QCOMPARE(readSome(link, 5, 100), QByteArray("de"));
    QCOMPARE(clock.nowMs(), qint64(150));
}

// endUs is where the manual clock stands after the read; since readAll waits out its 100 ms in
// every row, each row expects 100000.
void TestSimFramework::linkFaults_data()
{
    QTest::addColumn<QString>("faultText");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<qint64>("endUs");

    // Each read asks for 1024 bytes with a 100 ms time-out, so it always ends at the time-out.
    QTest::newRow("none") << QString() << QByteArray("abcd") << QByteArray("abcd")
                          << qint64(100000);
    QTest::newRow("silent") << QStringLiteral("silent") << QByteArray("abcd") << QByteArray()
                            << qint64(100000);
    // Positions count the device's answer bytes from 0, so dropping 1 and 3 of "abcd" leaves "ac".
    QTest::newRow("drop") << QStringLiteral("drop=1,3") << QByteArray("abcd") << QByteArray("ac")
                          << qint64(100000);
    // The corrupted byte expected is "a" (0x61) with every bit flipped, 0x9e; the same holds for
    // "c" (0x63) to 0x9c in stepFaults.
    QTest::newRow("corrupt") << QStringLiteral("corrupt=0") << QByteArray("ab")
                             << QByteArray("\x9e"
                                           "b")
                             << qint64(100000);
    // drop-host removes bytes the host wrote before the device gets them, so the echo only ever
    // sees "cd".
    QTest::newRow("drop-host") << QStringLiteral("drop-host=0-1") << QByteArray("abcd")
                               << QByteArray("cd") << qint64(100000);
    // The answer would come at 130 ms, after the read has given up at 100.
    QTest::newRow("delay past the time-out")
        << QStringLiteral("delay=130") << QByteArray("ab") << QByteArray() << qint64(100000);
}

void TestSimFramework::linkFaults()
{
    QFETCH(QString, faultText);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, received);
    QFETCH(qint64, endUs);
    ManualClock clock;
    SimLink link(std::make_unique<EchoModel>(), faultPlan(faultText), clock);
    QCOMPARE(link.write(host.constData(), host.size()), qint64(host.size()));
    QCOMPARE(readAll(link, 100), received);
    QCOMPARE(clock.nowUs(), endUs);
}

void TestSimFramework::stepFaults_data()
{
    QTest::addColumn<QString>("faultText");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("lastWriteTaken");

    // Three host writes, "abcd", "efgh" and "ij": three steps, each answered by its echo.
    QTest::newRow("none") << QString() << QByteArray("abcdefghij") << true;
    // Per these rows the step number picks the step, and the hit falls on the answer byte at half
    // its length: index 2 of "efgh" drops "g" here.
    QTest::newRow("drop in the second step's middle")
        << QStringLiteral("step-drop=1") << QByteArray("abcdefhij") << true;
    // Step 0 loses "c" (index 2 of four) and step 2 loses "j" (index 1 of "ij").
    QTest::newRow("drop in two steps")
        << QStringLiteral("step-drop=0,2") << QByteArray("abdefghi") << true;
    QTest::newRow("corrupt in the first step") << QStringLiteral("step-corrupt=0")
                                               << QByteArray("ab\x9c"
                                                             "defghij")
                                               << true;
    // Once silent from step 1, the device answers neither that step nor any later one.
    QTest::newRow("silent from the second step")
        << QStringLiteral("step-silent=1") << QByteArray("abcd") << true;
    // Half of the second answer, "ef", arrives before the link goes; the third write then returns
    // -1.
    QTest::newRow("unplugged half-way through the second step")
        << QStringLiteral("step-unplug=1") << QByteArray("abcdef") << false;
    // Faults for steps that never happen leave the conversation unchanged.
    QTest::newRow("no such step") << QStringLiteral("step-drop=7;step-unplug=9")
                                  << QByteArray("abcdefghij") << true;
}

void TestSimFramework::stepFaults()
{
    QFETCH(QString, faultText);
    QFETCH(QByteArray, received);
    QFETCH(bool, lastWriteTaken);
    // The log goes to a temporary folder, removed when the test ends.
    QTemporaryDir folder;
    const QString stepLog = folder.filePath(QStringLiteral("steps.log"));
    ManualClock clock;
    SimLink link(std::make_unique<EchoModel>(), faultPlan(faultText), clock);
    link.logStepsTo(stepLog);
    QByteArray arrived;
    for (const QByteArray &host : {QByteArray("abcd"), QByteArray("efgh")}) {
        QCOMPARE(link.write(host.constData(), host.size()), qint64(host.size()));
        arrived += readAll(link, 100);
    }
    QCOMPARE(link.write("ij", 2), lastWriteTaken ? qint64(2) : qint64(-1));
    arrived += readAll(link, 100);
    QCOMPARE(arrived, received);

    // The log names each step the device took, with what it answered before any fault.
    QFile log(stepLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The answer sizes are those before faults, so a dropped byte still counts; with the link
    // unplugged, step 2 never happens and is not logged.
    const QByteArray expected = lastWriteTaken ? "step 0: host 4 answer 4\n"
                                                 "step 1: host 4 answer 4\n"
                                                 "step 2: host 2 answer 2\n"
                                               : "step 0: host 4 answer 4\n"
                                                 "step 1: host 4 answer 4\n";
    QCOMPARE(log.readAll(), expected);
}

void TestSimFramework::unpluggedLinkEndsReads()
{
    ManualClock clock;
    // The echo answers after 10 ms; unplug=2 breaks the link at the second byte, as the read below
    // shows.
    SimLink link(std::make_unique<EchoModel>(10), faultPlan(QStringLiteral("unplug=2")), clock);
    QVERIFY(!link.isUnplugged());
    link.write("abcd", 4);
    // The read ends when the link breaks, at the second byte, not at its time-out.
    QCOMPARE(readSome(link, 4, 1000), QByteArray("ab"));
    QCOMPARE(clock.nowMs(), qint64(10));
    QVERIFY(link.isUnplugged());
    char c;
    // Once unplugged, reads and writes fail with -1 straight away and do not wait out their
    // time-outs, so the clock stays at 10 ms.
    QCOMPARE(link.read(&c, 1, 1000), qint64(-1));
    QCOMPARE(link.write("e", 1), qint64(-1));
    QCOMPARE(clock.nowMs(), qint64(10));
}

void TestSimFramework::linkUnpluggedFromTheStart()
{
    ManualClock clock;
    // unplug=0 breaks the link before anything is written.
    SimLink link(std::make_unique<EchoModel>(), faultPlan(QStringLiteral("unplug=0")), clock);
    QVERIFY(link.isUnplugged());
    QCOMPARE(link.write("a", 1), qint64(-1));
    char c;
    QCOMPARE(link.read(&c, 1, 1000), qint64(-1));
    // Neither failed call moved the clock.
    QCOMPARE(clock.nowUs(), qint64(0));
}

void TestSimFramework::purgeDropsOnlyWhatArrived()
{
    ManualClock clock;
    // "ab" is answered at 50 ms; after the jump to 60, "cd" is written and will be answered at
    // 110.
    SimLink link(std::make_unique<EchoModel>(50), FaultPlan(), clock);
    link.write("ab", 2);
    clock.advanceMs(60);
    link.write("cd", 2);
    // Only "ab" has arrived; "cd" is still scheduled.
    QCOMPARE(link.bytesAvailable(), qint64(2));
    link.purgeReceived();
    QCOMPARE(link.bytesAvailable(), qint64(0));
    // The purge left the scheduled answer alone; the read waits from 60 to 110 ms for it.
    QCOMPARE(readSome(link, 2, 100), QByteArray("cd"));
    QCOMPARE(clock.nowMs(), qint64(110));
}

void TestSimFramework::resetDropsPendingAnswers()
{
    ManualClock clock;
    SimLink link(std::make_unique<ScriptedModel>(scenario("on \"AB\" reply \"1\"\n")), FaultPlan(),
                 clock);
    link.write("AB", 2);
    link.write("A", 1); // half a command, forgotten by the reset
    // The reset clears both the answer "1" already scheduled for "AB" and the model's memory of
    // the lone "A".
    link.reset();
    QCOMPARE(link.bytesAvailable(), qint64(0));
    // Without the forgotten "A", "B" alone matches no rule and gets no answer.
    link.write("B", 1);
    QCOMPARE(readAll(link, 100), QByteArray());
    link.write("AB", 2);
    QCOMPARE(readAll(link, 100), QByteArray("1"));
}

void TestSimFramework::answersNeverOvertake()
{
    ManualClock clock;
    // Reply "A" waits 50 ms and reply "B" has no delay, yet "B" must not come first.
    SimLink link(
        std::make_unique<ScriptedModel>(scenario("on \"x\" reply \"A\" after 50 reply \"B\"\n")),
        FaultPlan(), clock);
    link.write("x", 1);
    // Both bytes arrive together at 50 ms, the moment "A" is due.
    QCOMPARE(readSome(link, 2, 1000), QByteArray("AB"));
    QCOMPARE(clock.nowMs(), qint64(50));
}

void TestSimFramework::modelsSeeTheLine()
{
    ManualClock clock;
    auto model = std::make_unique<FixedSpeedModel>();
    FixedSpeedModel *unit = model.get();
    // Pacing makes each answer byte take its time on the line at the current speed.
    SimLink link(std::move(model), faultPlan(QStringLiteral("pace")), clock);
    SerialSettings settings;
    settings.baudRate = 14; // 19200
    link.setLine(LineSettings::fromSerialSettings(settings));
    link.write("P", 1);
    // At 19200 baud the model sends nothing, so the read waits out its 50 ms.
    QCOMPARE(readAll(link, 50), QByteArray());
    settings.baudRate = 12; // 9600
    link.setLine(LineSettings::fromSerialSettings(settings));
    link.write("P", 1);
    const qint64 sentUs = clock.nowUs();
    QCOMPARE(readSome(link, 2, 50), QByteArray("ok"));
    // Paced at 9600 baud: two bytes of ten bits.
    QCOMPARE(clock.nowUs() - sentUs, qint64(2 * 1041));
    // One entry for each setLine, in order, with the codes 14 and 12 turned into speeds.
    QCOMPARE(unit->m_speeds, (QList<qint32>{19200, 9600}));
}

void TestSimFramework::scenarioParses()
{
    QList<ScenarioRule> rules;
    QString error;
    // Comments start at "#" outside quotes, blank lines are skipped, and "after" and "once" belong
    // to the reply or rule they follow.
    QVERIFY2(parseScenario("# comment line\n"
                           "\n"
                           "on \"V\" reply \"VER\\t1\\r\\n\" after 200 # trailing comment\n"
                           "on 44 \"x\\x41\\\\\\\"\" reply 57 \"V\" 55 reply 0d 0A after 5 once\n"
                           "on \"#\"\n",
                           &rules, &error),
             qPrintable(error));
    QCOMPARE(rules.size(), 3);
    QCOMPARE(rules.at(0).pattern, QByteArray("V"));
    QCOMPARE(rules.at(0).replies.size(), 1);
    QCOMPARE(rules.at(0).replies.at(0).bytes, QByteArray("VER\t1\r\n"));
    QCOMPARE(rules.at(0).replies.at(0).delayMs, 200);
    QVERIFY(!rules.at(0).once);
    // Hex 44 and the escape \x41 give "D" and "A"; the escaped backslash and quote give
    // themselves.
    QCOMPARE(rules.at(1).pattern, QByteArray("DxA\\\""));
    QCOMPARE(rules.at(1).replies.size(), 2);
    // Bare hex bytes and quoted text can be mixed in one reply: 57, "V", 55.
    QCOMPARE(rules.at(1).replies.at(0).bytes, QByteArray("WVU"));
    QCOMPARE(rules.at(1).replies.at(0).delayMs, 0);
    // Hex digits are read in either case (0d, 0A); "after 5" sets the delay of the second reply
    // only.
    QCOMPARE(rules.at(1).replies.at(1).bytes, QByteArray("\r\n"));
    QCOMPARE(rules.at(1).replies.at(1).delayMs, 5);
    QVERIFY(rules.at(1).once);
    QCOMPARE(rules.at(2).pattern, QByteArray("#"));
    // The "#" between quotes is a pattern, not a comment, and a rule may have no reply.
    QVERIFY(rules.at(2).replies.isEmpty());
}

void TestSimFramework::scenarioRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no on") << QByteArray("reply 41")
                           << QStringLiteral("scenario line 1: a rule starts with \"on\"");
    QTest::newRow("no pattern") << QByteArray("\non reply 41")
                                << QStringLiteral(
                                       "scenario line 2: \"on\" needs the bytes to wait for");
    QTest::newRow("reply without bytes")
        << QByteArray("on 41 reply") << QStringLiteral("scenario line 1: \"reply\" needs bytes");
    QTest::newRow("bad hex") << QByteArray("on 4G")
                             << QStringLiteral(
                                    "scenario line 1: \"4G\" is neither a hex byte nor a keyword");
    // A bare hex byte must be exactly two digits; three are rejected like any other unknown word.
    QTest::newRow("three digits")
        << QByteArray("on 414")
        << QStringLiteral("scenario line 1: \"414\" is neither a hex byte nor a keyword");
    QTest::newRow("open quote") << QByteArray("on \"abc")
                                << QStringLiteral("scenario line 1: text without closing quote");
    QTest::newRow("bad escape") << QByteArray("on \"\\q\"")
                                << QStringLiteral("scenario line 1: unknown escape \\q");
    QTest::newRow("short hex escape")
        << QByteArray("on \"\\x4\"") << QStringLiteral("scenario line 1: \\x needs two hex digits");
    QTest::newRow("bad delay") << QByteArray("on 41 reply 42 after soon")
                               << QStringLiteral(
                                      "scenario line 1: \"after\" needs a count of milliseconds");
    // "after" is only accepted right after a reply.
    QTest::newRow("delay without reply")
        << QByteArray("on 41 after 5") << QStringLiteral("scenario line 1: unexpected \"after\"");
}

void TestSimFramework::scenarioRejects()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QList<ScenarioRule> rules;
    QString reason;
    QVERIFY(!parseScenario(text, &rules, &reason));
    QCOMPARE(reason, error);
}

void TestSimFramework::scriptedConversation()
{
    ManualClock clock;
    // Rules are tried in order, so the "once" rule for "P" answers before the plain one.
    SimLink link(std::make_unique<ScriptedModel>(scenario("on \"AB\" reply \"1\"\n"
                                                          "on \"P\" reply \"first\" once\n"
                                                          "on \"P\" reply \"again\"\n"
                                                          "on \"Z\"\n")),
                 FaultPlan(), clock);
    // A pattern may arrive in pieces.
    link.write("A", 1);
    // Only half of "AB" has come; the model keeps it and waits.
    QCOMPARE(readAll(link, 10), QByteArray());
    link.write("B", 1);
    QCOMPARE(readAll(link, 10), QByteArray("1"));
    // A "once" rule answers one time; the next matching rule takes over.
    link.write("PP", 2);
    // The first "P" uses up the "once" rule; the second falls through to the next rule for "P".
    QCOMPARE(readAll(link, 10), QByteArray("firstagain"));
    // Bytes no rule can use are dropped; a rule without replies swallows its bytes.
    link.write("qZAxP", 5);
    // "q" matches nothing and is dropped; "Z" is swallowed by its empty rule; "A" starts "AB" but
    // "x" breaks it, so both go; only "P" is answered.
    QCOMPARE(readAll(link, 10), QByteArray("again"));
}

void TestSimFramework::registryFindsModelsByName()
{
    // One registry shared by the whole program, so it also holds fixedSpeedRegistration from this
    // file.
    const ModelRegistry &registry = ModelRegistry::instance();
    QStringList names;
    for (const ModelInfo &model : registry.models())
        names.append(model.name);
    // Sorted by name; the device models of sim/models come in beside these.
    QVERIFY(std::is_sorted(names.cbegin(), names.cend()));
    for (const char *name : {"echo", "fixed-speed", "scripted"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QCOMPARE(registry.find(QStringLiteral("echo"))->title, QStringLiteral("echo device"));

    SimConfig config;
    QString error;
    // The registry makes this model from the registration at the top of this file.
    config.model = QStringLiteral("fixed-speed");
    QVERIFY(registry.create(config, &error));
    QVERIFY(error.isEmpty());

    config.model = QStringLiteral("nope");
    QVERIFY(!registry.create(config, &error));
    // The message lists every known name joined by ", ", in the same sorted order as models().
    QCOMPARE(error, QStringLiteral("unknown simulated device \"nope\" (known: %1)")
                        .arg(names.join(QStringLiteral(", "))));

    config.model = QStringLiteral("echo");
    // The echo model reads its options as it is created, so a bad value makes create fail with a
    // message naming the model.
    config.options.insert(QStringLiteral("delay"), QStringLiteral("-3"));
    QVERIFY(!registry.create(config, &error));
    QCOMPARE(error, QStringLiteral("echo: option delay must be a count of milliseconds"));
}

void TestSimFramework::configurationFromEnvironment()
{
    // The spaces round the model name are trimmed.
    qputenv(ModelVariable, " scripted ");
    qputenv(ScenarioVariable, "/tmp/unit.scenario");
    qputenv(FaultsVariable, "delay=5;pace");
    // Options are split on ";" and their keys and values are trimmed, while the space inside "A B"
    // is kept.
    qputenv(OptionsVariable, "rides=3; name = A B ");
    SimConfig config;
    QString error;
    QVERIFY2(SimConfig::fromEnvironment(&config, &error), qPrintable(error));
    QCOMPARE(config.model, QStringLiteral("scripted"));
    QCOMPARE(config.scenarioPath, QStringLiteral("/tmp/unit.scenario"));
    QCOMPARE(config.faults.delayMs, 5);
    QVERIFY(config.faults.pace);
    QCOMPARE(config.options.value(QStringLiteral("rides")), QStringLiteral("3"));
    QCOMPARE(config.options.value(QStringLiteral("name")), QStringLiteral("A B"));

    // The variables are cleared so that later tests in this process do not see them.
    for (const char *variable : {ModelVariable, ScenarioVariable, FaultsVariable, OptionsVariable})
        qunsetenv(variable);
    QVERIFY(SimConfig::fromEnvironment(&config, &error));
    // With nothing set the model is "echo"; the reused config has its earlier options cleared.
    QCOMPARE(config.model, QStringLiteral("echo"));
    QVERIFY(config.options.isEmpty());
}

void TestSimFramework::badConfiguration_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("error");
    // Each error starts with the name of the variable that holds the bad text, then the parser's
    // own message.
    QTest::newRow("faults") << QByteArray(FaultsVariable) << QByteArray("loud")
                            << QStringLiteral("LOGBRIDGE_SIM_FAULTS: unknown fault \"loud\"");
    QTest::newRow("options")
        << QByteArray(OptionsVariable) << QByteArray("rides")
        << QStringLiteral("LOGBRIDGE_SIM_OPTIONS: bad option \"rides\": expected key=value");
    // The time scale must be a whole number from 1 to 1000, so 0 is rejected.
    QTest::newRow("time scale")
        << QByteArray(TimeScaleVariable) << QByteArray("0")
        << QStringLiteral("LOGBRIDGE_SIM_TIME_SCALE: expected a whole number from 1 to 1000");
}

void TestSimFramework::badConfiguration()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, error);
    qputenv(variable.constData(), value);
    SimConfig config;
    QString reason;
    QVERIFY(!SimConfig::fromEnvironment(&config, &reason));
    // Cleared before the comparison, since a failing QCOMPARE returns at once and would leave the
    // variable set for the tests that follow.
    qunsetenv(variable.constData());
    QCOMPARE(reason, error);
}

QTEST_GUILESS_MAIN(TestSimFramework)
#include "tst_simframework.moc"
