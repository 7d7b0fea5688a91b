// The progress dialog of device operations and the callback pair plug-ins report through.
#include "ProgressDlg.h"

#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <limits>

// Tests a progress dialog and its two static callbacks, reportProgress(context, message, percent)
// and isCancelled(context), which take any QObject pointer and act only when it is a ProgressDlg.
// Each test builds its own dialog, so no state carries from one test to the next. The percent is
// rounded and applied only when the result lies in 0..100. A message either replaces the label or,
// when it reads as an error, is kept as the first error text. A report also runs pending events,
// so queued work goes on while a plug-in reports.
class TestProgressDlg : public QObject
{
    Q_OBJECT

private slots:
    void dialogShape();
    void percentRounding_data();
    void percentRounding();
    void labelAndFirstError();
    void otherContextsAreIgnored();
    void cancelIsReported();
    void escapeClosesOnlyACancellableDialog_data();
    void escapeClosesOnlyACancellableDialog();
    void reportsLetPendingEventsRun();
};

// The dialog is application modal and has a title bar without a close button; reaching 100 does
// not hide it.
void TestProgressDlg::dialogShape()
{
    QWidget window;
    ProgressDlg dialog(&window);
    QCOMPARE(dialog.parentWidget(), &window);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(dialog.errorText.isEmpty());

    // It stays open, with a full bar, when the plug-in reaches 100 %.
    dialog.show();
    ProgressDlg::reportProgress(&dialog, QStringLiteral("Done"), 100);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.value(), 100);
}

// Rows trace the rounding: 100.4 gives 100 and is applied, while 100.5 and 100.6 give 101, which
// is out of range. Halves round upward, so -0.5 gives 0 and 12.5 gives 13. NaN, infinity and
// ±1e300 have no int value and are dropped.
void TestProgressDlg::percentRounding_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("value");
    // The bar starts at 50; values that round outside 0..100 leave it there.
    QTest::newRow("100.4 rounds down to 100") << 100.4 << 100;
    QTest::newRow("100.6 rounds to 101, ignored") << 100.6 << 50;
    QTest::newRow("-0.5 rounds up to 0") << -0.5 << 0;
    QTest::newRow("-0.6 rounds to -1, ignored") << -0.6 << 50;
    QTest::newRow("halves go up") << 12.5 << 13;
    QTest::newRow("100.5 rounds to 101, ignored") << 100.5 << 50;
    QTest::newRow("no number") << std::nan("") << 50;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 50;
    QTest::newRow("far beyond any int") << 1e300 << 50;
    QTest::newRow("far below any int") << -1e300 << 50;
}

void TestProgressDlg::percentRounding()
{
    QFETCH(double, percent);
    ProgressDlg dialog(nullptr);
    // Starting the bar at 50 makes a dropped value show as an unchanged 50.
    dialog.setValue(50);
    ProgressDlg::reportProgress(&dialog, QString(), percent);
    QTEST(dialog.value(), "value");
}

// An error is a message containing "Error:" in that exact case, such as "Read Error: …". Only the
// first error is kept, and an error never replaces the label.
void TestProgressDlg::labelAndFirstError()
{
    ProgressDlg dialog(nullptr);
    dialog.setLabelText(QStringLiteral("Intializing"));

    ProgressDlg::reportProgress(&dialog, QStringLiteral("Reading block 1"), 10);
    QCOMPARE(dialog.labelText(), QStringLiteral("Reading block 1"));

    // An error leaves the label alone and becomes the error text; later errors do not replace it.
    ProgressDlg::reportProgress(&dialog, QStringLiteral("Read Error: timeout on block 2"), 20);
    QCOMPARE(dialog.labelText(), QStringLiteral("Reading block 1"));
    QCOMPARE(dialog.errorText, QStringLiteral("Read Error: timeout on block 2"));
    QCOMPARE(dialog.value(), 20);
    ProgressDlg::reportProgress(&dialog, QStringLiteral("Error: second"), 30);
    QCOMPARE(dialog.errorText, QStringLiteral("Read Error: timeout on block 2"));

    // An empty message moves only the bar; "error:" in other case is no error.
    ProgressDlg::reportProgress(&dialog, QString(), 40);
    QCOMPARE(dialog.labelText(), QStringLiteral("Reading block 1"));
    QCOMPARE(dialog.value(), 40);
    ProgressDlg::reportProgress(&dialog, QStringLiteral("error: retrying"), 45);
    QCOMPARE(dialog.labelText(), QStringLiteral("error: retrying"));
    QCOMPARE(dialog.errorText, QStringLiteral("Read Error: timeout on block 2"));
}

// A context that is a plain object, or null, is ignored without a crash. isCancelled reports false
// for it, and no child object is created on it.
void TestProgressDlg::otherContextsAreIgnored()
{
    QObject plain;
    ProgressDlg::reportProgress(&plain, QStringLiteral("Error: nobody listens"), 10);
    ProgressDlg::reportProgress(nullptr, QStringLiteral("Error: nobody listens"), 10);
    QVERIFY(!ProgressDlg::isCancelled(&plain));
    QVERIFY(!ProgressDlg::isCancelled(nullptr));
    QCOMPARE(plain.children().size(), 0);
}

void TestProgressDlg::cancelIsReported()
{
    ProgressDlg dialog(nullptr);
    dialog.show();
    QVERIFY(!ProgressDlg::isCancelled(&dialog));
    // The Cancel button is the only QPushButton child, so findChild reaches it.
    auto *cancel = dialog.findChild<QPushButton *>();
    QVERIFY(cancel);
    cancel->click();
    QVERIFY(ProgressDlg::isCancelled(&dialog));
}

void TestProgressDlg::escapeClosesOnlyACancellableDialog_data()
{
    QTest::addColumn<bool>("cancellable");
    QTest::newRow("with a Cancel button") << true;
    QTest::newRow("without a Cancel button") << false;
}

// Escape cancels and hides the dialog only when it has a Cancel button; without one, the key
// leaves it open and not cancelled.
void TestProgressDlg::escapeClosesOnlyACancellableDialog()
{
    QFETCH(bool, cancellable);
    ProgressDlg dialog(nullptr);
    if (!cancellable)
        dialog.setCancelButton(nullptr);
    dialog.show();
    // The key event needs the dialog to be exposed on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(ProgressDlg::isCancelled(&dialog), cancellable);
    QCOMPARE(dialog.isVisible(), !cancellable);
}

// The queued lambda runs only if reportProgress processes pending events before it returns.
void TestProgressDlg::reportsLetPendingEventsRun()
{
    ProgressDlg dialog(nullptr);
    bool ran = false;
    QMetaObject::invokeMethod(
        &dialog, [&ran] { ran = true; }, Qt::QueuedConnection);
    ProgressDlg::reportProgress(&dialog, QStringLiteral("Working"), 5);
    QVERIFY(ran);
}

QTEST_MAIN(TestProgressDlg)
#include "tst_progressdlg.moc"
