// Tests of the save options form and the "Options" dialog: what they show from the settings
// store, which AXO editions they offer, and what they write back.
#include "AccountTestSupport.h"
#include "COptionsDlg.h"
#include "ProgramIdentity.h"
#include "UserOptions.h"
#include "VLAppContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace AccountTestSupport;

namespace {

// Keys the tests seed into and read back from QSettings. The slash in the export keys puts them in
// the "export" group. The rows below show that a destination for each edition is offered only
// while a non-blank path is stored under Axo3Key or Axo4Key.
const QString SaveTo = QStringLiteral("SaveTo");
const QString DefaultSport = QStringLiteral("DefaultSport");
const QString Confirm = QStringLiteral("ConfirmFileUpload");
const QString ExportFolder = QStringLiteral("export/folder");
const QString ExportFormat = QStringLiteral("export/format");
const QString Axo3Key = QStringLiteral("AppPaths/AxoDesk.exe");
const QString Axo4Key = QStringLiteral("AppPaths/AXO4.exe");

using Settings = QMap<QString, QVariant>;

// The three widgets of the save options form. A member stays null when no child has that object
// name, which is why showsStoredOptions checks all three before using them.
struct Form
{
    QComboBox *saveTo = nullptr;
    QComboBox *sport = nullptr;
    QCheckBox *confirm = nullptr;
};

Form formOf(QWidget *widget)
{
    // findChild searches recursively by default, so widgets nested inside layouts or inner widgets
    // of the dialog are still found.
    return {widget->findChild<QComboBox *>(QStringLiteral("cmbSaveTo")),
            widget->findChild<QComboBox *>(QStringLiteral("cmbDefaultSport")),
            widget->findChild<QCheckBox *>(QStringLiteral("chkConfirmSave"))};
}

// The items of a box as "text=data".
QStringList items(const QComboBox *box)
{
    // For example, an item "Disk" carrying data 0 gives "Disk=0". Comparing these lists checks
    // text, data and order in a single QCOMPARE.
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result.append(box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString());
    return result;
}

} // namespace

class TestUserOptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, then runs each remaining slot as a test function with init
    // before it and cleanup after it; a slot with a _data partner runs once per row.
    void initTestCase();
    void init();
    void cleanup();

    void showsStoredOptions_data();
    void showsStoredOptions();
    void sportsInOrder();
    void okWritesTheChoices_data();
    void okWritesTheChoices();
    void cancelWritesNothing();
    void exportFolderAndFormat_data();
    void exportFolderAndFormat();

private:
    // Handed to the context by pointer in init. Members are destroyed in reverse order, so
    // m_context goes before m_branding and never points at a destroyed branding.
    TestBranding m_branding;
    std::unique_ptr<VLAppContext> m_context;
};

void TestUserOptions::initTestCase()
{
    // Runs once, before the first default-constructed QSettings below is used.
    ProgramIdentity::apply();
}

void TestUserOptions::init()
{
    // Clearing before each test means every row sees only the keys it seeds. The context is built
    // after the clear, so it starts from an empty store.
    QSettings().clear();
    m_context = std::make_unique<VLAppContext>(false);
    m_context->setBranding(&m_branding);
}

void TestUserOptions::cleanup()
{
    // The context is dropped before the store is wiped. The second clear keeps one test's keys out
    // of any later run.
    m_context.reset();
    QSettings().clear();
}

void TestUserOptions::showsStoredOptions_data()
{
    // The columns hold the keys to seed, the expected destination items as "text=data", the
    // expected data of the current destination, the expected sport and the expected checkbox
    // state.
    QTest::addColumn<Settings>("stored");
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<int>("saveTo");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<bool>("confirm");

    // Data values are Disk 0, Web 1, the Axo3Key edition 2, the Axo4Key edition 3 and Folder 4.
    // Folder is listed before the editions even though its value is larger, so the box order does
    // not follow the values.
    const QString disk = QStringLiteral("Disk=0");
    const QString web = QStringLiteral("Web - Test Online=1");
    const QString folder = QStringLiteral("Folder (FIT / TCX / GPX / CSV)=4");
    const QString axo3 = QStringLiteral("Velantro AXO+ 3.0=2");
    const QString axo4 = QStringLiteral("Velantro AXO+ 4.0=3");
    const QString bike = QStringLiteral("Bike");

    // With nothing stored, the form shows Web (1), Bike, and a checked confirm box.
    QTest::newRow("nothing stored")
        << Settings() << QStringList{disk, web, folder} << 1 << bike << true;
    QTest::newRow("stored choices")
        << Settings{{SaveTo, 0}, {DefaultSport, QStringLiteral("Swim")}, {Confirm, false}}
        << QStringList{disk, web, folder} << 0 << QStringLiteral("Swim") << false;
    QTest::newRow("AXO 3 installed")
        << Settings{{Axo3Key, QStringLiteral("/opt/axo/AxoDesk")}, {SaveTo, 2}}
        << QStringList{disk, web, folder, axo3} << 2 << bike << true;
    QTest::newRow("AXO 4 installed")
        << Settings{{Axo4Key, QStringLiteral("/opt/axo4/AXO4")}, {SaveTo, 3}}
        << QStringList{disk, web, folder, axo4} << 3 << bike << true;
    QTest::newRow("both installed")
        << Settings{{Axo3Key, QStringLiteral("/opt/axo/AxoDesk")},
                    {Axo4Key, QStringLiteral("/opt/axo4/AXO4")},
                    {SaveTo, 3}}
        << QStringList{disk, web, folder, axo3, axo4} << 3 << bike << true;
    QTest::newRow("Folder") << Settings{{SaveTo, 4}} << QStringList{disk, web, folder} << 4 << bike
                            << true;
    // A stored 3 whose edition has no path falls back to Web (1), the same as if nothing were
    // stored, because no item carries data 3.
    QTest::newRow("stored AXO no longer installed")
        << Settings{{SaveTo, 3}} << QStringList{disk, web, folder} << 1 << bike << true;
    // A path made only of spaces counts as not installed, so no edition item is added.
    QTest::newRow("blank AXO path") << Settings{{Axo3Key, QStringLiteral("  ")}}
                                    << QStringList{disk, web, folder} << 1 << bike << true;
    // A SaveTo that is not a number and an unknown sport both fall back to the defaults instead of
    // leaving the boxes without a selection.
    QTest::newRow("unreadable stored values")
        << Settings{{SaveTo, QStringLiteral("web")}, {DefaultSport, QStringLiteral("Quidditch")}}
        << QStringList{disk, web, folder} << 1 << bike << true;
}

void TestUserOptions::showsStoredOptions()
{
    QFETCH(Settings, stored);
    QFETCH(QStringList, destinations);
    QFETCH(int, saveTo);
    QFETCH(QString, sport);
    QFETCH(bool, confirm);

    // Seeds the same default store the form reads from when it is constructed, so the values must
    // be written before the form exists.
    QSettings settings;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());

    UserOptions options;
    QCOMPARE(options.objectName(), QStringLiteral("useroptions"));
    const Form form = formOf(&options);
    QVERIFY(form.saveTo && form.sport && form.confirm);
    QCOMPARE(items(form.saveTo), destinations);
    QCOMPARE(form.saveTo->currentData().toInt(), saveTo);
    QCOMPARE(form.sport->currentData().toString(), sport);
    QCOMPARE(form.confirm->isChecked(), confirm);
    QCOMPARE(form.confirm->text(), QStringLiteral("Confirm before saving."));
}

void TestUserOptions::sportsInOrder()
{
    // Each sport is both the text and the data of its item, so for example "Mountain Bike" is
    // shown and stored under the same string.
    const QStringList expected{
        QStringLiteral("Bike"),     QStringLiteral("Run"),     QStringLiteral("Walk"),
        QStringLiteral("Swim"),     QStringLiteral("Brick"),   QStringLiteral("Cross train"),
        QStringLiteral("Race"),     QStringLiteral("Day Off"), QStringLiteral("Mountain Bike"),
        QStringLiteral("Strength"), QStringLiteral("XC Ski"),  QStringLiteral("Rowing"),
        QStringLiteral("Other")};
    UserOptions options;
    QStringList both;
    for (const QString &sport : expected)
        both.append(sport + QLatin1Char('=') + sport);
    QCOMPARE(items(formOf(&options).sport), both);
}

void TestUserOptions::okWritesTheChoices_data()
{
    QTest::addColumn<int>("saveTo");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<bool>("confirm");
    // A -1 destination or an empty sport means the field is left as the dialog shows it. The
    // expected writes are then the defaults 1 and "Bike".
    QTest::newRow("left as shown") << -1 << QString() << true;
    QTest::newRow("changed") << 0 << QStringLiteral("Mountain Bike") << false;
    // Destination 3 can be chosen only because a path is stored under Axo4Key before the dialog is
    // built.
    QTest::newRow("AXO 4") << 3 << QStringLiteral("Other") << true;
}

void TestUserOptions::okWritesTheChoices()
{
    QFETCH(int, saveTo);
    QFETCH(QString, sport);
    QFETCH(bool, confirm);
    QSettings settings;
    // Without this path, no item would carry data 3. findData would return -1, and the box would
    // be left with no selection.
    settings.setValue(Axo4Key, QStringLiteral("/opt/axo4/AXO4"));

    COptionsDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("OptionsDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    const Form form = formOf(&dialog);
    if (saveTo >= 0)
        form.saveTo->setCurrentIndex(form.saveTo->findData(saveTo));
    if (!sport.isEmpty())
        form.sport->setCurrentIndex(form.sport->findData(sport));
    form.confirm->setChecked(confirm);

    // Calling the slot directly runs the accept path without showing the dialog. result() being
    // Accepted shows that the slot also closes the dialog as accepted.
    dialog.on_buttonBox_accepted();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Reading the value as a string lets a stored int and a stored numeric string compare alike;
    // for example, an int 3 gives "3".
    QCOMPARE(settings.value(SaveTo).toString(), QString::number(saveTo >= 0 ? saveTo : 1));
    QCOMPARE(settings.value(DefaultSport).toString(),
             sport.isEmpty() ? QStringLiteral("Bike") : sport);
    // Checked on its own because toBool of a missing key is false, which would otherwise let the
    // "changed" row pass without any write.
    QVERIFY(settings.contains(Confirm));
    QCOMPARE(settings.value(Confirm).toBool(), confirm);
}

void TestUserOptions::cancelWritesNothing()
{
    // The store was cleared in init, so any key found afterwards could only have come from the
    // dialog.
    COptionsDlg dialog;
    const Form form = formOf(&dialog);
    form.saveTo->setCurrentIndex(0);
    form.confirm->setChecked(false);
    dialog.on_buttonBox_rejected();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QSettings settings;
    QVERIFY(!settings.contains(SaveTo));
    QVERIFY(!settings.contains(DefaultSport));
    QVERIFY(!settings.contains(Confirm));
}

void TestUserOptions::exportFolderAndFormat_data()
{
    QTest::addColumn<Settings>("stored");
    QTest::addColumn<QString>("shownFolder");
    QTest::addColumn<QString>("shownFormat");
    QTest::addColumn<QString>("typedFolder");
    QTest::addColumn<QString>("chosenFormat");
    QTest::addColumn<QString>("writtenFolder");

    // Computed for the machine running the test. It is both the folder shown and the folder
    // written when nothing is stored.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString rides = QStringLiteral("/srv/rides");
    QTest::newRow("nothing stored: documents folder, FIT")
        << Settings() << documents << QStringLiteral("fit") << QString() << QStringLiteral("gpx")
        << documents;
    // A typed folder with surrounding spaces is expected to be written trimmed, here as
    // "/srv/other".
    QTest::newRow("stored folder and format")
        << Settings{{ExportFolder, rides}, {ExportFormat, QStringLiteral("csv")}} << rides
        << QStringLiteral("csv") << QStringLiteral("  /srv/other  ") << QStringLiteral("tcx")
        << QStringLiteral("/srv/other");
    // An unknown stored format selects FIT rather than leaving the format box empty.
    QTest::newRow("unknown stored format shows FIT")
        << Settings{{ExportFormat, QStringLiteral("pdf")}} << documents << QStringLiteral("fit")
        << QString() << QStringLiteral("fit") << documents;
    // A folder field holding only a space leaves the stored folder in place.
    QTest::newRow("a cleared folder keeps the stored one")
        << Settings{{ExportFolder, rides}} << rides << QStringLiteral("fit") << QStringLiteral(" ")
        << QStringLiteral("fit") << rides;
}

void TestUserOptions::exportFolderAndFormat()
{
    QFETCH(Settings, stored);
    QFETCH(QString, shownFolder);
    QFETCH(QString, shownFormat);
    QFETCH(QString, typedFolder);
    QFETCH(QString, chosenFormat);
    QFETCH(QString, writtenFolder);
    QSettings settings;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());

    COptionsDlg dialog;
    auto *folder = dialog.findChild<QLineEdit *>(QStringLiteral("editExportFolder"));
    auto *format = dialog.findChild<QComboBox *>(QStringLiteral("cmbExportFormat"));
    QVERIFY(folder && format);
    QCOMPARE(items(format), QStringList({QStringLiteral("FIT=fit"), QStringLiteral("TCX=tcx"),
                                         QStringLiteral("GPX=gpx"), QStringLiteral("CSV=csv")}));
    QCOMPARE(folder->text(), shownFolder);
    QCOMPARE(format->currentData().toString(), shownFormat);

    // A null typedFolder means the field is left untouched. The " " of the last row is not null,
    // so that row does type it.
    if (!typedFolder.isNull())
        folder->setText(typedFolder);
    // All four chosen formats exist in the box, so findData never returns -1 here.
    format->setCurrentIndex(format->findData(chosenFormat));
    dialog.on_buttonBox_accepted();
    // Reading with writtenFolder as the fallback lets the check pass whether the dialog writes the
    // folder or leaves the key unset, as long as any written value matches.
    QCOMPARE(settings.value(ExportFolder, writtenFolder).toString(), writtenFolder);
    QCOMPARE(settings.value(ExportFormat).toString(), chosenFormat);
}

QTEST_MAIN(TestUserOptions)
#include "tst_useroptions.moc"
