// What ties each control of the settings dialog to its field of the record. A binding shows its
// field, remembers what it showed, and writes the field back only when the user changed the
// control, so that a field left alone keeps its bytes exactly.
#pragma once

#include "SettingsRecord.h"
#include "SettingsUnits.h"

#include <QDateTime>
#include <QList>
#include <QVector>

#include <optional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QSpinBox;
class QTimeEdit;

// The unit combos of the Units tab, as metric or not.
struct UnitChoice
{
    bool distanceMetric = true;
    bool paceMetric = true;
    bool speedMetric = true;
    bool globalMetric = true;

    static UnitChoice fromRecord(const SettingsRecord &record);
    bool metric(Quantity quantity) const;
};

class SettingsBinding
{
public:
    virtual ~SettingsBinding() = default;
    virtual void show(const SettingsRecord &record, const UnitChoice &units) = 0;
    virtual void collect(SettingsRecord &record) const = 0;
    // The units a quantity is shown in changed; the control follows with the same value.
    virtual void unitsChanged(const UnitChoice &) {}
};

// A combo whose index is held in bits of a field; writeFirsts lists where a changed index goes
// (the bit it is shown from unless given).
class ComboBitsBinding : public SettingsBinding
{
public:
    ComboBitsBinding(QComboBox *combo, int offset, int first, int count, int width = 2,
                     QList<int> writeFirsts = {});
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QComboBox *m_combo;
    int m_offset, m_first, m_count, m_width;
    QList<int> m_writeFirsts;
    int m_shown = -1;
};

// A combo whose index (or, with byData, the item data) is a byte of the record.
class ComboByteBinding : public SettingsBinding
{
public:
    ComboByteBinding(QComboBox *combo, int offset, bool byData = false);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QComboBox *m_combo;
    int m_offset;
    bool m_byData;
    int m_shown = -1;
};

// An integer field shown as it is stored.
class SpinBinding : public SettingsBinding
{
public:
    SpinBinding(QSpinBox *spin, int offset, int width);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QSpinBox *m_spin;
    int m_offset, m_width;
    int m_shown = 0;
};

// A field shown in a unit: of a quantity that follows a unit combo, or with a fixed factor.
class ScaledBinding : public SettingsBinding
{
public:
    ScaledBinding(QDoubleSpinBox *spin, int offset, int width, Quantity quantity);
    ScaledBinding(QDoubleSpinBox *spin, int offset, int width, double fixedFactor);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;
    void unitsChanged(const UnitChoice &units) override;

private:
    double toShown(qint64 stored) const;
    qint64 toStored(double shown) const;

    QDoubleSpinBox *m_spin;
    int m_offset, m_width;
    std::optional<Quantity> m_quantity;
    double m_fixedFactor = 1.0;
    bool m_metric = true;
    double m_shown = 0;
    qint64 m_original = 0;
    // A value the user set before changing units, to be stored as it was meant.
    std::optional<qint64> m_pending;
};

// Milliseconds shown as a time of day from 00:00:00.
class TimeBinding : public SettingsBinding
{
public:
    TimeBinding(QTimeEdit *edit, int offset, int width);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QTimeEdit *m_edit;
    int m_offset, m_width;
    QTime m_shown;
};

// A pace (ms per km) shown as whole minutes and seconds per km or per mile.
class PaceBinding : public SettingsBinding
{
public:
    PaceBinding(QSpinBox *minutes, QSpinBox *seconds, int offset);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;
    void unitsChanged(const UnitChoice &units) override;

private:
    int shownSeconds() const;

    QSpinBox *m_minutes, *m_seconds;
    int m_offset;
    bool m_metric = true;
    int m_shown = 0;
    qint64 m_original = 0;
    std::optional<qint64> m_pending;
};

// The birth date: year (2 bytes), month and day.
class DateBinding : public SettingsBinding
{
public:
    DateBinding(QDateEdit *edit, int yearOffset, int monthOffset, int dayOffset);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QDateEdit *m_edit;
    int m_year, m_month, m_day;
    QDate m_shown;
};

// The alarm time: an hour byte and a minute byte.
class HourMinuteBinding : public SettingsBinding
{
public:
    HourMinuteBinding(QTimeEdit *edit, int hourOffset, int minuteOffset);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    QTimeEdit *m_edit;
    int m_hour, m_minute;
    QTime m_shown;
};
