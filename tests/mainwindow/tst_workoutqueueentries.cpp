// The queue's entries: how new workouts are prepared as they join, and that joining and leaving
// reach views as row inserts and removals.
#include "CWorkoutTableModel.h"
#include "QueueEntry.h"
#include "TestDeviceScript.h"
#include "WorkoutQueue.h"

#include <QAbstractItemModelTester>
#include <QtTest>

class TestWorkoutQueueEntries : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void adoptPreparesWorkouts_data();
    void adoptPreparesWorkouts();
    void changesAreRowChanges();

private:
    ScriptedWorkout *workout(const QString &comment, const QString &device = QString());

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

void TestWorkoutQueueEntries::adoptPreparesWorkouts_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expectedSport");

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
        queue.adopt({nullptr, adopted}, QStringLiteral("ann"), WorkoutQueue::Origin(origin),
                    [&progress](int done, int count) {
                        progress.append({done, count});
                    });

        // The null workout is dropped, but counted as done.
        QCOMPARE(progress, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
        QCOMPARE(queue.entries().size(), 1);
        const QueueEntry *entry = queue.entries().first();
        QCOMPARE(entry->workout.get(), adopted);
        QVERIFY(entry->selected);
        QCOMPARE(entry->user, QStringLiteral("ann"));
        QCOMPARE(adopted->getAthleteName(), QStringLiteral("ann"));
        QCOMPARE(adopted->saveDestination(), 3);
        QTEST(adopted->comment(), "comment");
        QTEST(adopted->sportType(), "expectedSport");
    }
}

void TestWorkoutQueueEntries::changesAreRowChanges()
{
    WorkoutQueue queue;
    CWorkoutTableModel *model = queue.model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy checks(model, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&queue, &WorkoutQueue::changed);

    queue.adopt({workout(QStringLiteral("a")), workout(QStringLiteral("b"))}, QStringLiteral("ann"),
                WorkoutQueue::Origin::File);
    queue.append({new QueueEntry(workout(QStringLiteral("c")), QStringLiteral("bob")),
                  new QueueEntry(workout(QStringLiteral("d")), QStringLiteral("bob"))});
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 2);
    QCOMPARE(inserted.at(1).at(2).toInt(), 3);
    QCOMPARE(model->rowCount(), 4);

    queue.setAllChecked(false);
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.at(0).at(0).toModelIndex(),
             model->index(0, CWorkoutTableModel::ColumnSelected));
    QCOMPARE(checks.at(0).at(1).toModelIndex(),
             model->index(3, CWorkoutTableModel::ColumnSelected));
    QCOMPARE(queue.checkedCount(), 0);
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
    qDeleteAll(taken);
    QCOMPARE(m_live, 1);

    queue.removeChecked();
    QCOMPARE(model->rowCount(), 1);
    queue.setAllChecked(true);
    queue.removeChecked();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(m_live, 0);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changed.size(), 7);
}

QTEST_MAIN(TestWorkoutQueueEntries)
#include "tst_workoutqueueentries.moc"
