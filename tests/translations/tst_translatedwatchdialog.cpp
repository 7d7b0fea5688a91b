// The watch's settings dialog with the German translation installed: none of its tabs shows an
// English text that the translation puts into other words, so no text of it escaped marking.
#include "TsFile.h"

#include "DialogImpl.h"
#include "QextHidDevice.h"
#include "SimulatedWatchBackend.h"
#include "WristGpsDevice.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using translations::TsFile;
using translations::TsMessage;

// initTestCase builds the backend, device and dialog once for all rows, and cleanupTestCase frees
// them. The data function and the test both look the tab widget up by its object name.
class TestTranslatedWatchDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabShowsNoEnglishText_data();
    void tabShowsNoEnglishText();

private:
    QSet<QString> m_english; // sources whose translation differs from them
    QTranslator m_translator;
    std::unique_ptr<SimulatedWatchBackend> m_backend;
    std::unique_ptr<WristGpsDevice> m_device;
    std::unique_ptr<DialogImpl> m_dialog;
};

void TestTranslatedWatchDialog::initTestCase()
{
    QFile file(QStringLiteral(LOGBRIDGE_TS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TsFile ts;
    QString error;
    QVERIFY2(translations::readTsFile(&file, &ts, &error), qPrintable(error));
    for (const TsMessage &message : qAsConst(ts.messages)) {
        // Plural messages are left out. value(0) is empty for a message without translations, so
        // an untranslated source is collected too. A source whose translation is identical to it
        // is not collected, since showing it proves nothing.
        if (!message.numerus && message.translations.value(0) != message.source)
            m_english.insert(message.source);
    }
    // The .qm is looked up by the .ts file's base name in the binary folder.
    QVERIFY(m_translator.load(QFileInfo(file).completeBaseName(),
                              qEnvironmentVariable("LOGBRIDGE_BIN_DIR")));
    QCoreApplication::installTranslator(&m_translator);

    m_backend = std::make_unique<SimulatedWatchBackend>();
    // The backend created just before must be the only watch port found.
    const QStringList ports = WatchLocator::listWatchPorts();
    QCOMPARE(ports.size(), 1);
    m_device = std::make_unique<WristGpsDevice>(WatchLocator::openWatchPort(ports.first()),
                                                QDir(m_backend->drive()));
    m_dialog = std::make_unique<DialogImpl>(m_device.get());
    QVERIFY(m_dialog->load());
}

void TestTranslatedWatchDialog::cleanupTestCase()
{
    // Freed in the reverse order of creation: the dialog was built on the device, and the device
    // on the backend's drive. The translator is removed last.
    m_dialog.reset();
    m_device.reset();
    m_backend.reset();
    QCoreApplication::removeTranslator(&m_translator);
}

void TestTranslatedWatchDialog::tabShowsNoEnglishText_data()
{
    QTest::addColumn<int>("tab");
    const auto *tabs = m_dialog->findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
    QVERIFY(tabs);
    // Rows are named by the tab text as the installed translation shows it.
    for (int tab = 0; tab < tabs->count(); ++tab)
        QTest::newRow(qPrintable(tabs->tabText(tab))) << tab;
}

void TestTranslatedWatchDialog::tabShowsNoEnglishText()
{
    QFETCH(int, tab);
    const auto *tabs = m_dialog->findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
    QWidget *page = tabs->widget(tab);
    QStringList shown{tabs->tabText(tab)};
    // Only the tab title, labels and combo-box items are checked, and a text counts only when it
    // equals a collected source exactly.
    for (const QLabel *label : page->findChildren<QLabel *>())
        shown.append(label->text());
    for (const QComboBox *box : page->findChildren<QComboBox *>()) {
        // The watch's languages are listed by their own names, English among them.
        if (box->objectName() == QLatin1String("cmbLanguage"))
            continue;
        for (int row = 0; row < box->count(); ++row)
            shown.append(box->itemText(row));
    }
    QStringList english;
    for (const QString &text : qAsConst(shown)) {
        if (m_english.contains(text))
            english.append(text);
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1String(" | "))));
}

QTEST_MAIN(TestTranslatedWatchDialog)
#include "tst_translatedwatchdialog.moc"
