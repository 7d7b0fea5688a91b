// The queue's table model and its delegate: columns, roles, flags, editing, sorting, pictures.
#include "CWorkoutTableModel.h"
#include "CWorkoutTableModelDelegate.h"
#include "ProgramIdentity.h"
#include "QueueEntry.h"
#include "TestDeviceScript.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// A workout with a channel text of its own, for the Channels column.
class ChannelWorkout : public ScriptedWorkout
{
public:
    // Hands the spec and the counter pointer to ScriptedWorkout and keeps the channel text, which
    // channelMask returns unchanged, so each queued row can show its own Channels value.
    ChannelWorkout(const ScriptedWorkoutSpec &spec, const QString &channels, int *live)
        : ScriptedWorkout(spec, live)
        , m_channels(channels)
    {
    }
    QString channelMask() const override { return m_channels; }

private:
    QString m_channels;
};

// Every date gets the same 09:30 UTC clock time, so two dates differ only by day; utc(2024, 3, 9),
// for instance, is 9 March 2024 at 09:30 UTC.
QDateTime utc(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(9, 30), Qt::UTC);
}
} // namespace

// Each slot checks CWorkoutTableModel or CWorkoutTableModelDelegate against a queue of QueueEntry
// objects that the fixture owns and rebuilds for every test.
class TestWorkoutQueue : public QObject
{
    Q_OBJECT

private slots:
    // Points the settings store at a fresh temporary folder, then builds a model that reads
    // m_queue through a pointer, so m_queue must outlive the model.
    void init();
    // The model is dropped before the entries are deleted, so it never holds a queue of dead
    // entries; m_live must then be back at zero once every entry is gone.
    void cleanup();

    // Ten columns; the first two have blank headers because they show a picture and a check box
    // rather than text.
    void columnsAndHeaders();
    // One row with every field set, read cell by cell for its text, check state, custom roles and
    // alignment.
    void displayAndRoles();
    // Destinations 0 and 1 keep the Username cell; 2 and 3 blank it and lock it.
    void usernameFollowsTheDestination_data();
    void usernameFollowsTheDestination();
    // The set of editable columns depends on whether the workout is read-only.
    void flags_data();
    void flags();
    // Each accepted edit lands on the workout and repaints only the cell it touched.
    void setDataEditsTheWorkout();
    // A read-only workout sent to destination 2 refuses every edit except its destination.
    void setDataRefusesWhatCannotBeEdited();
    // Seconds become h:mm:ss text, with out-of-range and unknown inputs covered.
    void durationText_data();
    void durationText();
    // One table of four rows is sorted by each column in turn, and the expected order is listed by
    // the rows' comments.
    void sortIsStable_data();
    void sortIsStable();
    // NaN durations, unset times and column numbers outside 0 to 9.
    void sortCopesWithUnknownValues();
    // QAbstractItemModelTester watches every signal the model emits while rows are sorted, edited
    // and removed.
    void passesTheModelTester();

    // The Read-only column (0) and the Save To column (2) draw a picture chosen by flag or
    // destination.
    void picturesAreDrawnCentred_data();
    void picturesAreDrawnCentred();
    // The Save To editor lists a destination only when its program path is set in the settings.
    void destinationEditor_data();
    void destinationEditor();
    // Choosing in a list editor commits at once instead of waiting for the editor to close.
    void listEditorsCommitAtOnce();
    // Values outside an editor's choices or range must survive a round trip through that editor.
    void editorsKeepValuesTheyCannotShow();
    void dateAndCommentEditors();
    // Enter or Return ends a comment edit, while Shift+Return adds a line break.
    void enterEndsACommentEdit_data();
    void enterEndsACommentEdit();

private:
    // Appends an entry to the queue the model shows.
    QueueEntry *add(const ScriptedWorkoutSpec &spec, const QString &channels = QString());
    // Row and column are passed straight to the model; a row past the end yields an invalid index.
    QModelIndex at(int row, int column) const { return m_model->index(row, column); }

    // Its path becomes XDG_CONFIG_HOME in init, so every QSettings read and write stays inside it.
    std::unique_ptr<QTemporaryDir> m_home;
    // The entries and their workouts are owned here and deleted in cleanup; the model only reads
    // this list.
    QList<QueueEntry *> m_queue;
    std::unique_ptr<CWorkoutTableModel> m_model;
    // The workouts are given a pointer to this counter, and cleanup expects it to read zero once
    // every entry is deleted.
    int m_live = 0;
};

void TestWorkoutQueue::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // This must come before the first QSettings use, because the store's folder is fixed then.
    qputenv("XDG_CONFIG_HOME", m_home->path().toLocal8Bit());
    ProgramIdentity::apply();
    // QSettings fixes its folder at first use, so each test starts from an emptied store.
    QSettings().clear();
    // setQueue takes the list's address, not a copy, so later appends and removes made through
    // changeQueue are seen by the model.
    m_model = std::make_unique<CWorkoutTableModel>();
    m_model->setQueue(&m_queue);
}

void TestWorkoutQueue::cleanup()
{
    // Destroying the model first keeps it from touching entries that qDeleteAll is about to free.
    m_model.reset();
    qDeleteAll(m_queue);
    m_queue.clear();
    // Reaching zero shows that deleting a QueueEntry also disposed of its workout.
    QCOMPARE(m_live, 0);
    m_home.reset();
}

QueueEntry *TestWorkoutQueue::add(const ScriptedWorkoutSpec &spec, const QString &channels)
{
    // Every entry starts under the name "queue user", and the workout is given the fixture's
    // counter.
    auto *entry =
        new QueueEntry(new ChannelWorkout(spec, channels, &m_live), QStringLiteral("queue user"));
    // The append runs inside changeQueue's callback, so the model brackets the change itself
    // instead of learning of it afterwards.
    m_model->changeQueue([this, entry] { m_queue.append(entry); });
    return entry;
}

void TestWorkoutQueue::columnsAndHeaders()
{
    QCOMPARE(m_model->columnCount(), 10);
    QCOMPARE(m_model->rowCount(), 0);
    QStringList headers;
    for (int column = 0; column < m_model->columnCount(); ++column)
        headers.append(m_model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers, (QStringList{QStringLiteral(" "), QStringLiteral(" "),
                                   QStringLiteral("Save To"), QStringLiteral("Username"),
                                   QStringLiteral("Device"), QStringLiteral("Date and Time"),
                                   QStringLiteral("Duration"), QStringLiteral("Sport"),
                                   QStringLiteral("Channels"), QStringLiteral("Comment")}));
    // Only the text of the headers is given; the Username header carries no tooltip.
    QVERIFY(!m_model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestWorkoutQueue::displayAndRoles()
{
    ScriptedWorkoutSpec spec;
    spec.device = QStringLiteral("CycleOps Joule GPS");
    spec.comment = QStringLiteral("first line\nsecond line");
    spec.sport = QStringLiteral("Bike");
    spec.time = utc(2024, 3, 9);
    // Fractions are dropped: 3725.9 becomes 3725 seconds, which is 1 hour, 2 minutes and 5
    // seconds, shown as 01:02:05.
    spec.duration = 3725.9;
    spec.readOnly = true;
    // The channel text goes straight to column 8, while comment, sport and device fill their own
    // columns.
    QueueEntry *entry = add(spec, QStringLiteral("Power, HR"));
    entry->workout->setAthleteName(QStringLiteral("ann"));
    // Destination 1 keeps the Username text visible; destinations 2 and 3 would blank it.
    entry->workout->setSaveDestination(1);
    QCOMPARE(m_model->rowCount(), 1);

    // Columns 0 to 2 show pictures or a check box, so their text is empty; the date follows the
    // current locale's short format.
    const QStringList shown = {QString(),
                               QString(),
                               QString(),
                               QStringLiteral("ann"),
                               QStringLiteral("CycleOps Joule GPS"),
                               QLocale().toString(spec.time, QLocale::ShortFormat),
                               QStringLiteral("01:02:05"),
                               QStringLiteral("Bike"),
                               QStringLiteral("Power, HR"),
                               QStringLiteral("first line\nsecond line")};
    for (int column = 0; column < 10; ++column)
        QCOMPARE(at(0, column).data().toString(), shown.at(column));
    // Column 0 gives no display value at all, not even an empty string.
    QVERIFY(!at(0, 0).data().isValid());

    // A new entry starts selected, and the check state is read from entry->selected every time.
    QCOMPARE(at(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    entry->selected = false;
    QCOMPARE(at(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Only column 1 answers CheckStateRole.
    QVERIFY(!at(0, 2).data(Qt::CheckStateRole).isValid());

    QCOMPARE(at(0, 5).data(CWorkoutTableModel::TimeRole).toDateTime(), spec.time);
    QCOMPARE(at(0, 0).data(CWorkoutTableModel::ReadOnlyRole).toBool(), true);
    QCOMPARE(at(0, 2).data(CWorkoutTableModel::SaveDestinationRole).toInt(), 1);
    // The custom roles are answered per column, so TimeRole on the Device column has no value.
    QVERIFY(!at(0, 4).data(CWorkoutTableModel::TimeRole).isValid());

    // The Comment column is top-aligned, so multi-line comments read from the top; every other
    // column is centred vertically.
    QCOMPARE(at(0, 9).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignTop));
    for (int column = 0; column < 9; ++column)
        QCOMPARE(at(0, column).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
    // There is only one row, so row 1 has no index.
    QVERIFY(!at(1, 3).isValid());
}

void TestWorkoutQueue::usernameFollowsTheDestination_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("editable");
    // Only the shown text and the edit flag change; the stored name stays in every case.
    QTest::newRow("disk") << 0 << QStringLiteral("ann") << true;
    QTest::newRow("web") << 1 << QStringLiteral("ann") << true;
    QTest::newRow("AXO 3") << 2 << QString() << false;
    QTest::newRow("AXO 4") << 3 << QString() << false;
}

void TestWorkoutQueue::usernameFollowsTheDestination()
{
    QFETCH(int, destination);
    QueueEntry *entry = add(ScriptedWorkoutSpec());
    entry->workout->setAthleteName(QStringLiteral("ann"));
    entry->workout->setSaveDestination(destination);
    // QTEST compares against the "shown" column of the current data row.
    QTEST(at(0, CWorkoutTableModel::ColumnUsername).data().toString(), "shown");
    QTEST(bool(m_model->flags(at(0, CWorkoutTableModel::ColumnUsername)) & Qt::ItemIsEditable),
          "editable");
    // The name itself stays with the workout.
    QCOMPARE(entry->workout->getAthleteName(), QStringLiteral("ann"));
}

void TestWorkoutQueue::flags_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QList<int>>("editable");
    // Saving destination, username, date, sport and comment; device, duration, channels and the
    // two picture or check columns never take text edits.
    QTest::newRow("editable workout") << false << QList<int>{2, 3, 5, 7, 9};
    // A read-only workout keeps only its Save To and Username columns editable.
    QTest::newRow("read-only workout: only where it goes and under whom")
        << true << QList<int>{2, 3};
}

void TestWorkoutQueue::flags()
{
    QFETCH(bool, readOnly);
    QFETCH(QList<int>, editable);
    ScriptedWorkoutSpec spec;
    spec.readOnly = readOnly;
    add(spec);
    for (int column = 0; column < 10; ++column) {
        const Qt::ItemFlags flags = m_model->flags(at(0, column));
        QVERIFY(flags & Qt::ItemIsEnabled);
        QVERIFY(flags & Qt::ItemIsSelectable);
        // Only the selection column is checkable, whether or not the workout is read-only.
        QCOMPARE(bool(flags & Qt::ItemIsUserCheckable), column == 1);
        QCOMPARE(bool(flags & Qt::ItemIsEditable), editable.contains(column));
    }
    // The invisible root has no flags at all.
    QCOMPARE(m_model->flags(QModelIndex()), Qt::NoItemFlags);
}

void TestWorkoutQueue::setDataEditsTheWorkout()
{
    QueueEntry *entry = add(ScriptedWorkoutSpec());
    CLogbridgeWorkout &workout = *entry->workout;
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    // CheckStateRole on column 1 writes entry->selected.
    QVERIFY(m_model->setData(at(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!entry->selected);
    // Any state other than Unchecked, PartiallyChecked included, counts as selected.
    QVERIFY(m_model->setData(at(0, 1), Qt::PartiallyChecked, Qt::CheckStateRole));
    QVERIFY(entry->selected);
    QVERIFY(m_model->setData(at(0, 3), QStringLiteral("bob")));
    QCOMPARE(workout.getAthleteName(), QStringLiteral("bob"));
    QVERIFY(m_model->setData(at(0, 5), utc(2023, 5, 6)));
    QCOMPARE(workout.time(), utc(2023, 5, 6));
    QVERIFY(m_model->setData(at(0, 7), QStringLiteral("Rowing")));
    QCOMPARE(workout.sportType(), QStringLiteral("Rowing"));
    QVERIFY(m_model->setData(at(0, 9), QStringLiteral("new comment")));
    QCOMPARE(workout.comment(), QStringLiteral("new comment"));
    // Six accepted edits: two on the check box and one each on username, date, sport and comment.
    QCOMPARE(changed.size(), 6);
    // Each signal names a single cell, with top-left equal to bottom-right.
    for (int call = 0; call < changed.size(); ++call)
        QCOMPARE(changed.at(call).at(0).toModelIndex(), changed.at(call).at(1).toModelIndex());

    // A new destination also changes what the Username cell shows, so both cells repaint.
    changed.clear();
    // Destination 3 is one that blanks the username, so column 3 changes along with column 2.
    QVERIFY(m_model->setData(at(0, 2), 3));
    QCOMPARE(workout.saveDestination(), 3);
    QCOMPARE(changed.size(), 1);
    // The signal spans columns 2 to 3 in one emission rather than two.
    QCOMPARE(changed.first().at(0).toModelIndex(), at(0, 2));
    QCOMPARE(changed.first().at(1).toModelIndex(), at(0, 3));
}

void TestWorkoutQueue::setDataRefusesWhatCannotBeEdited()
{
    ScriptedWorkoutSpec spec;
    spec.readOnly = true;
    spec.time = utc(2024, 1, 2);
    spec.sport = QStringLiteral("Run");
    spec.comment = QStringLiteral("from the watch");
    spec.device = QStringLiteral("Timex");
    QueueEntry *entry = add(spec);
    // Destination 2 hides the username, so column 3 is refused here even though read-only workouts
    // normally allow it.
    entry->workout->setSaveDestination(2);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    QVERIFY(!m_model->setData(at(0, 3), QStringLiteral("bob")));
    QVERIFY(!m_model->setData(at(0, 5), utc(2020, 1, 1)));
    QVERIFY(!m_model->setData(at(0, 7), QStringLiteral("Swim")));
    QVERIFY(!m_model->setData(at(0, 9), QStringLiteral("changed")));
    // Device and duration are never editable, whatever the workout.
    QVERIFY(!m_model->setData(at(0, 4), QStringLiteral("other device")));
    QVERIFY(!m_model->setData(at(0, 6), 12.0));
    // The check box changes only through CheckStateRole, not DisplayRole.
    QVERIFY(!m_model->setData(at(0, 1), false, Qt::DisplayRole));
    // Row 1 does not exist, so the write is refused rather than applied elsewhere.
    QVERIFY(!m_model->setData(at(1, 9), QStringLiteral("no such row")));
    // Refused writes emit nothing.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(entry->workout->time(), spec.time);
    QCOMPARE(entry->workout->sportType(), spec.sport);
    QCOMPARE(entry->workout->comment(), spec.comment);
    // No name was ever set, and the refused edit did not set one.
    QVERIFY(entry->workout->getAthleteName().isNull());
    QVERIFY(entry->selected);

    // Where it goes can always be changed.
    QVERIFY(m_model->setData(at(0, 2), 0));
    QCOMPARE(entry->workout->saveDestination(), 0);
}

void TestWorkoutQueue::durationText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Negative values from -1 down to just above -2 count as unknown.
    QTest::newRow("unknown") << -1.0 << QStringLiteral("--:--:--");
    // Fractions are dropped, never rounded, so 59.9 shows as 59 seconds.
    QTest::newRow("just under a minute") << 59.9 << QStringLiteral("00:00:59");
    QTest::newRow("hour, minutes, seconds") << 3725.0 << QStringLiteral("01:02:05");
    // Hours are not wrapped at 24 and can take more than two digits.
    QTest::newRow("a hundred hours") << 360000.0 << QStringLiteral("100:00:00");
    QTest::newRow("nothing") << 0.0 << QStringLiteral("00:00:00");
    // -1.5 is truncated to -1, which is the unknown marker.
    QTest::newRow("truncates to unknown") << -1.5 << QStringLiteral("--:--:--");
    // Below the unknown band, the parts are clamped at zero rather than shown negative.
    QTest::newRow("negative parts show as zero") << -5.0 << QStringLiteral("00:00:00");
    // A NaN is shown like -1.
    QTest::newRow("no number") << std::nan("") << QStringLiteral("--:--:--");
    // Huge and infinite inputs give the same text, so the seconds are capped at one limit before
    // the split into parts.
    QTest::newRow("beyond any integer") << 1e300 << QStringLiteral("277777777777:46:40");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                              << QStringLiteral("277777777777:46:40");
}

void TestWorkoutQueue::durationText()
{
    QFETCH(double, seconds);
    QTEST(CWorkoutTableModel::durationText(seconds), "text");
}

// Each row gives the column, the order as an int, and the comments in the expected order.
void TestWorkoutQueue::sortIsStable_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sorted");
    // Rows are named by their comments' first letters; see sortIsStable for their values.
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    // Writable rows a, c and d tie on false and come first in queue order, then read-only b.
    QTest::newRow("read-only, ties keep their order")
        << 0 << up
        << QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("b")};
    // Descending puts b first, but the tied a, c and d still keep their queue order rather than
    // being reversed.
    QTest::newRow("read-only descending, ties keep their order")
        << 0 << down
        << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"),
                       QStringLiteral("d")};
    QTest::newRow("selected") << 1 << up
                              << QStringList{QStringLiteral("c"), QStringLiteral("a"),
                                             QStringLiteral("b"), QStringLiteral("d")};
    // Destination 3, then the two 1s in queue order (a before b), then 0.
    QTest::newRow("destination") << 2 << down
                                 << QStringList{QStringLiteral("d"), QStringLiteral("a"),
                                                QStringLiteral("b"), QStringLiteral("c")};
    // Comparison is by code point, so "Ann" and "Bob" come before "ann" and "bob".
    QTest::newRow("athlete, case-sensitive")
        << 3 << up
        << QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"),
                       QStringLiteral("c")};
    QTest::newRow("device") << 4 << up
                            << QStringList{QStringLiteral("c"), QStringLiteral("a"),
                                           QStringLiteral("d"), QStringLiteral("b")};
    QTest::newRow("time, newest first") << 5 << down
                                        << QStringList{QStringLiteral("c"), QStringLiteral("a"),
                                                       QStringLiteral("d"), QStringLiteral("b")};
    // The unknown duration of -1 sorts lowest, ahead of 300.
    QTest::newRow("duration") << 6 << up
                              << QStringList{QStringLiteral("b"), QStringLiteral("d"),
                                             QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("sport") << 7 << up
                           << QStringList{QStringLiteral("a"), QStringLiteral("c"),
                                          QStringLiteral("b"), QStringLiteral("d")};
    // "Power, HR" before "Power", then the tied "HR" rows, b before c.
    QTest::newRow("channels") << 8 << down
                              << QStringList{QStringLiteral("d"), QStringLiteral("a"),
                                             QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("comment") << 9 << down
                             << QStringList{QStringLiteral("d"), QStringLiteral("c"),
                                            QStringLiteral("b"), QStringLiteral("a")};
}

void TestWorkoutQueue::sortIsStable()
{
    struct Row
    {
        const char *comment;
        bool readOnly;
        bool selected;
        int destination;
        const char *athlete;
        const char *device;
        QDateTime time;
        double duration;
        const char *sport;
        const char *channels;
    };
    // Each field is chosen so that some column has ties: a and c share Bike, b and c share HR, a
    // and b share destination 1.
    const QList<Row> rows = {
        {"a", false, true, 1, "ann", "Joule", utc(2024, 2, 1), 600, "Bike", "Power"},
        {"b", true, true, 1, "Ann", "Timex", utc(2023, 2, 1), -1, "Run", "HR"},
        {"c", false, false, 0, "bob", "", utc(2024, 5, 1), 601, "Bike", "HR"},
        {"d", false, true, 3, "Bob", "SRM", utc(2024, 1, 1), 300, "Swim", "Power, HR"},
    };
    for (const Row &row : rows) {
        ScriptedWorkoutSpec spec;
        spec.comment = QLatin1String(row.comment);
        spec.readOnly = row.readOnly;
        spec.device = QLatin1String(row.device);
        spec.time = row.time;
        spec.duration = row.duration;
        spec.sport = QLatin1String(row.sport);
        QueueEntry *entry = add(spec, QLatin1String(row.channels));
        entry->selected = row.selected;
        entry->workout->setSaveDestination(row.destination);
        entry->workout->setAthleteName(QLatin1String(row.athlete));
    }
    QFETCH(int, column);
    QFETCH(int, order);
    // Reads the queue itself, since sort is expected to reorder m_queue and not just a view of it.
    const auto comments = [this] {
        QStringList seen;
        for (const QueueEntry *entry : qAsConst(m_queue))
            seen.append(entry->workout->comment());
        return seen;
    };
    // A sort is announced as exactly one model reset.
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    m_model->sort(column, Qt::SortOrder(order));
    QTEST(comments(), "sorted");
    QCOMPARE(reset.size(), 1);
    // Sorting again by the same key must leave the order unchanged, which is only true if ties
    // keep their places.
    m_model->sort(column, Qt::SortOrder(order));
    QTEST(comments(), "sorted");
}

void TestWorkoutQueue::sortCopesWithUnknownValues()
{
    const double nan = std::nan("");
    // Rows "0" to "4" get durations 5, NaN, 1, NaN and 3.
    const QList<double> durations = {5, nan, 1, nan, 3};
    for (int index = 0; index < durations.size(); ++index) {
        ScriptedWorkoutSpec spec;
        spec.duration = durations.at(index);
        spec.comment = QString::number(index);
        // Only the even rows get a time: "0" on 10 January, "2" on the 8th and "4" on the 6th; the
        // odd rows keep the spec's default.
        if (index % 2 == 0)
            spec.time = utc(2024, 1, 10 - index);
        add(spec);
    }
    const auto comments = [this] {
        QString seen;
        for (const QueueEntry *entry : qAsConst(m_queue))
            seen += entry->workout->comment();
        return seen;
    };
    m_model->sort(CWorkoutTableModel::ColumnDuration, Qt::AscendingOrder);
    // NaN sorts first and the two NaNs keep their order: "1", "3", then 1, 3 and 5 seconds from
    // "2", "4" and "0".
    QCOMPARE(comments(), QStringLiteral("13240"));
    m_model->sort(CWorkoutTableModel::ColumnTime, Qt::AscendingOrder);
    // The odd rows, which have no time set, go first in their current order, then 6, 8 and 10
    // January.
    QCOMPARE(comments(), QStringLiteral("13420"));
    // Out-of-range columns leave the queue alone.
    m_model->sort(10, Qt::AscendingOrder);
    m_model->sort(-1, Qt::AscendingOrder);
    QCOMPARE(comments(), QStringLiteral("13420"));
}

void TestWorkoutQueue::passesTheModelTester()
{
    QAbstractItemModelTester tester(m_model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Days 1 to 5 get 5 to 1 April, and days 1, 3 and 5 are read-only.
    for (int day = 1; day <= 5; ++day) {
        ScriptedWorkoutSpec spec;
        spec.time = utc(2024, 4, 6 - day);
        spec.readOnly = day % 2;
        spec.comment = QString::number(day);
        add(spec);
    }
    // Newest first puts day 1 in row 0, day 2 in row 1 and day 3 in row 2.
    m_model->sort(CWorkoutTableModel::ColumnTime, Qt::DescendingOrder);
    // Row 2 is read-only day 3, but the check box is still accepted.
    QVERIFY(m_model->setData(at(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(m_model->setData(at(1, 2), 2));
    // Row 1 is day 2, which is writable, so its comment takes the edit even after its destination
    // became 2.
    QVERIFY(m_model->setData(at(1, 9), QStringLiteral("edited")));
    // Row 0 is read-only day 1, so the comment is refused.
    QVERIFY(!m_model->setData(at(0, 9), QStringLiteral("read-only")));
    // The removal goes through changeQueue, so the tester sees it bracketed by the model.
    m_model->changeQueue([this] { delete m_queue.takeAt(3); });
    m_model->sort(CWorkoutTableModel::ColumnComment, Qt::AscendingOrder);
    QCOMPARE(m_model->rowCount(), 4);
}

void TestWorkoutQueue::picturesAreDrawnCentred_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("picture");
    QTest::newRow("read-only") << 0 << true << 1 << QStringLiteral(":res/readonly.png");
    QTest::newRow("editable") << 0 << false << 1 << QStringLiteral(":res/editable.png");
    QTest::newRow("disk") << 2 << false << 0 << QStringLiteral(":res/SaveDestDisk.png");
    QTest::newRow("web") << 2 << false << 1 << QStringLiteral(":res/SaveDestVl.png");
    QTest::newRow("AXO 3") << 2 << false << 2 << QStringLiteral(":res/SaveDestAxo.png");
    QTest::newRow("AXO 4") << 2 << false << 3 << QStringLiteral(":res/SaveDestAxo4.png");
    // Destination 4 reuses the disk picture.
    QTest::newRow("folder") << 2 << false << 4 << QStringLiteral(":res/SaveDestDisk.png");
    // A destination code with no picture of its own falls back to the AXO 4 picture.
    QTest::newRow("unknown destination draws AXO 4")
        << 2 << false << 7 << QStringLiteral(":res/SaveDestAxo4.png");
}

void TestWorkoutQueue::picturesAreDrawnCentred()
{
    QFETCH(int, column);
    QFETCH(bool, readOnly);
    QFETCH(int, destination);
    QFETCH(QString, picture);
    ScriptedWorkoutSpec spec;
    spec.readOnly = readOnly;
    // The row's destination decides the Save To picture; the read-only flag decides the column 0
    // picture.
    add(spec)->workout->setSaveDestination(destination);

    CWorkoutTableModelDelegate delegate;
    const QPixmap expected(picture);
    // The resource must load, or the comparison below would be against an empty image.
    QVERIFY(!expected.isNull());
    // Odd width, even height: this checks that the rounding of the spare space goes the same way
    // on both axes.
    const QSize cell(41, 30);
    QImage drawn(cell, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), cell);
        // The painter is closed at the end of the block, before the image is compared.
        delegate.paint(&painter, option, at(0, column));
    }
    // The picture over white, where the delegate must have put it: half the spare room, rounded up.
    QImage reference(cell, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        // Integer division of spare plus one rounds half up: a 16 by 16 picture would land at (13,
        // 7), since (41 - 16 + 1) / 2 is 13 and (30 - 16 + 1) / 2 is 7.
        painter.drawPixmap((cell.width() - expected.width() + 1) / 2,
                           (cell.height() - expected.height() + 1) / 2, expected);
    }
    QCOMPARE(drawn, reference);
    // The hint leaves room around the picture instead of fitting it exactly.
    QVERIFY(delegate.sizeHint(QStyleOptionViewItem(), at(0, column)).width() > expected.width());
}

void TestWorkoutQueue::destinationEditor_data()
{
    QTest::addColumn<QString>("axo3");
    QTest::addColumn<QString>("axo4");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("values");
    const QString disk = QStringLiteral("Disk");
    const QString web = QStringLiteral("Web - Velantro Online");
    const QString folder = QStringLiteral("Folder (FIT / TCX / GPX / CSV)");
    // With neither path set, only disk, web and folder are offered.
    QTest::newRow("no desktop application")
        << QString() << QString() << QStringList{disk, web, folder} << QList<int>{0, 1, 4};
    QTest::newRow("edition 4 only")
        << QString() << QStringLiteral("/opt/axo4/AXO4")
        << QStringList{disk, web, folder, QStringLiteral("Velantro AXO+ 4.0")}
        << QList<int>{0, 1, 4, 3};
    QTest::newRow("both editions")
        << QStringLiteral("/opt/axo/AxoDesk") << QStringLiteral("/opt/axo4/AXO4")
        << QStringList{disk, web, folder, QStringLiteral("Velantro AXO+ 3.0"),
                       QStringLiteral("Velantro AXO+ 4.0")}
        << QList<int>{0, 1, 4, 2, 3};
}

void TestWorkoutQueue::destinationEditor()
{
    QFETCH(QString, axo3);
    QFETCH(QString, axo4);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, values);
    QSettings settings;
    settings.setValue(QStringLiteral("AppPaths/AxoDesk.exe"), axo3);
    settings.setValue(QStringLiteral("AppPaths/AXO4.exe"), axo4);
    // Written to disk before the delegate reads the paths.
    settings.sync();
    add(ScriptedWorkoutSpec())->workout->setSaveDestination(1);

    CWorkoutTableModelDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 2)));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QStringList seenTexts;
    QList<int> seenValues;
    for (int index = 0; index < combo->count(); ++index) {
        seenTexts.append(combo->itemText(index));
        seenValues.append(combo->itemData(index).toInt());
        // Every offered destination carries an icon.
        QVERIFY(!combo->itemIcon(index).isNull());
    }
    QCOMPARE(seenTexts, texts);
    QCOMPARE(seenValues, values);

    // The row's destination 1 selects the web item by matching its code.
    delegate.setEditorData(combo, at(0, 2));
    QCOMPARE(combo->currentText(), QStringLiteral("Web - Velantro Online"));
    combo->setCurrentIndex(0);
    // The code of the chosen item, 0, is written back through the model.
    delegate.setModelData(combo, m_model.get(), at(0, 2));
    QCOMPARE(m_queue.first()->workout->saveDestination(), 0);
}

void TestWorkoutQueue::listEditorsCommitAtOnce()
{
    ScriptedWorkoutSpec spec;
    spec.sport = QStringLiteral("Run");
    QueueEntry *entry = add(spec);
    entry->workout->setAthleteName(QStringLiteral("bob"));

    CWorkoutTableModelDelegate delegate;
    // "bob" and "Bob" are distinct entries, so the match is case-sensitive.
    delegate.setUserNames({QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("Bob")});
    QWidget parent;
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    // A view would write the editor's value on each commit; this stands in for it.
    connect(&delegate, &QAbstractItemDelegate::commitData, this, [&](QWidget *editor) {
        const QModelIndex index = editor->property("index").toModelIndex();
        delegate.setModelData(editor, m_model.get(), index);
    });

    std::unique_ptr<QWidget> users(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 3)));
    users->setProperty("index", QVariant::fromValue(QModelIndex(at(0, 3))));
    auto *userBox = qobject_cast<QComboBox *>(users.get());
    QVERIFY(userBox);
    QCOMPARE(userBox->count(), 3);
    // Loading the current value selects "bob" (index 1) without committing.
    delegate.setEditorData(userBox, at(0, 3));
    QCOMPARE(userBox->currentIndex(), 1);
    QCOMPARE(commits.size(), 0);
    // A user's choice commits straight away, and the slot writes "Bob" into the workout.
    userBox->setCurrentIndex(2);
    QCOMPARE(commits.size(), 1);
    QCOMPARE(entry->workout->getAthleteName(), QStringLiteral("Bob"));

    std::unique_ptr<QWidget> sports(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 7)));
    sports->setProperty("index", QVariant::fromValue(QModelIndex(at(0, 7))));
    auto *sportBox = qobject_cast<QComboBox *>(sports.get());
    QVERIFY(sportBox);
    // The fixed sport list has 13 entries and starts with Swim.
    QCOMPARE(sportBox->count(), 13);
    QCOMPARE(sportBox->itemText(0), QStringLiteral("Swim"));
    delegate.setEditorData(sportBox, at(0, 7));
    QCOMPARE(sportBox->currentText(), QStringLiteral("Run"));
    sportBox->setCurrentIndex(sportBox->findText(QStringLiteral("XC-Ski")));
    // The second commit comes only from the user's choice; setEditorData again emitted nothing.
    QCOMPARE(commits.size(), 2);
    QCOMPARE(entry->workout->sportType(), QStringLiteral("XC-Ski"));
}

void TestWorkoutQueue::editorsKeepValuesTheyCannotShow()
{
    // A name no longer among the accounts, a sport of an older list, a date outside the range
    // the date editor offers.
    ScriptedWorkoutSpec spec;
    spec.sport = QStringLiteral("Unicycle");
    // 15 years back is outside the 3660-day reach the date editor normally has; the 500 ms part
    // must survive too.
    spec.time = QDateTime(QDate::currentDate().addYears(-15), QTime(6, 45, 12, 500), Qt::UTC);
    QueueEntry *entry = add(spec);
    entry->workout->setAthleteName(QStringLiteral("gone"));
    CWorkoutTableModelDelegate delegate;
    delegate.setUserNames({QStringLiteral("ann")});
    QWidget parent;

    // Each editor is loaded and written back with nothing changed in between.
    for (int column : {3, 7, 5}) {
        std::unique_ptr<QWidget> editor(
            delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, column)));
        delegate.setEditorData(editor.get(), at(0, column));
        delegate.setModelData(editor.get(), m_model.get(), at(0, column));
    }
    // An unknown name, an unknown sport and a date out of range are kept exactly, milliseconds
    // included.
    QCOMPARE(entry->workout->getAthleteName(), QStringLiteral("gone"));
    QCOMPARE(entry->workout->sportType(), QStringLiteral("Unicycle"));
    QCOMPARE(entry->workout->time(), spec.time);

    // The old date can still be edited: the editor's range reaches back to it.
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 5)));
    auto *dateEdit = qobject_cast<QDateTimeEdit *>(editor.get());
    delegate.setEditorData(dateEdit, at(0, 5));
    // The range was widened to include the old date, so it was not clamped on load.
    QCOMPARE(dateEdit->date(), spec.time.date());
    const QDateTime nextMorning(spec.time.date().addDays(1), QTime(8, 0), Qt::UTC);
    dateEdit->setDateTime(nextMorning);
    // A date picked in the widened range is written back in full.
    delegate.setModelData(dateEdit, m_model.get(), at(0, 5));
    QCOMPARE(entry->workout->time(), nextMorning);
}

void TestWorkoutQueue::dateAndCommentEditors()
{
    ScriptedWorkoutSpec spec;
    spec.time = QDateTime(QDate::currentDate().addDays(-3), QTime(7, 15, 42), Qt::UTC);
    spec.comment = QStringLiteral("line one\nline two");
    QueueEntry *entry = add(spec);
    CWorkoutTableModelDelegate delegate;
    QWidget parent;

    std::unique_ptr<QWidget> dates(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 5)));
    auto *dateEdit = qobject_cast<QDateTimeEdit *>(dates.get());
    QVERIFY(dateEdit);
    // With a recent date, the range runs from 3660 days before today to 730 days after.
    QCOMPARE(dateEdit->minimumDate(), QDate::currentDate().addDays(-3660));
    QCOMPARE(dateEdit->maximumDate(), QDate::currentDate().addDays(730));
    delegate.setEditorData(dateEdit, at(0, 5));
    // The full date and time load, seconds included.
    QCOMPARE(dateEdit->dateTime(), spec.time);
    // The seconds show, and the four-digit year.
    QVERIFY2(dateEdit->text().contains(QLatin1String(":42")), qPrintable(dateEdit->text()));
    QVERIFY2(dateEdit->text().contains(QString::number(spec.time.date().year())),
             qPrintable(dateEdit->text()));
    const QDateTime later = spec.time.addSecs(3600);
    dateEdit->setDateTime(later);
    delegate.setModelData(dateEdit, m_model.get(), at(0, 5));
    QCOMPARE(entry->workout->time(), later);

    std::unique_ptr<QWidget> comments(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 9)));
    auto *commentEdit = qobject_cast<QPlainTextEdit *>(comments.get());
    QVERIFY(commentEdit);
    // Matches the cell's own top-left alignment, so the text does not jump when editing starts.
    QCOMPARE(commentEdit->document()->defaultTextOption().alignment(),
             Qt::AlignLeft | Qt::AlignTop);
    delegate.setEditorData(commentEdit, at(0, 9));
    QCOMPARE(commentEdit->toPlainText(), spec.comment);
    commentEdit->setPlainText(QStringLiteral("rewritten\nin two lines"));
    // Line breaks survive the round trip.
    delegate.setModelData(commentEdit, m_model.get(), at(0, 9));
    QCOMPARE(entry->workout->comment(), QStringLiteral("rewritten\nin two lines"));

    // Columns without an editor of their own get the base one, or none.
    std::unique_ptr<QWidget> device(
        delegate.createEditor(&parent, QStyleOptionViewItem(), at(0, 4)));
    // The Device column is not given the combo box the list columns use.
    QVERIFY(!qobject_cast<QComboBox *>(device.get()));
}

void TestWorkoutQueue::enterEndsACommentEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The keypad's Enter counts the same as Return.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    // With Shift, Return inserts a line break and editing goes on.
    QTest::newRow("Shift+Return breaks the line")
        << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
}

void TestWorkoutQueue::enterEndsACommentEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, ends);
    ScriptedWorkoutSpec spec;
    spec.comment = QStringLiteral("ride");
    QueueEntry *entry = add(spec);
    QTableView view;
    CWorkoutTableModelDelegate delegate;
    // The delegate is given to a real view, so committing and closing go through QTableView.
    view.setItemDelegate(&delegate);
    view.setModel(m_model.get());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    view.setCurrentIndex(at(0, 9));
    // The view creates the editor as its child, so findChild can reach it.
    view.edit(at(0, 9));
    auto *editor = view.findChild<QPlainTextEdit *>();
    QVERIFY(editor);
    // Typing goes after the existing "ride".
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" home"));
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Lets queued work from the key press, such as closing the editor, run before the checks.
    QCoreApplication::processEvents();
    if (ends) {
        QCOMPARE(entry->workout->comment(), QStringLiteral("ride home"));
        // Once committed, the cell no longer has an editor widget.
        QVERIFY(!view.indexWidget(at(0, 9)));
    } else {
        QCOMPARE(editor->toPlainText(), QStringLiteral("ride home\n"));
        QCOMPARE(view.indexWidget(at(0, 9)), editor);
        // An edit still open has not reached the workout.
        QCOMPARE(entry->workout->comment(), QStringLiteral("ride"));
    }
}

// The tests create widgets, so the generated main needs a full application object.
QTEST_MAIN(TestWorkoutQueue)
#include "tst_workoutqueue.moc"
