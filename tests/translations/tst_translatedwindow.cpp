// Tests the real main window in the language the run names (LOGBRIDGE_TEST_LOCALE, installed the
// way the program installs its translation) with the real device plug-ins: for every device the
// device box and the port box are wide enough for each of their items, closed and in the popup;
// and the progress dialog tells a plug-in's failure from its progress in that language.
#include "MainWindowFixture.h"
#include "WidgetLookup.h"

#include "CMainWindowImpl.h"
#include "FirstRunSetup.h"
#include "ProgressDlg.h"
#include "Startup.h"
#include "VLAppContext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

using namespace testsupport;

namespace {

// The width the box gives the text of its current item, as its style lays the box out.
int textRoom(const QComboBox &box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.currentText = box.currentText();
    option.iconSize = box.iconSize();
    option.subControls = QStyle::SC_All;
    return box.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box)
        .width();
}

// The items of the box that do not fit: closed, the box's text room; open, the popup's rows.
QStringList itemsCutShort(QComboBox &box)
{
    QStringList cut;
    const int room = textRoom(box);
    for (int row = 0; row < box.count(); ++row) {
        const QString text = box.itemText(row);
        const int needed = box.fontMetrics().horizontalAdvance(text);
        if (needed > room)
            cut.append(QStringLiteral("\"%1\" needs %2 px, the box gives %3")
                           .arg(text)
                           .arg(needed)
                           .arg(room));
    }
    box.showPopup();
    const QAbstractItemView *view = box.view();
    for (int row = 0; row < box.count(); ++row) {
        const QModelIndex index = box.model()->index(row, box.modelColumn());
        const int wanted = view->sizeHintForIndex(index).width();
        const int given = view->visualRect(index).width();
        if (given < wanted)
            cut.append(QStringLiteral("\"%1\" in the popup needs %2 px, gets %3")
                           .arg(box.itemText(row))
                           .arg(wanted)
                           .arg(given));
    }
    box.hidePopup();
    return cut;
}

} // namespace

class TestTranslatedWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxesFitTheirItems_data();
    void boxesFitTheirItems();
    void progressTellsFailures_data();
    void progressTellsFailures();

private:
    MainWindowFixture m_fixture;
    QStringList m_devices;
};

void TestTranslatedWindow::initTestCase()
{
    const QString locale = qEnvironmentVariable("LOGBRIDGE_TEST_LOCALE");
    const bool translated =
        Startup::loadTranslation(locale, qEnvironmentVariable("LOGBRIDGE_BIN_DIR"));
    // English is the program's own language: there is no translation to install for it.
    QCOMPARE(translated, locale != QLatin1String("en"));

    QString error;
    QVERIFY2(m_fixture.loadPlugins({QStringLiteral("sdxbrowse.so"),
                                    QStringLiteral("serialports.so"), QStringLiteral("hubmeter.so"),
                                    QStringLiteral("joule.so"), QStringLiteral("cranksix.so"),
                                    QStringLiteral("crankfive.so"), QStringLiteral("wristgps.so")},
                                   &error),
             qPrintable(error));

    // The devices, as the window lists them; the window goes before its context.
    init();
    if (QTest::currentTestFailed())
        return;
    {
        CMainWindowImpl window;
        QVERIFY(window.isInitialised());
        const QComboBox *devices = child<QComboBox>(window, "cbDevice");
        for (int row = 0; row < devices->count(); ++row)
            m_devices.append(devices->itemText(row));
    }
    cleanup();
    QVERIFY(!m_devices.isEmpty());
}

void TestTranslatedWindow::init()
{
    QVERIFY(m_fixture.startTest());
    QVERIFY(FirstRunSetup(m_fixture.context().database(), m_fixture.dataFolder(), nullptr).run());
}

void TestTranslatedWindow::cleanup()
{
    m_fixture.endTest();
}

void TestTranslatedWindow::boxesFitTheirItems_data()
{
    QTest::addColumn<QString>("device");
    for (const QString &device : qAsConst(m_devices))
        QTest::newRow(qPrintable(device)) << device;
}

void TestTranslatedWindow::boxesFitTheirItems()
{
    QFETCH(QString, device);
    CMainWindowImpl window;
    QVERIFY(window.isInitialised());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The window speaks the language of the run.
    const QString deviceLabel = child<QLabel>(window, "lblDevice")->text();
    QCOMPARE(deviceLabel == QLatin1String("Device:"),
             qEnvironmentVariable("LOGBRIDGE_TEST_LOCALE") == QLatin1String("en"));

    auto *devices = child<QComboBox>(window, "cbDevice");
    auto *ports = child<QComboBox>(window, "cbDevicePort");
    QVERIFY(choose(devices, device));
    QVERIFY(ports->count() > 0);
    // The new items' sizes reach the window through its layouts and the window system.
    QStringList cut;
    QTRY_VERIFY2((cut = itemsCutShort(*devices) + itemsCutShort(*ports)).isEmpty(),
                 qPrintable(cut.join(QLatin1String("; "))));
}

void TestTranslatedWindow::progressTellsFailures_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failure");
    QTest::newRow("failure") << QCoreApplication::translate("hubmeter::HubMeterDevice",
                                                            "Error: The download was cancelled.")
                             << true;
    QTest::newRow("progress") << QCoreApplication::translate("HubMeter", "Unpacking Ride Data")
                              << false;
}

void TestTranslatedWindow::progressTellsFailures()
{
    QFETCH(QString, message);
    QFETCH(bool, failure);
    const bool english = qEnvironmentVariable("LOGBRIDGE_TEST_LOCALE") == QLatin1String("en");
    QCOMPARE(message.contains(QLatin1String("Error:")), failure && english);

    QWidget window;
    ProgressDlg dialog(&window);
    ProgressDlg::reportProgress(&dialog, message, 50);
    QCOMPARE(dialog.errorText, failure ? message : QString());
    QCOMPARE(dialog.labelText() == message, !failure);
}

QTEST_MAIN(TestTranslatedWindow)
#include "tst_translatedwindow.moc"
