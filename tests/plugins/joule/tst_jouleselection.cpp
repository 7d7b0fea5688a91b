// The ride selection dialog and its table model.
#include "WorkoutSelectDialog.h"
#include "WorkoutSelectTableModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace Joule;

namespace {

RideSummaries rides()
{
    RideSummaries list;
    for (int i = 0; i < 3; ++i) {
        RideSummary ride;
        // Indices count down (2, 1, 0) against list order, so ticksSelectRides can show that
        // selectedSummaries follows the list and not the index.
        ride.index = quint16(2 - i);
        ride.start = QDateTime(QDate(2012, 3, 4 + i), QTime(7, 15, 30));
        // Row 1 gets 7450 s, which the model shows as 02:04:10 (2×3600 + 4×60 + 10).
        ride.duration = 3725 * (i + 1);
        // The quint64 cast keeps the product in 64 bits: row 1 gets 3218688 mm, shown as 2.00 in
        // miles and 3.22 in kilometres.
        ride.distance = 1609344 * quint64(i + 1);
        ride.pageCount = 5;
        list.append(ride);
    }
    return list;
}

// The OK button is reached through the dialog's child box named buttonBox, the same lookup every
// dialog test uses.
QPushButton *okButton(WorkoutSelectDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok);
}

} // namespace

class TestJouleSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void durationText_data();
    void durationText();
    void distanceText_data();
    void distanceText();
    void modelPassesTheChecker();
    void ticksSelectRides();
    void okButtonFollowsTheSelection();
    void unitsAreRemembered();
    void modesShapeTheDialog_data();
    void modesShapeTheDialog();
};

// QSettings is wiped before each test, so a unit or summary-data choice stored by one test cannot
// change another's defaults; unitsAreRemembered expects index 0 at first.
void TestJouleSelection::init()
{
    QSettings().clear();
}

void TestJouleSelection::durationText_data()
{
    // -1 stands for an unknown duration and shows as dashes; hours do not wrap at a day, so 90061
    // s = 25×3600 + 61 shows as 25:01:01.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("3725 s") << 3725 << QStringLiteral("01:02:05");
    QTest::newRow("unknown") << -1 << QStringLiteral("--:--:--");
    QTest::newRow("zero") << 0 << QStringLiteral("00:00:00");
    QTest::newRow("59 s") << 59 << QStringLiteral("00:00:59");
    QTest::newRow("60 s carries") << 60 << QStringLiteral("00:01:00");
    QTest::newRow("3600 s carries") << 3600 << QStringLiteral("01:00:00");
    QTest::newRow("over a day") << 90061 << QStringLiteral("25:01:01");
}

void TestJouleSelection::durationText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(WorkoutSelectTableModel::durationText(seconds), text);
}

void TestJouleSelection::distanceText_data()
{
    // Unit 0 is miles and unit 1 kilometres, always with two decimals; 1609344 mm is one mile,
    // 1.61 km.
    QTest::addColumn<quint64>("millimetres");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("a mile in miles") << quint64(1609344) << 0 << QStringLiteral("1.00");
    QTest::newRow("a mile in kilometres") << quint64(1609344) << 1 << QStringLiteral("1.61");
    QTest::newRow("nothing") << quint64(0) << 0 << QStringLiteral("0.00");
    QTest::newRow("a marathon") << quint64(42195000) << 1 << QStringLiteral("42.20");
}

void TestJouleSelection::distanceText()
{
    QFETCH(quint64, millimetres);
    QFETCH(int, units);
    QFETCH(QString, text);
    QCOMPARE(WorkoutSelectTableModel::distanceText(millimetres, units), text);
}

void TestJouleSelection::modelPassesTheChecker()
{
    const RideSummaries summaries = rides();
    WorkoutSelectTableModel model(&summaries);
    // The tester watches the model for the rest of this test, so the select-all, unit and
    // select-none calls below are also checked for consistent signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Duration"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("02:04:10"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("2.00"));
    // Only column 0 carries a check state, and each row starts unchecked.
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
    QCOMPARE(model.index(0, 3).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    // The link text passed here does not matter to the outcome; ticksSelectRides makes the same
    // calls with an empty string and still gets all and then none.
    model.SelectAllClicked(QStringLiteral("All"));
    model.DistanceUnitsChanged(1);
    // After switching to unit 1, row 1's 3218688 mm reads 3.22 km.
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("3.22"));
    model.SelectNoneClicked(QStringLiteral("None"));
}

void TestJouleSelection::ticksSelectRides()
{
    const RideSummaries summaries = rides();
    WorkoutSelectTableModel model(&summaries);
    // The spy records the selected count after each change. The expected 1, 2, 3, 0, 1 comes from
    // two ticks, select all, select none and one more tick; the refused tick on column 1 emits
    // nothing.
    QSignalSpy counts(&model, &WorkoutSelectTableModel::SelectedItemsChanged);
    QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    // setData with a check state on any column but 0 is refused and returns false.
    QVERIFY(!model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    // In list order, whatever order they were ticked in.
    const RideSummaries selected = model.selectedSummaries();
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected[0].index, quint16(2));
    QCOMPARE(selected[1].index, quint16(0));
    model.SelectAllClicked(QString());
    model.SelectNoneClicked(QString());
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QList<int> emitted;
    for (const QList<QVariant> &signal : counts)
        emitted.append(signal[0].toInt());
    QCOMPARE(emitted, (QList<int>{1, 2, 3, 0, 1}));
}

void TestJouleSelection::okButtonFollowsTheSelection()
{
    const RideSummaries summaries = rides();
    WorkoutSelectDialog dialog(WorkoutSelectDialog::DownloadJouleGps, &summaries);
    QPushButton *ok = okButton(dialog);
    // OK starts enabled, so this dialog opens with at least one ride ticked, although a bare model
    // starts with none.
    QVERIFY(ok->isEnabled());
    dialog.model()->SelectNoneClicked(QString());
    QVERIFY(!ok->isEnabled());
    // OK follows the count: ticking one row enables it, and unticking that same row disables it
    // again.
    dialog.model()->setData(dialog.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(ok->isEnabled());
    dialog.model()->setData(dialog.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(!ok->isEnabled());
    // The links reach the model.
    emit dialog.findChild<QLabel *>(QStringLiteral("lblSelectAll"))
        ->linkActivated(QStringLiteral("All"));
    // Emitting linkActivated by hand stands in for a click on the label, showing that the link
    // reaches the model's select-all.
    QCOMPARE(dialog.selectedSummaries().size(), 3);
    QVERIFY(ok->isEnabled());
}

void TestJouleSelection::unitsAreRemembered()
{
    const RideSummaries summaries = rides();
    {
        WorkoutSelectDialog dialog(WorkoutSelectDialog::DownloadJoule10, &summaries);
        auto *units = dialog.findChild<QComboBox *>(QStringLiteral("distanceUnitsComboBox"));
        QCOMPARE(units->currentIndex(), 0);
        QCOMPARE(units->itemText(1), QStringLiteral("Kilometers"));
        units->setCurrentIndex(1);
        QCOMPARE(dialog.model()->index(0, 3).data().toString(), QStringLiteral("1.61"));
    }
    // The key sits under joulegps even though this dialog was in Joule 1.0 mode, so every mode
    // shares it; the Erase dialog below reads it back as 1.
    QCOMPARE(QSettings().value(QStringLiteral("device/joulegps/DistanceUnits")).toInt(), 1);
    WorkoutSelectDialog again(WorkoutSelectDialog::Erase, &summaries);
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("distanceUnitsComboBox"))->currentIndex(),
             1);
}

void TestJouleSelection::modesShapeTheDialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("summaryData");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<bool>("checkBoxShown");
    QTest::addColumn<bool>("checkBoxChecked");
    // Only the two GPS rows expect the check box to show, with its tick taken from the stored
    // setting; in the other rows it is hidden and unticked even with the setting true.
    QTest::newRow("Joule 1.0") << 0 << true << QStringLiteral("Select rides to download...")
                               << QStringLiteral("Download") << false << false;
    QTest::newRow("Joule GPS, summary data on")
        << 1 << true << QStringLiteral("Select rides to download...") << QStringLiteral("Download")
        << true << true;
    QTest::newRow("Joule GPS, summary data off")
        << 1 << false << QStringLiteral("Select rides to download...") << QStringLiteral("Download")
        << true << false;
    QTest::newRow("erase") << 2 << true << QStringLiteral("Select rides to erase...")
                           << QStringLiteral("Erase") << false << false;
}

void TestJouleSelection::modesShapeTheDialog()
{
    QFETCH(int, mode);
    QFETCH(bool, summaryData);
    QFETCH(QString, title);
    QFETCH(QString, okText);
    QFETCH(bool, checkBoxShown);
    QFETCH(bool, checkBoxChecked);
    // The setting is written before the dialog is built, because the dialog reads it at
    // construction.
    QSettings().setValue(QStringLiteral("device/joulegps/UseDeviceSummaryData"), summaryData);
    const RideSummaries summaries = rides();
    WorkoutSelectDialog dialog(WorkoutSelectDialog::Mode(mode), &summaries);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(okButton(dialog)->text(), okText);
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("useDeviceSummaryDataCheckBox"));
    // isVisibleTo is used because the dialog itself is never shown, so isVisible would be false
    // for every child.
    QCOMPARE(box->isVisibleTo(&dialog), checkBoxShown);
    QCOMPARE(box->isChecked(), checkBoxChecked);
    if (!checkBoxShown)
        return;
    // Ticking it is remembered.
    box->setChecked(!checkBoxChecked);
    QCOMPARE(QSettings().value(QStringLiteral("device/joulegps/UseDeviceSummaryData")).toBool(),
             !checkBoxChecked);
}

QTEST_MAIN(TestJouleSelection)
#include "tst_jouleselection.moc"
