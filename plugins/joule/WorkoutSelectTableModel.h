// The rides of a Joule unit as a table the user ticks: date, time, duration and distance, in
// miles or kilometres as last chosen.
#pragma once

#include "RideSummary.h"

#include <QAbstractTableModel>
#include <QVector>

namespace Joule {

class WorkoutSelectTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnDate, ColumnTime, ColumnDuration, ColumnDistance, ColumnCount };
    enum DistanceUnits { Miles = 0, Kilometers = 1 };

    static const QString DistanceUnitsKey;
    static const QString UseDeviceSummaryDataKey;

    // The summaries must outlive the model.
    explicit WorkoutSelectTableModel(const RideSummaries *summaries, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int distanceUnits() const { return m_distanceUnits; }
    bool useDeviceSummaryData() const { return m_useDeviceSummaryData; }
    int selectedCount() const;
    // The ticked rides, in list order.
    RideSummaries selectedSummaries() const;

    // "--:--:--" for -1, otherwise hours, minutes and seconds of two digits each.
    static QString durationText(qint32 seconds);
    // Millimetres in miles or kilometres with two decimals.
    static QString distanceText(quint64 millimetres, int units);

public slots:
    void SelectAllClicked(const QString &link);
    void SelectNoneClicked(const QString &link);
    void DistanceUnitsChanged(int index);
    void SummaryDataSourceChanged(int state);

signals:
    void SelectedItemsChanged(int count);

private:
    void setAll(bool selected);
    void selectionChanged(int firstRow, int lastRow);

    const RideSummaries *m_summaries;
    QVector<bool> m_selected;
    int m_distanceUnits;
    bool m_useDeviceSummaryData;
};

} // namespace Joule
