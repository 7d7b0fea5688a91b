// Tests that an import stops with "too large" once a file decodes into more samples than the
// budget in "import/maxSamples" allows, through the real SDX and HubMeter plug-ins, and that
// small compressed files that would grow into gigabytes are refused fast.
#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "DeviceRegistry.h"
#include "PluginLoader.h"
#include "SdxTestFiles.h"
#include "TestFiles.h"
#include "WorkoutFileImporter.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString MaxSamplesKey = QStringLiteral("import/maxSamples");

// A HubMeter raw file: the file header, a 0x63 stream header, settings and time records, then
// `count` data records that each give one sample.
QByteArray hubMeterHeader()
{
    return QByteArray::fromHex("1201180300") + "WVU" + QByteArray::fromHex("630100") +
           QByteArray::fromHex("400830010000") + QByteArray::fromHex("600c0f0f0800");
}

QByteArray hubMeterRecords(int count)
{
    return QByteArray::fromHex("8311 23f45a96").repeated(count);
}

// A gzip file of about `size` bytes: a member holding the head, then members that each inflate
// into a MiB of the unit repeated, about a thousand times their size.
QByteArray gzipBomb(const QByteArray &head, const QByteArray &unit, int size)
{
    const QByteArray block = SdxTestFiles::gzip(unit.repeated((1 << 20) / unit.size()));
    return SdxTestFiles::gzip(head) + block.repeated(size / block.size());
}

struct ResultOwner
{
    WorkoutFileImporter::Result &result;
    ~ResultOwner() { qDeleteAll(result.workouts); }
};
} // namespace

class TestImportBudget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stopsPastTheBudget_data();
    void stopsPastTheBudget();
    void smallBombsFailFast_data();
    void smallBombsFailFast();

private:
    WorkoutFileImporter::Result import(const QString &name, const QByteArray &bytes);

    DeviceRegistry m_registry;
    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
    QByteArray m_sdx;
    qint64 m_sdxSamples = 0;
};

void TestImportBudget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_tempRoot.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));
    const QDir devices(qEnvironmentVariable("LOGBRIDGE_BIN_DIR") + QStringLiteral("/devices"));
    PluginLoader *loader = PluginLoader::instance();
    for (const char *plugin : {"sdxbrowse.so", "hubmeter.so"})
        QVERIFY2(loader->loadPlugin(devices.filePath(QString::fromLatin1(plugin))), plugin);
    m_registry.registerPlugins(loader->plugins());

    const auto workouts = SdxTestFiles::richWorkouts(2);
    for (const auto &workout : workouts)
        m_sdxSamples += workout->SamplesCount();
    QVERIFY(m_sdxSamples > 2);
    m_sdx = SdxTestFiles::sdxBytes(workouts);
}

void TestImportBudget::cleanup()
{
    QSettings().remove(MaxSamplesKey);
    QCOMPARE(QDir(m_tempRoot.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

WorkoutFileImporter::Result TestImportBudget::import(const QString &name, const QByteArray &bytes)
{
    const QString file = m_dir.filePath(name);
    QFile::remove(file);
    if (!testsupport::writeFile(file, bytes))
        return {};
    return WorkoutFileImporter(m_registry).importFile(file);
}

void TestImportBudget::stopsPastTheBudget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("samples");
    const QByteArray rides = hubMeterHeader() + hubMeterRecords(300);
    // Two workouts share one budget: the file is what counts.
    QTest::newRow("sdx") << "ride.sdx" << m_sdx << m_sdxSamples;
    QTest::newRow("sdx, compressed") << "ride.sdx.gz" << SdxTestFiles::gzip(m_sdx) << m_sdxSamples;
    QTest::newRow("hubmeter raw") << "ride.raw" << rides << qint64(300);
    QTest::newRow("hubmeter raw, compressed")
        << "ride.raw.gz" << SdxTestFiles::gzip(rides) << qint64(300);
}

// At the limit the file imports whole; one sample less and it is refused with the file's name.
void TestImportBudget::stopsPastTheBudget()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, samples);

    QSettings().setValue(MaxSamplesKey, samples);
    WorkoutFileImporter::Result whole = import(name, bytes);
    const ResultOwner wholeOwner{whole};
    QVERIFY2(whole.imported, qPrintable(whole.error));
    qint64 imported = 0;
    for (CLogbridgeWorkout *workout : qAsConst(whole.workouts)) {
        auto *sdx = dynamic_cast<CLogbridgeSdxWorkout *>(workout);
        QVERIFY(sdx && sdx->workout());
        imported += sdx->workout()->SamplesCount();
    }
    QCOMPARE(imported, samples);

    QSettings().setValue(MaxSamplesKey, samples - 1);
    WorkoutFileImporter::Result refused = import(name, bytes);
    const ResultOwner refusedOwner{refused};
    QVERIFY(!refused.imported);
    QVERIFY(refused.workouts.isEmpty());
    QCOMPARE(refused.error,
             QStringLiteral("too large: %1 holds more than %2 samples").arg(name).arg(samples - 1));
}

void TestImportBudget::smallBombsFailFast_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1 MB of compressed whitespace")
        << "blank.sdx.gz" << gzipBomb("<sdx version=\"1.0\">", " ", 1'000'000);
    QTest::newRow("1.5 MB of compressed HubMeter records")
        << "rides.raw.gz" << gzipBomb(hubMeterHeader(), hubMeterRecords(1), 1'500'000);
}

// With the default budget, a file of a megabyte or two that inflates past what ten million
// samples can need is refused before any plug-in sees it.
void TestImportBudget::smallBombsFailFast()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    WorkoutFileImporter::Result result = import(name, bytes);
    const ResultOwner owner{result};
    QVERIFY(!result.imported);
    QCOMPARE(result.error,
             QStringLiteral("too large: %1 decompresses to more than 656777216 bytes").arg(name));
}

QTEST_GUILESS_MAIN(TestImportBudget)
#include "tst_importbudget.moc"
