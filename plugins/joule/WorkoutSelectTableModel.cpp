/*
 * Shows the ride summaries as a four-column table whose date column carries a check box per ride.
 * The ticks live in m_selected, one bool per summary sized at construction; the summaries are only
 * read through the pointer. Every change of ticks goes through selectionChanged, which repaints
 * the rows and emits SelectedItemsChanged with the new count. The units and summary-source choices
 * are read from QSettings at construction and written back each time their slots change them.
 */
#include "WorkoutSelectTableModel.h"

#include <QLocale>
#include <QSettings>

namespace Joule {

namespace {
constexpr double MillimetresPerKilometre = 1e6;
constexpr double MillimetresPerMile = 1609344;
// Marks a ride whose duration is not known; durationText shows it as dashes.
constexpr qint32 UnknownDuration = -1;
} // namespace

const QString WorkoutSelectTableModel::DistanceUnitsKey =
    QStringLiteral("device/joulegps/DistanceUnits");
const QString WorkoutSelectTableModel::UseDeviceSummaryDataKey =
    QStringLiteral("device/joulegps/UseDeviceSummaryData");

WorkoutSelectTableModel::WorkoutSelectTableModel(const RideSummaries *summaries, QObject *parent)
    : QAbstractTableModel(parent)
    , m_summaries(summaries)
    , m_selected(summaries->size(), false)
{
    const QSettings settings;
    // Any stored value other than Kilometers, unreadable ones included, falls back to Miles.
    m_distanceUnits =
        settings.value(DistanceUnitsKey, int(Miles)).toInt() == Kilometers ? Kilometers : Miles;
    m_useDeviceSummaryData = settings.value(UseDeviceSummaryDataKey, false).toBool();
}

int WorkoutSelectTableModel::rowCount(const QModelIndex &parent) const
{
    // The row count comes from m_selected, which is fixed at construction to the summaries' size.
    // data reads m_summaries->at(row), so the list must keep that length while the model exists.
    return parent.isValid() ? 0 : m_selected.size();
}

int WorkoutSelectTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString WorkoutSelectTableModel::durationText(qint32 seconds)
{
    if (seconds == UnknownDuration)
        return QStringLiteral("--:--:--");
    // Other negative values show as 00:00:00. For example, 3725 seconds gives 01:02:05.
    const qint64 total = qMax<qint64>(seconds, 0);
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(total / 3600), twoDigits(total / 60 % 60), twoDigits(total % 60));
}

QString WorkoutSelectTableModel::distanceText(quint64 millimetres, int units)
{
    const double divisor = units == Kilometers ? MillimetresPerKilometre : MillimetresPerMile;
    // For example, 16093440 mm shows as 10.00 in miles and 16.09 in kilometres.
    return QStringLiteral("%1").arg(double(millimetres) / divisor, 0, 'f', 2);
}

QVariant WorkoutSelectTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from other models and rows or columns out of range before at(row) is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RideSummary &summary = m_summaries->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnDate:
            return QLocale().toString(summary.start.date(), QLocale::ShortFormat);
        case ColumnTime:
            return QLocale().toString(summary.start.time(), QLocale::ShortFormat);
        case ColumnDuration:
            return durationText(summary.duration);
        case ColumnDistance:
            return distanceText(summary.distance, m_distanceUnits);
        }
        break;
    case Qt::CheckStateRole:
        // Only the date column reports a check state, which matches the ItemIsUserCheckable flag
        // that flags() sets.
        if (index.column() == ColumnDate)
            return m_selected[index.row()] ? Qt::Checked : Qt::Unchecked;
        break;
    case Qt::TextAlignmentRole:
        // Every cell, in every column, is right-aligned.
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        break;
    }
    return QVariant();
}

bool WorkoutSelectTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        index.column() != ColumnDate || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, PartiallyChecked included, unticks the ride.
    m_selected[index.row()] = value.toInt() == Qt::Checked;
    selectionChanged(index.row(), index.row());
    return true;
}

QVariant WorkoutSelectTableModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    // Vertical headers and out-of-range sections get the base class's default headers.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColumnDate:
        return tr("Date");
    case ColumnTime:
        return tr("Time");
    case ColumnDuration:
        return tr("Duration");
    default:
        // ColumnDistance is the only section left after the range check.
        return tr("Distance");
    }
}

Qt::ItemFlags WorkoutSelectTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ColumnDate)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

int WorkoutSelectTableModel::selectedCount() const
{
    return int(m_selected.count(true));
}

RideSummaries WorkoutSelectTableModel::selectedSummaries() const
{
    RideSummaries selected;
    for (int row = 0; row < m_selected.size(); ++row) {
        if (m_selected[row])
            selected.append(m_summaries->at(row));
    }
    return selected;
}

void WorkoutSelectTableModel::SelectAllClicked(const QString &)
{
    setAll(true);
}

void WorkoutSelectTableModel::SelectNoneClicked(const QString &)
{
    setAll(false);
}

void WorkoutSelectTableModel::setAll(bool selected)
{
    m_selected.fill(selected);
    // An empty list has no index to repaint, so only the zero count is emitted.
    if (!m_selected.isEmpty())
        selectionChanged(0, m_selected.size() - 1);
    else
        emit SelectedItemsChanged(0);
}

void WorkoutSelectTableModel::selectionChanged(int firstRow, int lastRow)
{
    // The whole width of the rows is repainted, although only the date column's check state
    // changed.
    emit dataChanged(index(firstRow, 0), index(lastRow, ColumnCount - 1));
    emit SelectedItemsChanged(selectedCount());
}

void WorkoutSelectTableModel::DistanceUnitsChanged(int index)
{
    // Uses the same index-to-units rule as the constructor.
    m_distanceUnits = index == Kilometers ? Kilometers : Miles;
    QSettings().setValue(DistanceUnitsKey, m_distanceUnits);
    // Only the distance column depends on the units, so only it is repainted.
    if (!m_selected.isEmpty())
        emit dataChanged(this->index(0, ColumnDistance),
                         this->index(m_selected.size() - 1, ColumnDistance));
}

void WorkoutSelectTableModel::SummaryDataSourceChanged(int state)
{
    // The value comes from QCheckBox::stateChanged, so both checked and partially checked count as
    // true.
    m_useDeviceSummaryData = state != 0;
    QSettings().setValue(UseDeviceSummaryDataKey, m_useDeviceSummaryData);
}

} // namespace Joule
