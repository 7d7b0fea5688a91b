// The option groups the settings dialog repeats: one interval timer, one display screen, one set
// of zones.
#pragma once

#include "SettingsBindings.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QTimeEdit;

// One interval timer: its type, and its distance or time as the type asks.
class SettingsIntervalOptions : public QWidget
{
    Q_OBJECT

public:
    // timer: 0 to 5 for intervals 1 to 6, 6 the warm-up, 7 the cool-down.
    SettingsIntervalOptions(int timer, QWidget *parent = nullptr);
    // Adds the bindings of this timer's fields.
    void bind(std::vector<std::unique_ptr<SettingsBinding>> &bindings);
    QComboBox *type() const { return m_type; }
    QLabel *distanceUnits() const { return m_distanceUnits; }

private:
    void showFrames();

    int m_timer;
    QComboBox *m_type;
    QFrame *m_frameDistance;
    QFrame *m_frameTime;
    QDoubleSpinBox *m_distance;
    QLabel *m_distanceUnits;
    QTimeEdit *m_time;
};

// One display screen: its line count and the line choices of the two- and three-line layouts,
// which keep bytes of their own.
class SettingsDisplayOptions : public QWidget, public SettingsBinding
{
    Q_OBJECT

public:
    // screen: 0 to 2 for Chrono 1 to 3, 3 to 5 for Interval Timer 1 to 3.
    SettingsDisplayOptions(int screen, QWidget *parent = nullptr);
    void show(const SettingsRecord &record, const UnitChoice &units) override;
    void collect(SettingsRecord &record) const override;

private:
    enum { ThreeTop, ThreeMiddle, ThreeBottom, TwoTop, TwoBottom, Fields };
    void lineCountChanged(int index);
    void keepShownLines();
    void showLines();

    int m_screen;
    QComboBox *m_lines;
    QComboBox *m_line[3];
    QLabel *m_label[3];
    int m_shownCount = -1;
    int m_codes[Fields] = {};
    int m_stored[Fields] = {};
    int m_layout = -1; // the line count whose choices the combos show
    bool m_showing = false;
};

// One set of zones: alert, heart rate, pace, speed and cadence pages.
class SettingsZoneOptions : public QWidget
{
    Q_OBJECT

public:
    // timer: -1 for the chrono zones, else the interval timer (6 warm-up, 7 cool-down).
    SettingsZoneOptions(int timer, QWidget *parent = nullptr);
    void bind(std::vector<std::unique_ptr<SettingsBinding>> &bindings);

private:
    int m_timer;
};
