// The workout queue as a ten-column table: what each cell shows, which cells edit, and sorting.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

struct QueueEntry;

class CWorkoutTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColumnReadOnly,
        ColumnSelected,
        ColumnSaveTo,
        ColumnUsername,
        ColumnDevice,
        ColumnTime,
        ColumnDuration,
        ColumnSport,
        ColumnChannels,
        ColumnComment,
        ColumnCount
    };
    enum Role {
        TimeRole = Qt::UserRole + 1,
        ReadOnlyRole = Qt::UserRole + 2,
        SaveDestinationRole = Qt::UserRole + 3
    };

    explicit CWorkoutTableModel(QObject *parent = nullptr);

    // The queue the model shows; owned by the caller, which changes it only through
    // changeQueue(), appendEntries() and takeEntry() so that views never see a half-changed
    // list.
    void setQueue(QList<QueueEntry *> *queue);
    template <class Change> void changeQueue(Change change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    // Appends entries to the end of the queue as new rows.
    void appendEntries(const QList<QueueEntry *> &entries);
    // Removes the row's entry from the queue; the caller then owns it.
    QueueEntry *takeEntry(int row);
    // Tells views that the check box of every row may have changed.
    void checksChanged();

    // "hh:mm:ss" for a duration in seconds, "--:--:--" when it is unknown (-1).
    static QString durationText(double seconds);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A stable sort of the queue itself: rows with equal keys keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QueueEntry *entryAt(const QModelIndex &index) const;

    QStringList m_headers;
    QList<QueueEntry *> *m_queue = nullptr;
};
