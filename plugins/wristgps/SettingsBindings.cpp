// The ties between the settings dialog's controls and the record's fields.
#include "SettingsBindings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimeEdit>

#include <cmath>

namespace {
// The byte of the record that holds the unit flags.
constexpr int UnitsOffset = 1252;
constexpr int MsPerDay = 24 * 3600 * 1000;

// Stored milliseconds wrap at one day. For example, 90,000,000 % 86,400,000 = 3,600,000 ms, shown
// as 01:00:00.
QTime timeOfDay(quint32 ms)
{
    return QTime(0, 0).addMSecs(int(ms % MsPerDay));
}
} // namespace

UnitChoice UnitChoice::fromRecord(const SettingsRecord &record)
{
    UnitChoice units;
    // Bits 0, 1, 2 and 7 of the units byte are read, and a set bit means metric.
    units.distanceMetric = record.bits(UnitsOffset, 0, 1) == 1;
    units.paceMetric = record.bits(UnitsOffset, 1, 1) == 1;
    units.speedMetric = record.bits(UnitsOffset, 2, 1) == 1;
    units.globalMetric = record.bits(UnitsOffset, 7, 1) == 1;
    return units;
}

bool UnitChoice::metric(Quantity quantity) const
{
    switch (quantity) {
    case Quantity::Distance:
        return distanceMetric;
    case Quantity::Pace:
        return paceMetric;
    case Quantity::Speed:
        return speedMetric;
    // Weight and height share the global unit flag.
    case Quantity::Weight:
    case Quantity::Height:
        return globalMetric;
    }
    // Only a value outside the enum reaches this line, and it counts as metric.
    return true;
}

ComboBitsBinding::ComboBitsBinding(QComboBox *combo, int offset, int first, int count, int width,
                                   QList<int> writeFirsts)
    : m_combo(combo)
    , m_offset(offset)
    , m_first(first)
    , m_count(count)
    , m_width(width)
    , m_writeFirsts(writeFirsts.isEmpty() ? QList<int>{first} : writeFirsts)
{
}

void ComboBitsBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    // An index outside the combo's items leaves it empty (-1). m_shown records whatever was really
    // shown, so collect can tell it apart from a user change.
    m_combo->setCurrentIndex(record.bits(m_offset, m_first, m_count, m_width));
    m_shown = m_combo->currentIndex();
}

void ComboBitsBinding::collect(SettingsRecord &record) const
{
    // An unchanged or empty selection writes nothing, so bits the combo could not show keep their
    // value.
    if (m_combo->currentIndex() == m_shown || m_combo->currentIndex() < 0)
        return;
    for (const int first : m_writeFirsts)
        record.setBits(m_offset, first, m_count, m_combo->currentIndex(), m_width);
}

ComboByteBinding::ComboByteBinding(QComboBox *combo, int offset, bool byData)
    : m_combo(combo)
    , m_offset(offset)
    , m_byData(byData)
{
}

void ComboByteBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    const int stored = int(record.value(m_offset, 1));
    // With byData, the stored byte is looked up among the item data. An unknown byte gives -1 and
    // an empty combo, and collect then leaves the byte alone.
    m_combo->setCurrentIndex(m_byData ? m_combo->findData(stored) : stored);
    m_shown = m_combo->currentIndex();
}

void ComboByteBinding::collect(SettingsRecord &record) const
{
    const int index = m_combo->currentIndex();
    if (index == m_shown || index < 0)
        return;
    record.setValue(m_offset, 1, quint32(m_byData ? m_combo->itemData(index).toInt() : index));
}

SpinBinding::SpinBinding(QSpinBox *spin, int offset, int width)
    : m_spin(spin)
    , m_offset(offset)
    , m_width(width)
{
}

void SpinBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    m_spin->setValue(int(record.value(m_offset, m_width)));
    m_shown = m_spin->value();
}

void SpinBinding::collect(SettingsRecord &record) const
{
    // The comparison is against what the spin took after clamping to its range. So an out-of-range
    // stored value is rewritten only when the user edits it.
    if (m_spin->value() != m_shown)
        record.setValue(m_offset, m_width, quint32(m_spin->value()));
}

ScaledBinding::ScaledBinding(QDoubleSpinBox *spin, int offset, int width, Quantity quantity)
    : m_spin(spin)
    , m_offset(offset)
    , m_width(width)
    , m_quantity(quantity)
{
}

ScaledBinding::ScaledBinding(QDoubleSpinBox *spin, int offset, int width, double fixedFactor)
    : m_spin(spin)
    , m_offset(offset)
    , m_width(width)
    , m_fixedFactor(fixedFactor)
{
}

double ScaledBinding::toShown(qint64 stored) const
{
    // A quantity converts through SettingsUnits in the current unit, while a fixed factor
    // multiplies. For example, stored 250 with factor 0.01 shows 2.5, and toStored rounds 2.5 /
    // 0.01 back to 250.
    return m_quantity ? SettingsUnits::shown(*m_quantity, m_metric, stored)
                      : double(stored) * m_fixedFactor;
}

qint64 ScaledBinding::toStored(double shown) const
{
    return m_quantity ? SettingsUnits::stored(*m_quantity, m_metric, shown)
                      : std::llround(shown / m_fixedFactor);
}

void ScaledBinding::show(const SettingsRecord &record, const UnitChoice &units)
{
    // Fixed-factor bindings ignore the unit choice.
    m_metric = m_quantity ? units.metric(*m_quantity) : true;
    m_pending.reset();
    // The raw field is kept so a unit switch can show it again from the exact bytes rather than
    // from the rounded spin value.
    m_original = record.value(m_offset, m_width);
    m_spin->setValue(toShown(m_original));
    m_shown = m_spin->value();
}

void ScaledBinding::unitsChanged(const UnitChoice &units)
{
    if (!m_quantity || units.metric(*m_quantity) == m_metric)
        return;
    // An edit made in the old unit is turned into stored form before m_metric flips. Otherwise the
    // number would be read in the new unit.
    if (m_spin->value() != m_shown)
        m_pending = toStored(m_spin->value());
    // The stored value is shown anew; without an edit the old bytes stay.
    const qint64 stored = m_pending ? *m_pending : m_original;
    m_metric = units.metric(*m_quantity);
    m_spin->setValue(toShown(stored));
    // Resetting m_shown keeps this redisplay from counting as a user edit.
    m_shown = m_spin->value();
}

void ScaledBinding::collect(SettingsRecord &record) const
{
    // A fresh edit wins over a pending one. Negative results are clamped to 0 before the unsigned
    // write.
    if (m_spin->value() != m_shown)
        record.setValue(m_offset, m_width, quint32(qMax<qint64>(0, toStored(m_spin->value()))));
    else if (m_pending)
        record.setValue(m_offset, m_width, quint32(qMax<qint64>(0, *m_pending)));
}

TimeBinding::TimeBinding(QTimeEdit *edit, int offset, int width)
    : m_edit(edit)
    , m_offset(offset)
    , m_width(width)
{
}

void TimeBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    m_edit->setTime(timeOfDay(record.value(m_offset, m_width)));
    m_shown = m_edit->time();
}

void TimeBinding::collect(SettingsRecord &record) const
{
    // Written as milliseconds since midnight. For example, 00:30:15 gives 1,815,000.
    if (m_edit->time() != m_shown)
        record.setValue(m_offset, m_width, quint32(QTime(0, 0).msecsTo(m_edit->time())));
}

PaceBinding::PaceBinding(QSpinBox *minutes, QSpinBox *seconds, int offset)
    : m_minutes(minutes)
    , m_seconds(seconds)
    , m_offset(offset)
{
}

int PaceBinding::shownSeconds() const
{
    // Total seconds as shown, e.g. 5 min 30 s gives 330.
    return m_minutes->value() * 60 + m_seconds->value();
}

void PaceBinding::show(const SettingsRecord &record, const UnitChoice &units)
{
    m_metric = units.paceMetric;
    m_pending.reset();
    // A pace field is always four bytes.
    m_original = record.value(m_offset, 4);
    int minutes = 0;
    int seconds = 0;
    SettingsUnits::paceMinutesSeconds(m_metric, m_original, &minutes, &seconds);
    m_minutes->setValue(minutes);
    m_seconds->setValue(seconds);
    m_shown = shownSeconds();
}

void PaceBinding::unitsChanged(const UnitChoice &units)
{
    if (units.paceMetric == m_metric)
        return;
    // As in ScaledBinding, an edit in the old unit becomes pending stored form before the switch.
    if (shownSeconds() != m_shown)
        m_pending = SettingsUnits::paceStored(m_metric, 0, shownSeconds());
    const qint64 stored = m_pending ? *m_pending : m_original;
    m_metric = units.paceMetric;
    int minutes = 0;
    int seconds = 0;
    SettingsUnits::paceMinutesSeconds(m_metric, stored, &minutes, &seconds);
    m_minutes->setValue(minutes);
    m_seconds->setValue(seconds);
    m_shown = shownSeconds();
}

void PaceBinding::collect(SettingsRecord &record) const
{
    if (shownSeconds() != m_shown)
        record.setValue(m_offset, 4,
                        quint32(SettingsUnits::paceStored(m_metric, 0, shownSeconds())));
    else if (m_pending)
        record.setValue(m_offset, 4, quint32(*m_pending));
}

DateBinding::DateBinding(QDateEdit *edit, int yearOffset, int monthOffset, int dayOffset)
    : m_edit(edit)
    , m_year(yearOffset)
    , m_month(monthOffset)
    , m_day(dayOffset)
{
}

void DateBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    m_edit->setDate(QDate(int(record.value(m_year, 2)), int(record.value(m_month, 1)),
                          int(record.value(m_day, 1))));
    m_shown = m_edit->date();
}

void DateBinding::collect(SettingsRecord &record) const
{
    const QDate date = m_edit->date();
    // An invalid date never writes, and all three fields are written together when the date
    // changed.
    if (date == m_shown || !date.isValid())
        return;
    record.setValue(m_year, 2, quint32(date.year()));
    record.setValue(m_month, 1, quint32(date.month()));
    record.setValue(m_day, 1, quint32(date.day()));
}

HourMinuteBinding::HourMinuteBinding(QTimeEdit *edit, int hourOffset, int minuteOffset)
    : m_edit(edit)
    , m_hour(hourOffset)
    , m_minute(minuteOffset)
{
}

void HourMinuteBinding::show(const SettingsRecord &record, const UnitChoice &)
{
    // The modulo keeps any byte a valid time, so an hour byte of 25 shows 01. The stored byte
    // changes only if the user edits the time.
    m_edit->setTime(QTime(int(record.value(m_hour, 1)) % 24, int(record.value(m_minute, 1)) % 60));
    m_shown = m_edit->time();
}

void HourMinuteBinding::collect(SettingsRecord &record) const
{
    if (m_edit->time() == m_shown)
        return;
    // Both bytes are rewritten even when only one of them changed.
    record.setValue(m_hour, 1, quint32(m_edit->time().hour()));
    record.setValue(m_minute, 1, quint32(m_edit->time().minute()));
}
