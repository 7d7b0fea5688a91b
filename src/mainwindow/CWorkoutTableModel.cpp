// The workout queue as a ten-column table: what each cell shows, which cells edit, and sorting.
#include "CWorkoutTableModel.h"

#include "QueueEntry.h"
#include "SaveDestination.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// Durations beyond this many seconds (about 30 million years) are shown as this many; it keeps
// the conversion to an integer defined for any value a file may hold.
constexpr double LongestDuration = 1e15;

// Orders date-times with the invalid ones first, so that sorting has a strict weak order.
bool timeLess(const QDateTime &a, const QDateTime &b)
{
    // Two invalid times compare equal, and an invalid time is less than any valid one.
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    return a.toMSecsSinceEpoch() < b.toMSecsSinceEpoch();
}

// Orders durations with the ones that are no number first, for the same reason.
bool durationLess(double a, double b)
{
    // NaN compares false against everything with <, so it is placed first here by hand; two NaNs
    // compare equal.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && !std::isnan(b);
    return a < b;
}

// True when a's key in the column is strictly less than b's. The default of false for an unknown
// column makes every pair equal, so a stable sort leaves the queue as it is.
bool entryLess(int column, const QueueEntry *a, const QueueEntry *b)
{
    const CLogbridgeWorkout &x = *a->workout;
    const CLogbridgeWorkout &y = *b->workout;
    switch (column) {
    case CWorkoutTableModel::ColumnReadOnly:
        // false orders before true, so ascending puts writable workouts before read-only ones.
        return x.isReadOnly() < y.isReadOnly();
    case CWorkoutTableModel::ColumnSelected:
        // Ascending puts unchecked entries first.
        return a->selected < b->selected;
    case CWorkoutTableModel::ColumnSaveTo:
        return x.saveDestination() < y.saveDestination();
    case CWorkoutTableModel::ColumnUsername:
        return x.getAthleteName() < y.getAthleteName();
    case CWorkoutTableModel::ColumnDevice:
        return x.device() < y.device();
    case CWorkoutTableModel::ColumnTime:
        return timeLess(x.time(), y.time());
    case CWorkoutTableModel::ColumnDuration:
        return durationLess(x.duration(), y.duration());
    case CWorkoutTableModel::ColumnSport:
        return x.sportType() < y.sportType();
    case CWorkoutTableModel::ColumnChannels:
        return x.channelMask() < y.channelMask();
    case CWorkoutTableModel::ColumnComment:
        return x.comment() < y.comment();
    default:
        return false;
    }
}
} // namespace

// The first two headers are a single space because those columns show a picture and a check box;
// the list follows the order of Column.
CWorkoutTableModel::CWorkoutTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers({QStringLiteral(" "), QStringLiteral(" "), tr("Save To"), tr("Username"),
                 tr("Device"), tr("Date and Time"), tr("Duration"), tr("Sport"), tr("Channels"),
                 tr("Comment")})
{
}

// Done under a model reset, so views forget every row and index of the old list and ask rowCount()
// again; a null queue shows an empty table.
void CWorkoutTableModel::setQueue(QList<QueueEntry *> *queue)
{
    changeQueue([this, queue] { m_queue = queue; });
}

void CWorkoutTableModel::appendEntries(const QList<QueueEntry *> &entries)
{
    if (!m_queue || entries.isEmpty())
        return;
    // Three rows plus two entries announce rows 3 to 4; the empty check above keeps the last row
    // from falling below the first.
    const int first = m_queue->size();
    beginInsertRows(QModelIndex(), first, first + entries.size() - 1);
    m_queue->append(entries);
    endInsertRows();
}

QueueEntry *CWorkoutTableModel::takeEntry(int row)
{
    // An out-of-range row removes nothing, emits no signal and returns null.
    if (!m_queue || row < 0 || row >= m_queue->size())
        return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    QueueEntry *entry = m_queue->takeAt(row);
    endRemoveRows();
    return entry;
}

void CWorkoutTableModel::checksChanged()
{
    // An empty queue emits nothing, because row -1 would give invalid indexes.
    if (m_queue && !m_queue->isEmpty())
        emit dataChanged(index(0, ColumnSelected), index(m_queue->size() - 1, ColumnSelected),
                         {Qt::CheckStateRole});
}

QString CWorkoutTableModel::durationText(double seconds)
{
    if (std::isnan(seconds))
        return QStringLiteral("--:--:--");
    // Clamping before the cast keeps the conversion defined for infinite values; the fraction is
    // cut toward zero, so 3725.9 becomes 3725.
    const qint64 s = qint64(std::clamp(seconds, -LongestDuration, LongestDuration));
    // Only a value that truncates to -1 is unknown, so -1.5 also shows dashes.
    if (s == -1)
        return QStringLiteral("--:--:--");
    // For 3725: h = 1, m = 62 % 60 = 2, sec = 3725 - 3600 - 120 = 5, giving "01:02:05"; past 99
    // hours the hour field simply grows wider.
    const qint64 h = s / 3600;
    const qint64 m = (s / 60) % 60;
    const qint64 sec = s - 3600 * h - 60 * m;
    const auto part = [](qint64 value) {
        // Negative parts show as 00, so any other negative duration, such as -5, reads "00:00:00".
        return QStringLiteral("%1").arg(qMax<qint64>(value, 0), 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1:%2:%3").arg(part(h), part(m), part(sec));
}

QueueEntry *CWorkoutTableModel::entryAt(const QModelIndex &index) const
{
    // A row past the end gives null, so callers turn a stale index into no data, no flags or a
    // failed edit.
    if (!m_queue || !index.isValid() || index.row() >= m_queue->size())
        return nullptr;
    return m_queue->at(index.row());
}

int CWorkoutTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() || !m_queue ? 0 : m_queue->size();
}

int CWorkoutTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CWorkoutTableModel::data(const QModelIndex &index, int role) const
{
    const QueueEntry *entry = entryAt(index);
    if (!entry)
        return QVariant();
    const CLogbridgeWorkout &workout = *entry->workout;
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case ColumnSelected:
            // The check box itself comes from CheckStateRole; this text only marks entries that
            // were saved before.
            return entry->alreadySaved ? tr("already saved") : QVariant();
        case ColumnUsername:
            // For AXO destinations the name is blank, and flags() makes the cell read-only to
            // match.
            return SaveDestination::isAxo(workout.saveDestination()) ? QStringLiteral("")
                                                                     : workout.getAthleteName();
        case ColumnDevice:
            return workout.device();
        case ColumnTime:
            return QLocale().toString(workout.time(), QLocale::ShortFormat);
        case ColumnDuration:
            return durationText(workout.duration());
        case ColumnSport:
            return workout.sportType();
        case ColumnChannels:
            return workout.channelMask();
        case ColumnComment:
            return workout.comment();
        default:
            return QVariant();
        }
    case Qt::EditRole:
        // Editors read what the cell shows; the date editor reads TimeRole.
        return column == ColumnSelected ? QVariant() : data(index, Qt::DisplayRole);
    case Qt::CheckStateRole:
        if (column == ColumnSelected)
            return entry->selected ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        if (column == ColumnSelected && entry->alreadySaved)
            return tr("This ride was saved or uploaded under this account before.");
        return QVariant();
    case Qt::TextAlignmentRole:
        // A comment can span several lines, so it starts at the top of its cell; every other cell
        // is centred vertically.
        if (column == ColumnComment)
            return int(Qt::AlignLeft | Qt::AlignTop);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    // The three custom roles answer only in their own column and give a null value elsewhere; the
    // delegate reads them to choose pictures and to fill the date editor.
    case TimeRole:
        return column == ColumnTime ? QVariant(workout.time()) : QVariant();
    case ReadOnlyRole:
        return column == ColumnReadOnly ? QVariant(workout.isReadOnly()) : QVariant();
    case SaveDestinationRole:
        return column == ColumnSaveTo ? QVariant(workout.saveDestination()) : QVariant();
    default:
        return QVariant();
    }
}

QVariant CWorkoutTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, and sections outside the list, fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CWorkoutTableModel::flags(const QModelIndex &index) const
{
    const QueueEntry *entry = entryAt(index);
    if (!entry)
        return Qt::NoItemFlags;
    const CLogbridgeWorkout &workout = *entry->workout;
    // Device, Duration, Channels and the read-only column stay selectable but are never editable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case ColumnSelected:
        flags |= Qt::ItemIsUserCheckable;
        break;
    case ColumnSaveTo:
        flags |= Qt::ItemIsEditable;
        break;
    case ColumnUsername:
        if (!SaveDestination::isAxo(workout.saveDestination()))
            flags |= Qt::ItemIsEditable;
        break;
    case ColumnTime:
    case ColumnSport:
    case ColumnComment:
        if (!workout.isReadOnly())
            flags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return flags;
}

bool CWorkoutTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QueueEntry *entry = entryAt(index);
    if (!entry)
        return false;
    const int column = index.column();

    // Any nonzero state selects the entry, so partially checked counts as checked.
    if (role == Qt::CheckStateRole && column == ColumnSelected) {
        entry->selected = value.toInt() != 0;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    // A cell that is not editable for this row (the date of a read-only workout, say) keeps its
    // value whoever asks.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return QAbstractTableModel::setData(index, value, role);

    CLogbridgeWorkout &workout = *entry->workout;
    switch (column) {
    case ColumnSaveTo:
        // The value is the destination number that the list editor keeps as item data.
        workout.setSaveDestination(value.toInt());
        // The Username cell shows and edits differently for the desktop application.
        emit dataChanged(index, index.siblingAtColumn(ColumnUsername));
        return true;
    case ColumnUsername:
        workout.setAthleteName(value.toString());
        break;
    case ColumnTime:
        workout.setTime(value.toDateTime());
        break;
    case ColumnSport:
        workout.setSportType(value.toString());
        break;
    case ColumnComment:
        workout.setComment(value.toString());
        break;
    default:
        return QAbstractTableModel::setData(index, value, role);
    }
    // Only the edited cell changed, so only that cell is announced.
    emit dataChanged(index, index);
    return true;
}

void CWorkoutTableModel::sort(int column, Qt::SortOrder order)
{
    // An invalid column sorts nothing and triggers no reset.
    if (!m_queue || column < 0 || column >= ColumnCount)
        return;
    // The list itself is reordered under a reset, so persistent indexes, and with them a view's
    // selection, are invalidated rather than moved along with their rows.
    changeQueue([this, column, order] {
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_queue->begin(), m_queue->end(),
                             [column](const QueueEntry *a, const QueueEntry *b) {
                                 return entryLess(column, a, b);
                             });
        else
            std::stable_sort(m_queue->begin(), m_queue->end(),
                             [column](const QueueEntry *a, const QueueEntry *b) {
                                 // Descending order swaps the arguments instead of negating the
                                 // result, so equal keys still compare false and keep their queue
                                 // order.
                                 return entryLess(column, b, a);
                             });
    });
}
