// The queue's entries: how new workouts are prepared as they join, and that joining and leaving
// reach views as row inserts and removals.
#include "CSdxWorkout.h"
#include "CWorkoutTableModel.h"
#include "QueueEntry.h"
#include "TestDeviceScript.h"
#include "WorkoutKey.h"
#include "WorkoutQueue.h"

#include <QSet>

#include <QAbstractItemModelTester>
#include <QtTest>

// Each private slot is one Qt Test case. cleanup runs after every case, so a case that leaves a
// scripted workout alive fails there rather than in a later case.
class TestWorkoutQueueEntries : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void adoptPreparesWorkouts_data();
    void adoptPreparesWorkouts();
    void changesAreRowChanges();
    void duplicatesAreRefusedAndSavedRidesMarked_data();
    void duplicatesAreRefusedAndSavedRidesMarked();

private:
    // Returns a new ScriptedWorkout whose comment and device name come from the arguments. A
    // default device gives a null QString, which adoptPreparesWorkouts treats differently from an
    // empty one.
    ScriptedWorkout *workout(const QString &comment, const QString &device = QString());
    // Ride n of one unit, told apart by a power value; -1 is a workout without a document.
    CLogbridgeWorkout *ride(int n);
    // The n that ride() made the entry's workout from.
    static int rideOf(const QueueEntry &entry);

    // Counter shared with the scripted workouts. It is only read here, in cleanup and in the
    // checks of changesAreRowChanges.
    int m_live = 0;
};

void TestWorkoutQueueEntries::cleanup()
{
    QCOMPARE(m_live, 0);
}

ScriptedWorkout *TestWorkoutQueueEntries::workout(const QString &comment, const QString &device)
{
    ScriptedWorkoutSpec spec;
    spec.comment = comment;
    spec.device = device;
    return new ScriptedWorkout(spec, &m_live);
}

// The expected comment depends on origin and device. A download prefixes the device name and a
// space even when the name is empty but not null: "" with "ride" gives " ride". A file adds the
// prefix only for a non-empty name. Neither adds it when the comment already starts with the name
// as a whole word. expectedSport keeps a given sport and otherwise becomes the queue default,
// "Swim".
void TestWorkoutQueueEntries::adoptPreparesWorkouts_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expectedSport");

    // The origins are stored as int because that is the column type QFETCH reads back.
    // WorkoutQueue::Origin(origin) turns them back into the enum.
    const int download = int(WorkoutQueue::Origin::Download);
    const int file = int(WorkoutQueue::Origin::File);
    const QString ride = QStringLiteral("ride");
    const QString named = QStringLiteral("Joule GPS ride");
    QTest::newRow("download, named device") << download << QStringLiteral("Joule GPS") << QString()
                                            << ride << named << QStringLiteral("Swim");
    QTest::newRow("download, empty device name")
        << download << QStringLiteral("") << QStringLiteral("Run") << ride
        << QStringLiteral(" ride") << QStringLiteral("Run");
    QTest::newRow("download, no device name")
        << download << QString() << QString() << ride << ride << QStringLiteral("Swim");
    QTest::newRow("file, named device")
        << file << QStringLiteral("Joule GPS") << QStringLiteral("Bike") << ride << named
        << QStringLiteral("Bike");
    QTest::newRow("file, empty device name")
        << file << QStringLiteral("") << QString() << ride << ride << QStringLiteral("Swim");
    QTest::newRow("file, no device name")
        << file << QString() << QString() << ride << ride << QStringLiteral("Swim");
    // A saved file imported again already carries the name once.
    QTest::newRow("file, comment begins with the device name")
        << file << QStringLiteral("Joule GPS") << QString() << named << named
        << QStringLiteral("Swim");
    QTest::newRow("file, device name alone as the comment")
        << file << QStringLiteral("Joule GPS") << QString() << QStringLiteral("Joule GPS ")
        << QStringLiteral("Joule GPS ") << QStringLiteral("Swim");
    // "Joule GPSX" only contains the name inside a longer word, so it does not count as already
    // prefixed. The name is added once more.
    QTest::newRow("file, name only inside a longer word")
        << file << QStringLiteral("Joule GPS") << QString() << QStringLiteral("Joule GPSX ride")
        << QStringLiteral("Joule GPS Joule GPSX ride") << QStringLiteral("Swim");
    QTest::newRow("download, comment begins with the device name")
        << download << QStringLiteral("Joule GPS") << QString() << named << named
        << QStringLiteral("Swim");
}

void TestWorkoutQueueEntries::adoptPreparesWorkouts()
{
    QFETCH(int, origin);
    QFETCH(QString, device);
    QFETCH(QString, sport);
    QFETCH(QString, original);
    {
        WorkoutQueue queue;
        queue.setDefaults(3, QStringLiteral("Swim"));
        ScriptedWorkout *adopted = workout(original, device);
        adopted->setSportType(sport);
        QList<QPair<int, int>> progress;
        // The leading nullptr checks that adopt skips a null workout. The callback receives (done,
        // count) once per listed item, counting the null one, so two items give {1, 2} then {2,
        // 2}.
        queue.adopt({nullptr, adopted}, QStringLiteral("ann"), WorkoutQueue::Origin(origin),
                    [&progress](int done, int count) {
                        progress.append({done, count});
                    });

        // The null workout is dropped, but counted as done.
        QCOMPARE(progress, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
        QCOMPARE(queue.entries().size(), 1);
        const QueueEntry *entry = queue.entries().first();
        // The entry holds the very workout passed in, not a copy. The queue's destruction at the
        // end of the block is what brings m_live back to zero.
        QCOMPARE(entry->workout.get(), adopted);
        QVERIFY(entry->selected);
        QCOMPARE(entry->user, QStringLiteral("ann"));
        QCOMPARE(adopted->getAthleteName(), QStringLiteral("ann"));
        QCOMPARE(adopted->saveDestination(), 3);
        // QTEST compares with the "comment" column of the current data row without a QFETCH.
        QTEST(adopted->comment(), "comment");
        QTEST(adopted->sportType(), "expectedSport");
    }
}

void TestWorkoutQueueEntries::changesAreRowChanges()
{
    WorkoutQueue queue;
    CWorkoutTableModel *model = queue.model();
    // The tester checks the model's consistency on each of its signals. Any inconsistent insert,
    // remove or change fails the case through QtTest.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy checks(model, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&queue, &WorkoutQueue::changed);

    // Each call yields a single rowsInserted covering all of its workouts. Two workouts from adopt
    // fill rows 0–1, and append's two fill rows 2–3, hence the first/last arguments 2 and 3.
    queue.adopt({workout(QStringLiteral("a")), workout(QStringLiteral("b"))}, QStringLiteral("ann"),
                WorkoutQueue::Origin::File);
    queue.append({new QueueEntry(workout(QStringLiteral("c")), QStringLiteral("bob")),
                  new QueueEntry(workout(QStringLiteral("d")), QStringLiteral("bob"))});
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 2);
    QCOMPARE(inserted.at(1).at(2).toInt(), 3);
    QCOMPARE(model->rowCount(), 4);

    // One dataChanged spans rows 0 to 3 of the selected column instead of one signal per row.
    queue.setAllChecked(false);
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.at(0).at(0).toModelIndex(),
             model->index(0, CWorkoutTableModel::ColumnSelected));
    QCOMPARE(checks.at(0).at(1).toModelIndex(),
             model->index(3, CWorkoutTableModel::ColumnSelected));
    QCOMPARE(queue.checkedCount(), 0);
    // Re-ticks rows 0, 2 and 3 through setData, the path a view's checkbox takes, leaving row 1
    // ("b") unchecked.
    for (int row : {0, 2, 3})
        QVERIFY(model->setData(model->index(row, CWorkoutTableModel::ColumnSelected), Qt::Checked,
                               Qt::CheckStateRole));
    QCOMPARE(queue.checkedCount(), 3);

    // Taken from the last row up; the unchecked row stays.
    const QList<QueueEntry *> taken = queue.takeChecked();
    QStringList comments;
    for (const QueueEntry *entry : taken)
        comments.append(entry->workout->comment());
    QCOMPARE(comments,
             (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a")}));
    QCOMPARE(taken.first()->user, QStringLiteral("bob"));
    QCOMPARE(removed.size(), 3);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, CWorkoutTableModel::ColumnComment).data().toString(),
             QStringLiteral("b"));
    // Deleting the three taken entries destroys their workouts. Of four scripted workouts only "b"
    // remains, so m_live reads 1.
    qDeleteAll(taken);
    QCOMPARE(m_live, 1);

    // Nothing is checked, so this removes nothing. Ticking everything and removing again empties
    // the queue and destroys the last workout.
    queue.removeChecked();
    QCOMPARE(model->rowCount(), 1);
    queue.setAllChecked(true);
    queue.removeChecked();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(m_live, 0);
    // Every change above reached views as row-level or cell signals, never as a reset. The queue's
    // own changed signal fired seven times over the sequence.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changed.size(), 7);
}

// For n >= 0 it builds a document of three one-second samples all at 100 + n watts, so ride 2
// carries 102 W. Equal n gives equal documents, which the duplicate checks rely on.
CLogbridgeWorkout *TestWorkoutQueueEntries::ride(int n)
{
    if (n < 0)
        return workout(QStringLiteral("no document"));
    auto *document = new CSdxWorkout;
    document->setTime(QDateTime(QDate(2024, 5, 3), QTime(7, 0), Qt::UTC));
    document->setDevice(
        new CSdxDevice(QStringLiteral("7"), QStringLiteral("CycleOps"), QStringLiteral("Joule")));
    for (int second = 0; second < 3; ++second) {
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(second));
        sample.AddValue(SdxChannel::Power, float(100 + n));
        document->SamplesAppend(sample);
    }
    return new CLogbridgeSdxWorkout(false, document);
}

// Undoes ride(): it reads the first sample's power and subtracts 100, so 102 W gives 2. A workout
// that is not an SDX one reports -1, matching ride(-1).
int TestWorkoutQueueEntries::rideOf(const QueueEntry &entry)
{
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(entry.workout.get());
    return sdx ? int(sdx->workout()->SampleAt(0).Value(SdxChannel::Power)) - 100 : -1;
}

// downloads lists one adopt call per inner list, by ride number. refused is adopt's return per
// call. rows and ticked describe the resulting entries in row order. saved lists the rides already
// saved by the account savedBy.
void TestWorkoutQueueEntries::duplicatesAreRefusedAndSavedRidesMarked_data()
{
    QTest::addColumn<QList<QList<int>>>("downloads");
    QTest::addColumn<QString>("savedBy");
    QTest::addColumn<QList<int>>("saved");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<bool>>("ticked");

    using Rides = QList<QList<int>>;
    const QString ann = QStringLiteral("ann");
    QTest::newRow("distinct rides") << Rides{{1, 2}} << ann << QList<int>() << QList<int>{0}
                                    << QList<int>{1, 2} << QList<bool>{true, true};
    QTest::newRow("the same ride twice in one download")
        << Rides{{1, 1, 2}} << ann << QList<int>() << QList<int>{1} << QList<int>{1, 2}
        << QList<bool>{true, true};
    // The first {1} is accepted. {2, 1} refuses ride 1 because it is already queued, and the final
    // {1} is refused again, giving 0, 1, 1.
    QTest::newRow("a ride already queued")
        << Rides{{1}, {2, 1}, {1}} << ann << QList<int>() << QList<int>{0, 1, 1} << QList<int>{1, 2}
        << QList<bool>{true, true};
    // Workouts without a document have no key to compare, so both -1 entries are kept.
    QTest::newRow("workouts without a document are never refused")
        << Rides{{-1, -1}} << ann << QList<int>() << QList<int>{0} << QList<int>{-1, -1}
        << QList<bool>{true, true};
    // Ride 2 is kept but starts unselected because the saved-ride check reports it saved for ann.
    QTest::newRow("a ride saved before comes unticked")
        << Rides{{1, 2}} << ann << QList<int>{2} << QList<int>{0} << QList<int>{1, 2}
        << QList<bool>{true, false};
    // Saved keys include the account, so bob's saved ride 2 does not count for ann's download.
    QTest::newRow("saved by another account")
        << Rides{{1, 2}} << QStringLiteral("bob") << QList<int>{2} << QList<int>{0}
        << QList<int>{1, 2} << QList<bool>{true, true};
}

void TestWorkoutQueueEntries::duplicatesAreRefusedAndSavedRidesMarked()
{
    QFETCH(QList<QList<int>>, downloads);
    QFETCH(QString, savedBy);
    QFETCH(QList<int>, saved);
    QFETCH(QList<int>, rows);
    QFETCH(QList<bool>, ticked);
    {
        // Keys are stored as "user/key" so that one set can answer for every account.
        QSet<QString> savedKeys;
        for (int n : qAsConst(saved)) {
            // saved never holds -1 here, so ride() returns an SDX workout and the static_cast is
            // valid. The unique_ptr frees it once its key is taken.
            const std::unique_ptr<CLogbridgeWorkout> made(ride(n));
            savedKeys.insert(savedBy + QLatin1Char('/') +
                             WorkoutKey::of(*static_cast<CLogbridgeSdxWorkout &>(*made).workout()));
        }
        WorkoutQueue queue;
        // The queue passes the adopting user and a ride's key. The lambda answers from savedKeys
        // built above.
        queue.setSavedRideCheck([&savedKeys](const QString &user, const QString &key) {
            return savedKeys.contains(user + QLatin1Char('/') + key);
        });
        QList<int> refused;
        for (const QList<int> &download : qAsConst(downloads)) {
            QList<CLogbridgeWorkout *> workouts;
            for (int n : download)
                workouts.append(ride(n));
            // adopt returns how many workouts it refused in that call.
            refused.append(
                queue.adopt(workouts, QStringLiteral("ann"), WorkoutQueue::Origin::Download));
        }
        QTEST(refused, "refused");

        QList<int> seen;
        QList<bool> ticks;
        for (const QueueEntry *entry : queue.entries()) {
            seen.append(rideOf(*entry));
            ticks.append(entry->selected);
        }
        QCOMPARE(seen, rows);
        QCOMPARE(ticks, ticked);
        CWorkoutTableModel *model = queue.model();
        // An unselected row shows "already saved" as the selected column's display text and
        // Unchecked as its check state. A selected row shows empty text and Checked.
        for (int row = 0; row < rows.size(); ++row) {
            const QModelIndex cell = model->index(row, CWorkoutTableModel::ColumnSelected);
            QCOMPARE(cell.data().toString(),
                     ticked.at(row) ? QString() : QStringLiteral("already saved"));
            QCOMPARE(cell.data(Qt::CheckStateRole).toInt(),
                     int(ticked.at(row) ? Qt::Checked : Qt::Unchecked));
        }
    }
}

QTEST_MAIN(TestWorkoutQueueEntries)
#include "tst_workoutqueueentries.moc"
