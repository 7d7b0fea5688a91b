// Tests of the "Uploading" progress dialog: its set-up and how steps move it.
#include "CUploadProgressDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestUploadProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void isSetUpForUploads();
    void percent_data();
    void percent();
    void stepsMoveProgressAndLabel();
};

// Checks that a new dialog starts hidden, with range 0 to 100 and with neither auto-close nor
// auto-reset, so reaching the maximum neither hides nor rewinds it.
void TestUploadProgressDialog::isSetUpForUploads()
{
    CUploadProgressDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Uploading"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(!dialog.autoClose());
    QVERIFY(!dialog.autoReset());
    QCOMPARE(dialog.minimum(), 0);
    QCOMPARE(dialog.maximum(), 100);
    QVERIFY(!dialog.isVisible());

    // begin() both shows the dialog and puts the value back to 0.
    dialog.begin();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.value(), 0);
    // At the end it stays up until the run's end hides it.
    dialog.showStep(QStringLiteral("Uploading workouts for alice"), 3, 3);
    // 3 of 3 gives 3 * 100 / 3 = 100, the maximum.
    QCOMPARE(dialog.value(), 100);
    QVERIFY(dialog.isVisible());

    // Its cancel button is what the worker's cancel() gets connected to.
    QSignalSpy canceled(&dialog, &QProgressDialog::canceled);
    // findChild returns the first QPushButton child, so this relies on the cancel button being the
    // dialog's only push button.
    auto *button = dialog.findChild<QPushButton *>();
    QVERIFY(button);
    QVERIFY(button->isVisible());
    button->click();
    QCOMPARE(canceled.size(), 1);
}

// Rows give the rule percent() must keep: a zero count or a negative index gives -1, otherwise
// index * 100 / count, cut down to a whole number and capped at 100. For example, 2 of 3 gives 200
// / 3 = 66, and 9 of 7 is capped to 100. In the last row, index * 100 is beyond the int range, yet
// the result must still be 100.
void TestUploadProgressDialog::percent_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("percent");
    QTest::newRow("log-in step") << 0 << 0 << -1;
    QTest::newRow("no count") << 1 << 0 << -1;
    QTest::newRow("negative") << -1 << 5 << -1;
    QTest::newRow("first of three") << 1 << 3 << 33;
    QTest::newRow("two of three") << 2 << 3 << 66;
    QTest::newRow("last") << 7 << 7 << 100;
    QTest::newRow("beyond the end") << 9 << 7 << 100;
    QTest::newRow("large") << 2000000000 << 2000000000 << 100;
}

void TestUploadProgressDialog::percent()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, percent);
    QCOMPARE(CUploadProgressDialog::percent(index, count), percent);
}

// 1 of 4 gives 25. A step with count 0 gets -1 from percent(), so the value stays at 25, and a
// second begin() rewinds it to 0.
void TestUploadProgressDialog::stepsMoveProgressAndLabel()
{
    CUploadProgressDialog dialog;
    dialog.begin();
    dialog.showStep(QStringLiteral("Uploading workouts for bob"), 1, 4);
    QCOMPARE(dialog.value(), 25);
    QCOMPARE(dialog.labelText(), QStringLiteral("Uploading workouts for bob"));
    // A step without numbers changes the label only.
    dialog.showStep(QStringLiteral("Logging in carol"), 0, 0);
    QCOMPARE(dialog.value(), 25);
    QCOMPARE(dialog.labelText(), QStringLiteral("Logging in carol"));
    dialog.begin();
    QCOMPARE(dialog.value(), 0);
}

QTEST_MAIN(TestUploadProgressDialog)
#include "tst_uploadprogressdialog.moc"
