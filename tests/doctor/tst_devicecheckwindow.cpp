// Help > Check Devices... in the real main window: the dialog shows the device check of this
// machine under the program's own settings.
#include "FtdiAdapter.h"
#include "MainWindowFixture.h"
#include "WidgetLookup.h"

#include "CMainWindowImpl.h"
#include "FirstRunSetup.h"
#include "ProgramIdentity.h"
#include "VLAppContext.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QSettings>
#include <QtTest>

using namespace testsupport;

class TestDeviceCheckWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogShowsTheFindings();

private:
    // Shared by both slots: initTestCase loads the plugins once, and the test slot then opens and
    // closes a single test on it with startTest and endTest.
    MainWindowFixture m_fixture;
};

void TestDeviceCheckWindow::initTestCase()
{
    QString error;
    // The plugin list is empty; on failure loadPlugins fills error, which QVERIFY2 prints.
    QVERIFY2(m_fixture.loadPlugins({}, &error), qPrintable(error));
}

void TestDeviceCheckWindow::dialogShowsTheFindings()
{
    QVERIFY(m_fixture.startTest());
    // The first-run setup writes into the fixture's database and data folder before any window
    // exists, so the window built below starts from a set-up state.
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
    {
        // The braces destroy this QSettings, which writes the values out, before the main window's
        // device check reads them.
        QSettings settings{QLatin1String(ProgramIdentity::OrganizationName),
                           QLatin1String(ProgramIdentity::ApplicationName)};
        settings.setValue(FtdiAdapter::BackendKey, QStringLiteral("serial"));
        settings.setValue(FtdiAdapter::PortKey, QStringLiteral("/dev/pts/99"));
    }
    QString title;
    QStringList lines;
    // Returns false for any widget that is not a QDialog holding a "deviceCheckLines" text, so
    // only the device check dialog is read; that one has its title and lines recorded and is then
    // rejected, which closes it.
    m_fixture.driver().otherDialog = [&](QWidget *widget) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        auto *text = widget->findChild<QPlainTextEdit *>(QStringLiteral("deviceCheckLines"));
        if (!dialog || !text)
            return false;
        title = dialog->windowTitle();
        lines = text->toPlainText().split(QLatin1Char('\n'));
        dialog->reject();
        return true;
    };

    {
        // The window lives only inside this block, so it is gone before endTest closes the test.
        CMainWindowImpl window;
        QVERIFY(window.isInitialised());
        child<QAction>(window, "actionCheck_Devices")->trigger();
    }
    m_fixture.endTest();

    // The title and lines were filled by the callback; if the dialog never appeared, both stay
    // empty and these checks fail.
    QCOMPARE(title, QStringLiteral("Check Devices"));
    QVERIFY2(lines.contains(QStringLiteral(
                 "OK   FTDI adapters (HubMeter USB cradle, Joule, SRM PowerControl VI/7): the "
                 "kernel's serial driver will be used, on /dev/pts/99. The setting "
                 "\"ftdi/backend\" asks for the serial driver. The setting \"ftdi/port\" names "
                 "its port.")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // One line a finding, each with its verdict first.
    for (const QString &line : qAsConst(lines))
        QVERIFY2(line.startsWith(QLatin1String("OK   ")) ||
                     line.startsWith(QLatin1String("FIX  ")) ||
                     line.startsWith(QLatin1String("NOTE ")),
                 qPrintable(line));
}

QTEST_MAIN(TestDeviceCheckWindow)
#include "tst_devicecheckwindow.moc"
