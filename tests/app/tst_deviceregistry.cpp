// Loading plug-ins from a folder and registering the device kinds they offer.
#include "DevicePluginInterface.h"
#include "PluginLoader.h"
#include "VLAppContext.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Test cases that read a registry filled once in initTestCase; every later slot shares that
// registry and the PluginLoader singleton's state instead of loading its own.
class TestDeviceRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loaderKeepsFailuresAndSkipsForeignInterfaces();
    void registrationOrderAndLookUp();
    void suffixesInRegistrationOrder();
    void defaultsOfTheContract();
    void contextStoresEveryDeviceInTheDatabase();

private:
    // Filled only in initTestCase from the loader's plug-in list; the other slots only read it, so
    // the indices they check follow that single registration.
    DeviceRegistry m_registry;
};

void TestDeviceRegistry::initTestCase()
{
    PluginLoader *loader = PluginLoader::instance();
    loader->setPluginFolder(QStringLiteral(LOGBRIDGE_TEST_PLUGIN_DIR));
    // The spy has to exist before loadAllPlugins runs, or the pluginLoaded signals sent while
    // loading would not be counted.
    QSignalSpy loaded(loader, &PluginLoader::pluginLoaded);
    loader->loadAllPlugins();
    QCOMPARE(loaded.count(), 2); // the fake device plug-in and the foreign one
    m_registry.registerPlugins(loader->plugins());
}

void TestDeviceRegistry::loaderKeepsFailuresAndSkipsForeignInterfaces()
{
    PluginLoader *loader = PluginLoader::instance();
    const QList<PluginLoader::Failure> failures = loader->failures();
    // The folder holds exactly one file that cannot be loaded; the loader records its path and a
    // non-empty reason instead of dropping it.
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().path.endsWith(QStringLiteral("notaplugin.so")));
    QVERIFY(!failures.first().reason.isEmpty());

    QCOMPARE(loader->plugins().size(), 2);
    const QString fake = QStringLiteral(LOGBRIDGE_TEST_PLUGIN_DIR "/fakedevice.so");
    // Loading a path that is already loaded hands back the instance already in the list (here the
    // first one) and adds no duplicate, so the count stays at 2.
    QCOMPARE(loader->loadPlugin(fake), loader->plugins().first());
    QCOMPARE(loader->plugins().size(), 2);

    // A second full scan, limited to the device interface id, adds nothing and removes nothing
    // that was loaded before.
    PluginLoader::instance()->loadAllPlugins({QStringLiteral(DevicePluginInterface_iid)});
    QCOMPARE(loader->plugins().size(), 2);
    QCOMPARE(PluginLoader::interfaceId(fake), QStringLiteral(DevicePluginInterface_iid));
}

void TestDeviceRegistry::registrationOrderAndLookUp()
{
    // The registered plug-ins offer three devices in all; their indices follow registration order,
    // so device id 7 comes first and the device with model "Other" comes third.
    QCOMPARE(m_registry.count(), 3);
    QCOMPARE(m_registry.deviceAt(0)->id, 7);
    QCOMPARE(m_registry.deviceAt(2)->model, QStringLiteral("Other"));
    // deviceAt gives null for any index outside 0..count()-1, for example -1 and 3 here.
    QVERIFY(!m_registry.deviceAt(-1));
    QVERIFY(!m_registry.deviceAt(3));

    int id = -1;
    // Ids 7 and 8 both show "Fake Twin" (see the database rows below); the lookup gives 7, the
    // first registered.
    QVERIFY(m_registry.findDevice(QStringLiteral("Fake Twin"), &id));
    QCOMPARE(id, 7);
    QVERIFY(m_registry.findDevice(QStringLiteral("Fake Other"), &id));
    QCOMPARE(id, 9);
    // The name must match exactly, including case.
    QVERIFY(!m_registry.findDevice(QStringLiteral("fake twin"), &id));
}

void TestDeviceRegistry::suffixesInRegistrationOrder()
{
    QCOMPARE(m_registry.displayNamesForSuffix(QStringLiteral("FIT")),
             (QStringList{QStringLiteral("Fake Twin"), QStringLiteral("Fake Other")}));
    QCOMPARE(m_registry.displayNamesForSuffix(QStringLiteral("raw")),
             QStringList{QStringLiteral("Fake Other")});
    // A suffix that no device claims gives an empty list, not an error.
    QVERIFY(m_registry.displayNamesForSuffix(QStringLiteral("sdx")).isEmpty());
}

void TestDeviceRegistry::defaultsOfTheContract()
{
    // These checks expect the interface's fixed answers: labels, all three capabilities off, and
    // true for confirmErase and reservedFlag.
    DevicePluginInterface *plugin = m_registry.deviceAt(0)->plugin;
    QCOMPARE(plugin->portLabel(7), QStringLiteral("Port:"));
    QCOMPARE(plugin->downloadLabel(7), QStringLiteral("Download"));
    QVERIFY(!plugin->canConfigure(7) && !plugin->canErase(7) && !plugin->canUpdate(7));
    QVERIFY(plugin->confirmErase(7) && plugin->reservedFlag(7));
    QList<CLogbridgeWorkout *> workouts;
    // importFile answers false and leaves the list empty; erase answers true even with null
    // arguments.
    QVERIFY(!plugin->importFile(7, QStringLiteral("x.fit"), nullptr, workouts));
    QVERIFY(plugin->erase(7, QString(), nullptr, nullptr, nullptr));
    QVERIFY(workouts.isEmpty());
}

void TestDeviceRegistry::contextStoresEveryDeviceInTheDatabase()
{
    QTemporaryDir folder;
    VLAppContext context(false);
    QCOMPARE(VLAppContext::instance(), &context);
    // The database has to exist before registerPlugins, which writes one device row for each
    // registered device.
    QVERIFY(context.database().createDatabase(folder.path()));
    context.registerPlugins();
    QCOMPARE(context.devices().count(), 3);

    QSqlQuery query(context.database().database());
    // Ordering by deviceid fixes the row order; ids 7 and 8 share the same manufacturer and model
    // but are still stored as separate rows.
    QVERIFY(query.exec(QStringLiteral("SELECT deviceid, manufacturer, model FROM device "
                                      "ORDER BY deviceid")));
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString());
    QCOMPARE(rows, (QStringList{QStringLiteral("7 Fake Twin"), QStringLiteral("8 Fake Twin"),
                                QStringLiteral("9 Fake Other")}));
}

QTEST_MAIN(TestDeviceRegistry)
#include "tst_deviceregistry.moc"
