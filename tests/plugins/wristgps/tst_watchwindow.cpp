// Tests the watch plug-in from the main window's side: the real window with the real branding and
// watch plug-ins, the simulated watch behind the stand-in hidapi library, and each of the watch's
// buttons: Open Files into queue rows, Erase, Settings and Update Device.
#include "FileDialogAnswer.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "WidgetLookup.h"

#include "CMainWindowImpl.h"
#include "FirstRunSetup.h"
#include "VLAppContext.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;

namespace {
const QString RunTrainer = QStringLiteral("Timex Run Trainer 2.0");
} // namespace

class TestWatchWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openFilesFillsTheQueue();
    void settingsShowEveryTab();
    void eraseEmptiesTheWatch();
    void updateInstallsTheFirmware();

private:
    QString drive(const QString &relative = QString()) const
    {
        return m_watch.filePath(QStringLiteral("drive")) +
               (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    QString store(const QString &relative) const
    {
        return m_watch.filePath(QStringLiteral("drive.unmounted/")) + relative;
    }
    bool chooseWatch(CMainWindowImpl &window);
    ModalDriver &driver() { return m_fixture.driver(); }

    QTemporaryDir m_watch;
    MainWindowFixture m_fixture;
};

void TestWatchWindow::initTestCase()
{
    // Both variables get the same path, so the simulated watch's drive is also one of the roots
    // searched for watch drives; they must be set before the plug-in is loaded on the next line.
    qputenv("LOGBRIDGE_SIM_WATCH_DRIVE", drive().toLocal8Bit());
    qputenv("LOGBRIDGE_WATCH_DRIVE_ROOTS", drive().toLocal8Bit());
    QString error;
    // Only the watch plug-in is named here; when loading fails, the reason written into error
    // becomes the failure message.
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("wristgps.so")}, &error), qPrintable(error));
}

void TestWatchWindow::init()
{
    // startTest runs first because FirstRunSetup below uses the fixture's database and data
    // folder.
    QVERIFY(m_fixture.startTest());
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
    // As after plugging the watch in: its drive is mounted.
    if (!QFileInfo::exists(drive()) && QFileInfo::exists(store(QString())))
        QVERIFY(QDir().rename(store(QString()), drive()));
}

void TestWatchWindow::cleanup()
{
    m_fixture.endTest();
}

// Returns false as soon as one step fails: a window that is not initialised, no matching device
// entry, or no port entry equal to the drive path.
bool TestWatchWindow::chooseWatch(CMainWindowImpl &window)
{
    return window.isInitialised() && choose(child<QComboBox>(window, "cbDevice"), RunTrainer) &&
           choose(child<QComboBox>(window, "cbDevicePort"), drive());
}

void TestWatchWindow::openFilesFillsTheQueue()
{
    CMainWindowImpl window;
    QVERIFY(chooseWatch(window));
    auto *open = child<QPushButton>(window, "btnDeviceDownload");
    QCOMPARE(open->text(), QStringLiteral("Open Files"));
    // The handler returns false for any dialog without the file table. accept() is invoked through
    // the meta-object, which closes the modal dialog with an accepted result.
    driver().otherDialog = [](QWidget *dialog) {
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        if (!table)
            return false;
        table->selectAll();
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    open->click();
    // An empty list means no message box was raised while the files were opened.
    QCOMPARE(driver().titlesAndTexts(), QStringList());
    // Every listed file was selected, and the queue ends up with four rows.
    QCOMPARE(child<QTableView>(window, "tvQueued")->model()->rowCount(), 4);
}

void TestWatchWindow::settingsShowEveryTab()
{
    CMainWindowImpl window;
    QVERIFY(chooseWatch(window));
    QStringList tabs;
    // tabs is captured by reference so the tab names gathered inside the dialog are still there
    // after click() returns.
    driver().otherDialog = [&](QWidget *dialog) {
        auto *main = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
        if (!main)
            return false;
        for (int tab = 0; tab < main->count(); ++tab)
            tabs.append(main->tabText(tab));
        // Language index 1 is picked here; the check on byte 1266 of the settings file below
        // expects this same value.
        dialog->findChild<QComboBox *>(QStringLiteral("cmbLanguage"))->setCurrentIndex(1);
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    child<QPushButton>(window, "btnDeviceConfig")->click();
    QCOMPARE(tabs, (QStringList{QStringLiteral("Time"), QStringLiteral("Hands Free"),
                                QStringLiteral("Interval Timer"), QStringLiteral("Units"),
                                QStringLiteral("Sensors"), QStringLiteral("User Info"),
                                QStringLiteral("Display"), QStringLiteral("Recovery"),
                                QStringLiteral("Nutrition"), QStringLiteral("Alarm"),
                                QStringLiteral("Zones"), QStringLiteral("Watch"),
                                QStringLiteral("Language")}));
    // The settings file is read under the unmounted name after the dialog has been accepted.
    QCOMPARE(int(readFile(store(QStringLiteral("SETTINGS/M255-1.SET"))).at(1266)), 1);
    QCOMPARE(driver().titlesAndTexts(), QStringList());
}

void TestWatchWindow::eraseEmptiesTheWatch()
{
    CMainWindowImpl window;
    QVERIFY(chooseWatch(window));
    // One Yes is queued for the confirmation box; the check below expects exactly one box.
    driver().answerNext(QMessageBox::Yes);
    child<QPushButton>(window, "btnDeviceClear")->click();
    QCOMPARE(driver().boxes.size(), 1);
    // Only the start of the text is compared; the remainder is not checked.
    QVERIFY(driver().boxes.first().text.startsWith(QLatin1String("The watch holds ")));
    QVERIFY(!QFileInfo::exists(store(QStringLiteral("ACTIVITY"))));
}

void TestWatchWindow::updateInstallsTheFirmware()
{
    const QString file = m_watch.filePath(QStringLiteral("firmware.bin"));
    // The parts are in the opposite order to the plug-in test's firmware file, yet both tests
    // expect the same two output files with the same contents.
    QVERIFY(writeFile(file, QByteArray("255x32") + QByteArray::fromHex("010000000002") + "CC" +
                                QByteArray::fromHex("000000000004") + "MAIN"));
    CMainWindowImpl window;
    QVERIFY(chooseWatch(window));
    driver().otherDialog = chooseFile(file);
    // The window's own question, the file question, the last question before the copy.
    driver().answerNext(QMessageBox::Yes);
    driver().answerNext(QMessageBox::Ok);
    driver().answerNext(QMessageBox::Ok);
    // Here the update is started from the window's menu action instead of a button.
    window.findChild<QAction *>(QStringLiteral("actionUpdateDevice"))->trigger();
    QCOMPARE(readFile(store(QStringLiteral("FIRMWARE/M255F000.bin"))), QByteArray("MAIN"));
    QCOMPARE(readFile(store(QStringLiteral("FIRMWARE/M255C000.bin"))), QByteArray("CC"));
    QVERIFY(driver().boxes.last().text.startsWith(QLatin1String("Firmware download complete.")));
}

QTEST_MAIN(TestWatchWindow)
#include "tst_watchwindow.moc"
