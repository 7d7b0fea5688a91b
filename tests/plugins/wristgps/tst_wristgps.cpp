// Tests the watch plug-in through the real plug-in loader, and logbridge-convert on FIT files.
#include "CLogbridgeWorkout.h"
#include "DevicePluginInterface.h"
#include "ProgramRun.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString RunTrainer = QStringLiteral("Timex Run Trainer 2.0");
constexpr int RunTrainerId = 124;

QString fixture(const QString &name)
{
    return QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + name;
}

QStringList progressMessages;

void recordProgress(QObject *, const QString &message, const double &)
{
    progressMessages.append(message);
}

bool neverCancelled(QObject *)
{
    return false;
}

using Run = testsupport::ProgramRun;
} // namespace

class TestWristGps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void describesTheWatch();
    void importsFitFiles();
    void refusesWatchOperations();
    void listsTheWatch();
    void convertsFitAndGzippedFit_data();
    void convertsFitAndGzippedFit();
    void convertReportsRefusals();

private:
    Run convert(const QStringList &arguments) const;
    QString gzip(const QString &source) const;

    QString m_program;
    QTemporaryDir m_dir;
    DevicePluginInterface *m_plugin = nullptr;
};

void TestWristGps::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString bin = qEnvironmentVariable("LOGBRIDGE_BIN_DIR");
    QVERIFY2(!bin.isEmpty(), "LOGBRIDGE_BIN_DIR is not set");
    m_program = QDir(bin).filePath(QStringLiteral("logbridge-convert"));
    QPluginLoader loader(QDir(bin).filePath(QStringLiteral("devices/wristgps.so")));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    m_plugin = qobject_cast<DevicePluginInterface *>(loader.instance());
    QVERIFY(m_plugin);
}

void TestWristGps::describesTheWatch()
{
    QCOMPARE(m_plugin->deviceIds(), QList<int>{RunTrainerId});
    QCOMPARE(m_plugin->displayName(RunTrainerId), RunTrainer);
    QCOMPARE(m_plugin->fileExtensions(RunTrainerId), QStringList{QStringLiteral("fit")});
    QCOMPARE(m_plugin->portLabel(RunTrainerId), QStringLiteral("Browse:"));
    QCOMPARE(m_plugin->downloadLabel(RunTrainerId), QStringLiteral("Open Files"));
    // Until the watch link exists the window offers no port, settings, erase or update.
    QVERIFY(m_plugin->ports(RunTrainerId).isEmpty());
    QVERIFY(!m_plugin->canConfigure(RunTrainerId));
    QVERIFY(!m_plugin->canErase(RunTrainerId));
    QVERIFY(!m_plugin->canUpdate(RunTrainerId));
}

void TestWristGps::importsFitFiles()
{
    QList<CLogbridgeWorkout *> workouts;
    QVERIFY(m_plugin->importFile(
        RunTrainerId, fixture(QStringLiteral("sample_mulitple_header.fit")), nullptr, workouts));
    const auto cleanup = qScopeGuard([&] { qDeleteAll(workouts); });
    QCOMPARE(workouts.size(), 5);
    QCOMPARE(workouts.front()->sportType(), QStringLiteral("Swim"));
    QCOMPARE(workouts.back()->sportType(), QStringLiteral("Run"));
    QVERIFY(workouts.front()->channelMask().contains(QLatin1String("GPS")));

    QList<CLogbridgeWorkout *> none;
    const QString notFit = m_dir.filePath(QStringLiteral("notes.fit"));
    QFile file(notFit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some notes, no activity");
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("notes.fit: refused")));
    QVERIFY(!m_plugin->importFile(RunTrainerId, notFit, nullptr, none));
    QVERIFY(none.isEmpty());
}

void TestWristGps::refusesWatchOperations()
{
    QSqlDatabase db;
    QList<CLogbridgeWorkout *> workouts;
    QString message;
    QObject context;
    progressMessages.clear();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: ")));
    QVERIFY(!m_plugin->download(RunTrainerId, QStringLiteral("/media/watch"), QString(), db,
                                workouts, &context, recordProgress, neverCancelled, message));
    QVERIFY(workouts.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: ")));
    QVERIFY(!m_plugin->erase(RunTrainerId, QStringLiteral("/media/watch"), &context, recordProgress,
                             neverCancelled));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: ")));
    QVERIFY(!m_plugin->update(RunTrainerId, QStringLiteral("/media/watch"), &context,
                              recordProgress, neverCancelled));
    QCOMPARE(progressMessages.size(), 3);
    for (const QString &text : qAsConst(progressMessages))
        QVERIFY2(text.startsWith(QLatin1String("Error: ")) &&
                     text.contains(QLatin1String("not available yet")),
                 qPrintable(text));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: ")));
    QVERIFY(!m_plugin->configure(RunTrainerId, QString(), QString(), db, nullptr));
}

Run TestWristGps::convert(const QStringList &arguments) const
{
    return testsupport::runProgram(m_program, arguments);
}

QString TestWristGps::gzip(const QString &source) const
{
    const QString target = m_dir.filePath(QFileInfo(source).fileName() + QStringLiteral(".gz"));
    const QByteArray bytes = testsupport::readFile(source);
    return !bytes.isEmpty() && testsupport::writeFile(target, SdxTestFiles::gzip(bytes))
               ? target
               : QString();
}

void TestWristGps::listsTheWatch()
{
    const Run run = convert({QStringLiteral("--list-devices")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.split('\n').contains(RunTrainer.toUtf8() + "\t124\tfit"), run.out.constData());
}

void TestWristGps::convertsFitAndGzippedFit_data()
{
    QTest::addColumn<bool>("gzipped");
    QTest::newRow(".fit") << false;
    QTest::newRow(".fit.gz") << true;
}

void TestWristGps::convertsFitAndGzippedFit()
{
    QFETCH(bool, gzipped);
    QString file = fixture(QStringLiteral("activity-small-fenix2-run.fit"));
    if (gzipped)
        file = gzip(file);
    QVERIFY(!file.isEmpty());

    const Run run = convert({file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject document = QJsonDocument::fromJson(run.out).object();
    const QJsonArray files = document.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 1);
    const QJsonObject converted = files.first().toObject();
    QCOMPARE(converted.value(QStringLiteral("device")).toString(), RunTrainer);
    const QJsonArray workouts = converted.value(QStringLiteral("workouts")).toArray();
    QCOMPARE(workouts.size(), 1);
    const QJsonObject workout = workouts.first().toObject();
    QCOMPARE(workout.value(QStringLiteral("sport")).toString(), QStringLiteral("Run"));
    QCOMPARE(workout.value(QStringLiteral("duration")).toDouble(), 2832.0);
    QCOMPARE(workout.value(QStringLiteral("samples")).toArray().size(), 2809);
    QCOMPARE(workout.value(QStringLiteral("segments")).toArray().size(), 4);
    QCOMPARE(
        workout.value(QStringLiteral("device")).toObject().value(QStringLiteral("make")).toString(),
        QStringLiteral("Garmin"));
    // Local time: the test runs 3:30 west of UTC, and the run started at 14:45:08 UTC.
    QCOMPARE(workout.value(QStringLiteral("start")).toString(),
             QStringLiteral("2015-08-15T11:15:08.000"));
    QCOMPARE(workout.value(QStringLiteral("samples"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("1"))
                 .toDouble(),
             69.0);
}

void TestWristGps::convertReportsRefusals()
{
    const QString notFit = m_dir.filePath(QStringLiteral("renamed.fit"));
    QFile file(notFit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0e10000000000000464954210000"));
    file.close();
    QFile original(fixture(QStringLiteral("garmin-fenix-5-run.fit")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray damaged = original.readAll();
    damaged[damaged.size() - 2] = char(damaged.at(damaged.size() - 2) ^ 0x11);
    const QString crcError = m_dir.filePath(QStringLiteral("crc.fit"));
    QFile damagedFile(crcError);
    QVERIFY(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write(damaged);
    damagedFile.close();

    const Run run = convert({notFit, crcError});
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.contains(notFit + QStringLiteral(": refused: no \".FIT\" signature")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("the checksum of file 1 is wrong")), qPrintable(err));
    const QJsonArray files =
        QJsonDocument::fromJson(run.out).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(1).toObject().value(QStringLiteral("workouts")).toArray().size(), 1);
}

QTEST_GUILESS_MAIN(TestWristGps)
#include "tst_wristgps.moc"
