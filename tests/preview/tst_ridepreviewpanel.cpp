// The preview panel drawn offscreen, and the queue's "Preview..." that opens it and makes it
// follow the selected row.
#include "CSdxWorkout.h"
#include "CWorkoutTableModel.h"
#include "QueuePreview.h"
#include "RidePreviewPanel.h"
#include "TestDeviceScript.h"
#include "WorkoutQueue.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtTest>

// Lets QChartView, QChart, QLineSeries and QAbstractSeries be named here without their QtCharts
// namespace prefix.
QT_CHARTS_USE_NAMESPACE

namespace {

// A ride of power (with a pause) and, when asked, positions; two laps.
CLogbridgeWorkout *ride(int hour, bool positions)
{
    // The caller takes the returned workout: drawsWhatTheRideHas wraps it in a std::unique_ptr and
    // QueueWindow hands it to the queue through adopt.
    auto *document = new CSdxWorkout;
    document->setTime(QDateTime(QDate(2024, 5, 3), QTime(hour, 0), Qt::UTC));
    // The hour becomes the last device field, so the panel heading reads "Unit 7" or "Unit 8"; the
    // tests below tell the rides apart by that text.
    document->setDevice(
        new CSdxDevice(QString(), QStringLiteral("Unit"), QStringLiteral("%1").arg(hour)));
    // Skipping seconds 40 to 59 leaves 100 samples in two runs, 0 to 39 (40 samples) and 60 to 119
    // (60 samples), which is where the 40 and 60 points checked in drawsWhatTheRideHas come from.
    for (int t = 0; t < 120; ++t) {
        if (t >= 40 && t < 60)
            continue;
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(t));
        sample.AddValue(SdxChannel::Power, float(200 + t));
        if (positions) {
            sample.AddValue(SdxChannel::Latitude, float(47 + t * 1e-4));
            sample.AddValue(SdxChannel::Longitude, float(8 + t * 1e-4));
        }
        document->SamplesAppend(sample);
    }
    // Two laps from the segment list; the chart draws them as the single "laps" series of 6 points
    // checked below.
    document->SegmentsAppend(CSdxSegment(QStringLiteral("1"), 0, 60));
    document->SegmentsAppend(CSdxSegment(QStringLiteral("2"), 60, 60));
    return new CLogbridgeSdxWorkout(false, document);
}

// A main window with a queue of the rides of 7 and 8 o'clock, the second with a track.
struct QueueWindow
{
    // Members are built in declaration order, so the window exists before the view made as its
    // child, and the queue exists before the preview that is given a reference to it.
    QueueWindow()
        : view(new QTableView(&window))
    {
        window.setCentralWidget(view);
        view->setModel(queue.model());
        // The preview is built before the rides are adopted, so the queue is filled while the
        // preview is already attached to the view and the queue.
        preview = std::make_unique<QueuePreview>(&window, view, queue);
        // Row 0 is the ride of 7 o'clock, power only; row 1 is the ride of 8 o'clock, with
        // positions, so only that row yields a "chartTrack".
        queue.adopt({ride(7, false), ride(8, true)}, QStringLiteral("ann"),
                    WorkoutQueue::Origin::Download);
        window.resize(1000, 800);
        window.show();
    }

    QMainWindow window;
    QTableView *view;
    WorkoutQueue queue;
    // Declared last, it is destroyed first, before the queue and the window it refers to.
    std::unique_ptr<QueuePreview> preview;
};

// Sorted so the comparison does not depend on the order in which the panel created its chart
// views.
QStringList chartNames(const QWidget &panel)
{
    QStringList names;
    for (const QChartView *view : panel.findChildren<QChartView *>())
        names.append(view->objectName());
    names.sort();
    return names;
}

// Assumes the panel has a QLabel named "previewHeading"; the tests read the ride name or the
// empty-state message from it.
QString heading(const QWidget &panel)
{
    return panel.findChild<QLabel *>(QStringLiteral("previewHeading"))->text();
}

} // namespace

class TestRidePreviewPanel : public QObject
{
    Q_OBJECT

private slots:
    void drawsWhatTheRideHas_data();
    void drawsWhatTheRideHas();
    void previewFromTheContextMenuFollowsTheSelection();
    void selectingARowOpensThePanelUntilItIsClosed();

private:
    // Its address goes to the ScriptedWorkout made for the "no document" row.
    int m_live = 0;
};

// kind picks the workout: 0 is a ride with track, 1 is power only, 2 is a scripted workout without
// samples, 3 is none at all.
void TestRidePreviewPanel::drawsWhatTheRideHas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("charts");
    QTest::addColumn<QString>("text");

    QTest::newRow("power and track")
        << 0 << QStringList{QStringLiteral("chart0"), QStringLiteral("chartTrack")} << QString();
    QTest::newRow("power only") << 1 << QStringList{QStringLiteral("chart0")} << QString();
    QTest::newRow("no document") << 2 << QStringList()
                                 << QStringLiteral("This workout has no samples to preview.");
    // With kind 3 the unique_ptr stays empty, so showWorkout gets a null pointer.
    QTest::newRow("nothing selected")
        << 3 << QStringList() << QStringLiteral("Select a ride in the queue to preview it.");
}

void TestRidePreviewPanel::drawsWhatTheRideHas()
{
    QFETCH(int, kind);
    QFETCH(QStringList, charts);
    QFETCH(QString, text);
    std::unique_ptr<CLogbridgeWorkout> workout;
    if (kind < 2)
        workout.reset(ride(7, kind == 0));
    else if (kind == 2)
        workout.reset(new ScriptedWorkout(ScriptedWorkoutSpec(), &m_live));

    RidePreviewPanel panel;
    // A ride shown before must leave nothing behind.
    panel.showWorkout(std::unique_ptr<CLogbridgeWorkout>(ride(9, true)).get());
    // The temporary ride of 9 o'clock was destroyed at the end of the previous statement, so this
    // call replaces a workout that no longer exists.
    panel.showWorkout(workout.get());
    panel.resize(900, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(chartNames(panel), charts);
    // An empty expected text passes for every heading, since any string ends with an empty one;
    // the rows that draw charts leave the heading unchecked.
    QVERIFY(heading(panel).endsWith(text));
    if (charts.isEmpty())
        return;

    // Two runs of power around the pause, and the two laps as one dashed series.
    QChart *chart = panel.findChild<QChartView *>(QStringLiteral("chart0"))->chart();
    QList<int> pointCounts;
    // The static_cast assumes every series in the chart is a QLineSeries; the counts come in
    // series order, the power runs first and the laps last.
    for (QAbstractSeries *series : chart->series())
        pointCounts.append(static_cast<QLineSeries *>(series)->count());
    QCOMPARE(pointCounts, (QList<int>{40, 60, 6}));
    QCOMPARE(chart->series().last()->objectName(), QStringLiteral("laps"));
    QVERIFY(!panel.grab().isNull());
}

void TestRidePreviewPanel::previewFromTheContextMenuFollowsTheSelection()
{
    QueueWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QTableView *view = shown.view;
    WorkoutQueue &queue = shown.queue;
    QueuePreview &preview = *shown.preview;
    QVERIFY(preview.panel()->isHidden());

    // "Preview..." on the second row's menu.
    QTimer::singleShot(0, [] {
        // Queued with a zero delay, this runs only once an event loop turns, which the test
        // expects to be the popup's, opened by the emit below. A failing QVERIFY here returns from
        // the lambda only, not from the test.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Preview..."));
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The point lies inside row 1, the ride of 8 o'clock, so the menu is opened for that row.
    const QPoint onSecondRow = view->visualRect(queue.model()->index(1, 5)).center();
    emit view->customContextMenuRequested(onSecondRow);
    // The emit returns only after the menu has closed and its action has run, so the panel is
    // already shown here.
    QVERIFY(preview.panel()->isVisible());
    QVERIFY(heading(*preview.panel()).contains(QStringLiteral("Unit 8")));
    QCOMPARE(chartNames(*preview.panel()),
             (QStringList{QStringLiteral("chart0"), QStringLiteral("chartTrack")}));

    // Changing the selection alone redraws the open panel, which loses the track chart because row
    // 0 has no positions.
    view->selectRow(0);
    QVERIFY(heading(*preview.panel()).contains(QStringLiteral("Unit 7")));
    QCOMPARE(chartNames(*preview.panel()), QStringList{QStringLiteral("chart0")});

    // The row leaves the queue: the panel holds nothing of it.
    queue.setAllChecked(false);
    // Only the first entry, the ride being shown, is left checked, so removeChecked takes exactly
    // that row and the panel moves on to the ride of 8 o'clock.
    queue.setChecked({queue.entries().first()}, true);
    queue.removeChecked();
    QVERIFY(heading(*preview.panel()).contains(QStringLiteral("Unit 8")));
}

void TestRidePreviewPanel::selectingARowOpensThePanelUntilItIsClosed()
{
    QueueWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QTableView *view = shown.view;
    QueuePreview &preview = *shown.preview;
    RidePreviewPanel &panel = *preview.panel();

    // The panel starts hidden; this selection alone is what shows it.
    view->selectRow(1);
    QVERIFY(panel.isVisible());
    QVERIFY(heading(panel).contains(QStringLiteral("Unit 8")));

    // Closed by the user, it stays closed while rows are selected.
    QVERIFY(panel.close());
    // close() above hid the panel; the new selection must not bring it back.
    view->selectRow(0);
    QVERIFY(panel.isHidden());
    // "Preview..." of the row already current opens it again, and it follows the rows again.
    preview.preview(0);
    QVERIFY(panel.isVisible());
    QVERIFY(heading(panel).contains(QStringLiteral("Unit 7")));
    view->selectRow(1);
    QVERIFY(heading(panel).contains(QStringLiteral("Unit 8")));
}

QTEST_MAIN(TestRidePreviewPanel)
#include "tst_ridepreviewpanel.moc"
