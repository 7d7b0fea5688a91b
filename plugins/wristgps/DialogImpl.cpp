// The watch's settings dialog.
#include "DialogImpl.h"

#include "DataFolder.h"
#include "DriveFiles.h"
#include "SettingsDateTimeDlg.h"
#include "SettingsOptionWidgets.h"
#include "SettingsProgressDlg.h"
#include "WristGpsDevice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Record positions passed to the bindings; several settings share one position and differ only in
// the bit they use.
constexpr int SensorOffset = 2;
constexpr int HandsFreeOffset = 252;
constexpr int TimeOffset = 1002;
constexpr int UnitsOffset = 1252;
// Timers is the number of interval timers in the order arrays; Screens is the number of display
// tabs.
constexpr int Timers = 8;
constexpr int Screens = 6;

// In these lists the off or negative choice is always item 0.
QStringList offOn()
{
    return {DialogImpl::tr("Off"), DialogImpl::tr("On")};
}

QStringList noYes()
{
    return {DialogImpl::tr("No"), DialogImpl::tr("Yes")};
}

QStringList offTones()
{
    return {DialogImpl::tr("Off"), DialogImpl::tr("Tone 1"), DialogImpl::tr("Tone 2")};
}

// Object names matter: unitsChanged and onSetDateTime find their widgets with findChild by these
// names.
template <typename Edit> Edit *named(QWidget *parent, const QString &name)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(name);
    return edit;
}

// The range starts at zero, so negative values cannot be entered.
QDoubleSpinBox *doubleSpin(QWidget *parent, const QString &name, int decimals, double maximum)
{
    auto *box = named<QDoubleSpinBox>(parent, name);
    box->setDecimals(decimals);
    box->setRange(0, maximum);
    return box;
}

QTimeEdit *timeEdit(QWidget *parent, const QString &name, const QString &format)
{
    auto *edit = named<QTimeEdit>(parent, name);
    edit->setDisplayFormat(format);
    return edit;
}

// The file both import and export dialogs start at, inside DataFolder::path.
QString settingsStartPath()
{
    return DataFolder::path() + QStringLiteral("/M255-1.set");
}
} // namespace

DialogImpl::DialogImpl(WristGpsDevice *device, QWidget *parent)
    : QDialog(parent)
    , m_device(device)
{
    // Each tab builder below appends its bindings to m_bindings, so the tab order is also the
    // order in which bindings show and collect.
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(tr("Timex Run Trainer 2.0 Settings"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    m_tabs = named<QTabWidget>(this, QStringLiteral("tabWidgetMain"));
    m_tabs->addTab(timeTab(), tr("Time"));
    m_tabs->addTab(handsFreeTab(), tr("Hands Free"));
    m_tabs->addTab(intervalTab(), tr("Interval Timer"));
    m_tabs->addTab(unitsTab(), tr("Units"));
    m_tabs->addTab(sensorsTab(), tr("Sensors"));
    m_tabs->addTab(userTab(), tr("User Info"));
    m_tabs->addTab(displayTab(), tr("Display"));
    m_tabs->addTab(recoveryTab(), tr("Recovery"));
    m_tabs->addTab(nutritionTab(), tr("Nutrition"));
    m_tabs->addTab(alarmTab(), tr("Alarm"));
    m_tabs->addTab(zonesTab(), tr("Zones"));
    m_tabs->addTab(watchTab(), tr("Watch"));
    m_tabs->addTab(languageTab(), tr("Language"));
    layout->addWidget(m_tabs);
    auto *buttons = named<QDialogButtonBox>(this, QStringLiteral("buttonBox"));
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The unit combos exist only once unitsTab has run, so they are connected after all tabs are
    // built. The controls are filled at the first show, not here.
    for (QComboBox *combo : qAsConst(m_unitCombos))
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &DialogImpl::unitsChanged);
}

DialogImpl::~DialogImpl() = default;

// A combo's index equals the position of its item in the list given here.
QComboBox *DialogImpl::addCombo(QWidget *page, const QString &name, const QStringList &items)
{
    auto *combo = named<QComboBox>(page, name);
    combo->addItems(items);
    return combo;
}

QWidget *DialogImpl::timeTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Kept in a member because onSetDateTime reads it to choose between 12- and 24-hour display.
    m_timeFormat = addCombo(page, QStringLiteral("cmbTimeFormat"), {tr("12 Hour"), tr("24 Hour")});
    auto *dateFormat =
        addCombo(page, QStringLiteral("cmbTimeDateFormat"), {tr("MM-DD-YY"), tr("DD.MM.YY")});
    auto *gps = addCombo(page, QStringLiteral("cmbTimeGPS"), offOn());
    form->addRow(tr("Time Format"), m_timeFormat);
    form->addRow(tr("Date Format"), dateFormat);
    form->addRow(tr("GPS Time"), gps);
    auto *setTime = named<QPushButton>(page, QStringLiteral("btnTimeSet"));
    setTime->setText(tr("Set Date and Time"));
    form->addRow(setTime);
    m_version = named<QLabel>(page, QStringLiteral("lblVersion"));
    form->addRow(m_version);
    auto *group = new QGroupBox(tr("Settings"), page);
    auto *groupLayout = new QHBoxLayout(group);
    auto *import = named<QPushButton>(group, QStringLiteral("btnSettingsImport"));
    import->setText(tr("Import"));
    auto *exportButton = named<QPushButton>(group, QStringLiteral("btnSettingsExport"));
    exportButton->setText(tr("Export"));
    groupLayout->addWidget(import);
    groupLayout->addWidget(exportButton);
    form->addRow(group);
    connect(setTime, &QPushButton::clicked, this, &DialogImpl::onSetDateTime);
    connect(import, &QPushButton::clicked, this, &DialogImpl::onImport);
    connect(exportButton, &QPushButton::clicked, this, &DialogImpl::onExport);
    // Bits 0 to 2 at TimeOffset belong to this tab; alarmTab uses bit 3 of the same place for the
    // armed flag.
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(m_timeFormat, TimeOffset, 0, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(dateFormat, TimeOffset, 1, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(gps, TimeOffset, 2, 1));
    return page;
}

QWidget *DialogImpl::handsFreeTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *splitType = addCombo(page, QStringLiteral("cmbChronoAutoSplitType"),
                               {tr("Off"), tr("Distance"), tr("Time")});
    auto *splitDistance = doubleSpin(page, QStringLiteral("dsbChronoAutoSplitDistance"), 5, 999);
    auto *splitTime =
        timeEdit(page, QStringLiteral("teChronoSplitTime"), QStringLiteral("hh:mm:ss"));
    auto *threshold = doubleSpin(page, QStringLiteral("dsbChronoAutoSpeedThreshold"), 2, 999);
    auto *stopResume = addCombo(page, QStringLiteral("cmbChronoAutoStopResume"), offOn());
    form->addRow(tr("Auto Split"), splitType);
    form->addRow(tr("Split Distance"), splitDistance);
    form->addRow(tr("Split Time"), splitTime);
    form->addRow(tr("Auto Stop/Resume"), stopResume);
    form->addRow(tr("Speed Threshold"), threshold);
    // Two bits are needed here because there are three split choices; bit 2 up is used by
    // stop/resume and bits 4 and 5 by the nutrition alerts.
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(splitType, HandsFreeOffset, 0, 2));
    // Shown from bit 2; a changed choice goes into both bits.
    m_bindings.push_back(
        std::make_unique<ComboBitsBinding>(stopResume, HandsFreeOffset, 2, 1, 2, QList<int>{2, 3}));
    m_bindings.push_back(
        std::make_unique<ScaledBinding>(splitDistance, 256, 4, Quantity::Distance));
    m_bindings.push_back(std::make_unique<TimeBinding>(splitTime, 260, 4));
    m_bindings.push_back(std::make_unique<ScaledBinding>(threshold, 264, 2, Quantity::Speed));
    return page;
}

QWidget *DialogImpl::intervalTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // Timer 6 comes first and timer 7 last; zonesTab uses the same order and titles those two
    // Warmup and Cooldown.
    const int order[Timers] = {6, 0, 1, 2, 3, 4, 5, 7};
    for (const int timer : order) {
        auto *options = new SettingsIntervalOptions(timer, page);
        // Each options widget appends its own bindings to m_bindings.
        options->bind(m_bindings);
        layout->addWidget(options);
    }
    auto *form = new QFormLayout;
    auto *reps = named<QSpinBox>(page, QStringLiteral("cbIntervalReps"));
    // The repeat count is held to 0 to 255, the range of one byte.
    reps->setRange(0, 255);
    auto *vibrate = addCombo(page, QStringLiteral("cmbIntervalVibrate"), offOn());
    auto *alert =
        addCombo(page, QStringLiteral("cmbIntervalAlert"), {tr("Off"), tr("Type 1"), tr("Type 2")});
    form->addRow(tr("Repeats"), reps);
    form->addRow(tr("Vibrate"), vibrate);
    form->addRow(tr("Alert"), alert);
    layout->addLayout(form);
    m_bindings.push_back(std::make_unique<SpinBinding>(reps, 578, 1));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(vibrate, 579));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(alert, 580));
    return page;
}

QWidget *DialogImpl::unitsTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    struct Unit
    {
        const char *name;
        const char *label;
        int bit;
        QStringList items;
    };
    // QT_TR_NOOP marks the labels for translation but keeps them as plain char strings;
    // tr(unit.label) below translates them when the row is added.
    const Unit units[] = {
        {"cmbUnitsGlobal", QT_TR_NOOP("Units"), 7, {tr("English"), tr("Metric")}},
        {"cmbUnitsDistance", QT_TR_NOOP("Distance"), 0, {tr("Miles"), tr("Kilometers")}},
        {"cmbUnitsPace", QT_TR_NOOP("Pace"), 1, {tr("Min/Mi"), tr("Min/KM")}},
        {"cmbUnitsSpeed", QT_TR_NOOP("Speed"), 2, {tr("MPH"), tr("KPH")}},
        {"cmbUnitsHeartRate", QT_TR_NOOP("Heart Rate"), 3, {tr("BPM"), tr("% of Max")}},
        {"cmbUnitsAltitude", QT_TR_NOOP("Altitude"), 6, {tr("Feet"), tr("Meters")}},
    };
    for (const Unit &unit : units) {
        QComboBox *combo = addCombo(page, QLatin1String(unit.name), unit.items);
        form->addRow(tr(unit.label), combo);
        m_bindings.push_back(std::make_unique<ComboBitsBinding>(combo, UnitsOffset, unit.bit, 1));
        // The heart-rate (bit 3) and altitude (bit 6) combos stay out of m_unitCombos, so changing
        // them does not call unitsChanged, which reads only the other four.
        if (unit.bit != 3 && unit.bit != 6)
            m_unitCombos.append(combo);
    }
    return page;
}

QWidget *DialogImpl::sensorsTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *gps = addCombo(page, QStringLiteral("cmbSensorGPS"), noYes());
    auto *heart = addCombo(page, QStringLiteral("cmbSensorHeartRate"), noYes());
    auto *footPod = addCombo(page, QStringLiteral("cmbSensorFootPod"),
                             {tr("No"), tr("Yes"), tr("Cadence Only")});
    // 6553.5 with one decimal is 65535 tenths, the largest value at the 0.1 factor and width 2
    // given to its binding.
    auto *factor = doubleSpin(page, QStringLiteral("dsbSensorFootPodFactor"), 1, 6553.5);
    form->addRow(tr("GPS"), gps);
    form->addRow(tr("Heart Rate"), heart);
    form->addRow(tr("Foot Pod"), footPod);
    form->addRow(tr("Calibration Factor %"), factor);
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(gps, SensorOffset, 0, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(heart, SensorOffset, 1, 1));
    // The foot pod takes two bits for its three choices.
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(footPod, SensorOffset, 2, 2));
    m_bindings.push_back(std::make_unique<ScaledBinding>(factor, 4, 2, 0.1));
    return page;
}

QWidget *DialogImpl::userTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *gender = addCombo(page, QStringLiteral("cbUserGender"), {tr("Male"), tr("Female")});
    auto *height = doubleSpin(page, QStringLiteral("dsbUserHeight"), 1, 999);
    auto *weight = doubleSpin(page, QStringLiteral("dsbUserWeight"), 1, 9999);
    auto *birth = named<QDateEdit>(page, QStringLiteral("dateOfBirth"));
    birth->setDisplayFormat(QStringLiteral("MMMM d, yyyy"));
    birth->setMinimumDate(QDate(1, 1, 1));
    auto *maxHr = named<QSpinBox>(page, QStringLiteral("sbUserMaxHR"));
    maxHr->setRange(0, 255);
    form->addRow(tr("Gender"), gender);
    form->addRow(tr("Height"), height);
    form->addRow(tr("Weight"), weight);
    form->addRow(tr("Date of Birth"), birth);
    form->addRow(tr("Max Heart Rate"), maxHr);
    // Gender shares UnitsOffset with the unit choices at bit 4; watchTab uses bits 5, 8 and 9 of
    // it.
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(gender, UnitsOffset, 4, 1));
    m_bindings.push_back(std::make_unique<ScaledBinding>(height, 1260, 4, Quantity::Height));
    m_bindings.push_back(std::make_unique<ScaledBinding>(weight, 1258, 2, Quantity::Weight));
    m_bindings.push_back(std::make_unique<DateBinding>(birth, 1254, 1256, 1257));
    m_bindings.push_back(std::make_unique<SpinBinding>(maxHr, 1264, 1));
    return page;
}

QWidget *DialogImpl::displayTab()
{
    auto *tabs = new QTabWidget;
    const QString titles[Screens] = {tr("Chrono 1"),         tr("Chrono 2"),
                                     tr("Chrono 3"),         tr("Interval Timer 1"),
                                     tr("Interval Timer 2"), tr("Interval Timer 3")};
    for (int screen = 0; screen < Screens; ++screen) {
        // Created without a parent; addTab reparents each page into the tab widget. The page
        // itself is a binding, so it goes into m_widgetBindings, not m_bindings.
        auto *options = new SettingsDisplayOptions(screen);
        tabs->addTab(options, titles[screen]);
        m_widgetBindings.append(options);
    }
    return tabs;
}

QWidget *DialogImpl::recoveryTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *timer = addCombo(page, QStringLiteral("cmbRecoveryTimer"),
                           {tr("Off"), tr("30 Seconds"), tr("1 Minute"), tr("2 Minutes")});
    auto *vibrate = addCombo(page, QStringLiteral("cmbRecoveryVibrate"), offOn());
    auto *alert = addCombo(page, QStringLiteral("cmbRecoveryAlert"), offTones());
    form->addRow(tr("Recovery Timer"), timer);
    form->addRow(tr("Vibrate"), vibrate);
    form->addRow(tr("Alert"), alert);
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(timer, 752, 0, 2));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(vibrate, 754));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(alert, 755));
    return page;
}

QWidget *DialogImpl::nutritionTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *drink = addCombo(page, QStringLiteral("cmbNutritionDrinkAlert"), offOn());
    auto *drinkTime =
        timeEdit(page, QStringLiteral("teNutritionDrinkTime"), QStringLiteral("mm:ss"));
    auto *eat = addCombo(page, QStringLiteral("cmbNutritionEatAlert"), offOn());
    auto *eatTime = timeEdit(page, QStringLiteral("teNutritionEatTime"), QStringLiteral("mm:ss"));
    auto *vibrate = addCombo(page, QStringLiteral("cmbNutritionVibrate"), offOn());
    auto *alert = addCombo(page, QStringLiteral("cmbNutritionAlert"), offTones());
    form->addRow(tr("Drink Alert"), drink);
    form->addRow(tr("Drink Interval"), drinkTime);
    form->addRow(tr("Eat Alert"), eat);
    form->addRow(tr("Eat Interval"), eatTime);
    form->addRow(tr("Vibrate"), vibrate);
    form->addRow(tr("Alert"), alert);
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(drink, HandsFreeOffset, 4, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(eat, HandsFreeOffset, 5, 1));
    m_bindings.push_back(std::make_unique<TimeBinding>(drinkTime, 268, 4));
    m_bindings.push_back(std::make_unique<TimeBinding>(eatTime, 272, 4));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(vibrate, 276));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(alert, 277));
    return page;
}

QWidget *DialogImpl::alarmTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *time = timeEdit(page, QStringLiteral("teAlarmTime"), QStringLiteral("hh:mm"));
    auto *when = addCombo(page, QStringLiteral("cmbAlarmWhen"),
                          {tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"),
                           tr("Friday"), tr("Saturday"), tr("Sunday"), tr("Daily"), tr("Weekday"),
                           tr("Weekend"), tr("Once")});
    auto *vibrate = addCombo(page, QStringLiteral("cmbAlarmVibrate"), offOn());
    auto *alert =
        addCombo(page, QStringLiteral("cmbAlarmAlert"), {tr("None"), tr("Alarm 1"), tr("Alarm 2")});
    auto *armed = addCombo(page, QStringLiteral("cmbAlarmArmed"), noYes());
    form->addRow(tr("Time"), time);
    form->addRow(tr("When"), when);
    form->addRow(tr("Vibrate"), vibrate);
    form->addRow(tr("Alert"), alert);
    form->addRow(tr("Armed"), armed);
    m_bindings.push_back(std::make_unique<HourMinuteBinding>(time, 1004, 1005));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(when, 1006));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(vibrate, 1007));
    m_bindings.push_back(std::make_unique<ComboByteBinding>(alert, 1008));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(armed, TimeOffset, 3, 1));
    return page;
}

QWidget *DialogImpl::zonesTab()
{
    auto *tabs = new QTabWidget;
    // -1 asks for the chrono zones, as opposed to a timer number.
    auto *chrono = new SettingsZoneOptions(-1);
    chrono->bind(m_bindings);
    tabs->addTab(chrono, tr("Chrono"));
    const int order[Timers] = {6, 0, 1, 2, 3, 4, 5, 7};
    for (const int timer : order) {
        auto *zones = new SettingsZoneOptions(timer);
        zones->bind(m_bindings);
        // Timers other than 6 and 7 are numbered from one: timer 0 is titled "Interval Timer 1".
        const QString title = timer == 6   ? tr("Warmup")
                              : timer == 7 ? tr("Cooldown")
                                           : tr("Interval Timer %1").arg(timer + 1);
        tabs->addTab(zones, title);
    }
    return tabs;
}

QWidget *DialogImpl::watchTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *beep = addCombo(page, QStringLiteral("cmbWatchButtonBeep"), offOn());
    auto *chime = addCombo(page, QStringLiteral("cmbWatchHourlyChime"), offOn());
    auto *color = addCombo(page, QStringLiteral("cmbWatchTextColor"), {tr("White"), tr("Black")});
    form->addRow(tr("Button Beep"), beep);
    form->addRow(tr("Hourly Chime"), chime);
    form->addRow(tr("Text Color"), color);
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(beep, UnitsOffset, 8, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(chime, UnitsOffset, 9, 1));
    m_bindings.push_back(std::make_unique<ComboBitsBinding>(color, UnitsOffset, 5, 1));
    return page;
}

QWidget *DialogImpl::languageTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *language =
        addCombo(page, QStringLiteral("cmbLanguage"),
                 {QStringLiteral("English"), QStringLiteral("Espanol"), QStringLiteral("Francais"),
                  QStringLiteral("Deutsch"), QStringLiteral("Portugues"),
                  QStringLiteral("Italiano"), QStringLiteral("Nederlands")});
    form->addRow(tr("Language"), language);
    m_bindings.push_back(std::make_unique<ComboByteBinding>(language, 1266));
    return page;
}

QList<SettingsBinding *> DialogImpl::bindings() const
{
    // Widget bindings come first, then the owned bindings in creation order. collect runs in this
    // order on one record, so where two bindings write the same place the later one's value is
    // kept.
    QList<SettingsBinding *> all = m_widgetBindings;
    for (const auto &binding : m_bindings)
        all.append(binding.get());
    return all;
}

bool DialogImpl::load()
{
    // On a failed read nothing changes, and the controls keep what they showed.
    if (!m_device->readSettings())
        return false;
    m_firmwareVersion = m_device->firmwareVersion();
    // Clearing m_filled makes the next showEvent refill the controls from the newly read record.
    m_filled = false;
    if (m_device->settingsIncomplete())
        showIncompleteNotice();
    return true;
}

void DialogImpl::showIncompleteNotice()
{
    QMessageBox::information(this, windowTitle(),
                             tr("The settings file was incomplete; the settings it lacked are "
                                "shown as zero."));
}

void DialogImpl::fillControls()
{
    // m_showingRecord stays true until this method returns, so combo changes made by show() do not
    // reach unitsChanged.
    const QScopedValueRollback<bool> showing(m_showingRecord, true);
    const SettingsRecord &record = m_device->settings();
    // Units first, so that every quantity is shown in the record's own units.
    const UnitChoice units = UnitChoice::fromRecord(record);
    m_version->setText(tr("Version %1").arg(m_device->versionText()));
    const QList<SettingsBinding *> all = bindings();
    // Every binding gets the record's own units, whatever the unit combos showed before.
    for (SettingsBinding *binding : all)
        binding->show(record, units);
    m_filled = true;
}

void DialogImpl::showEvent(QShowEvent *event)
{
    // Fills only on the first show after construction or load; later shows keep the user's edits.
    if (!m_filled)
        fillControls();
    QDialog::showEvent(event);
}

void DialogImpl::unitsChanged()
{
    // Changes made while a record is being shown are not the user's and are ignored.
    if (m_showingRecord)
        return;
    UnitChoice units;
    const auto metric = [this](const char *name) {
        // These names must match the ones unitsTab gives its combos, or findChild finds nothing.
        auto *combo = findChild<QComboBox *>(QLatin1String(name));
        // In each of these four combos, item 1 is the metric choice.
        return combo->currentIndex() == 1;
    };
    units.globalMetric = metric("cmbUnitsGlobal");
    units.distanceMetric = metric("cmbUnitsDistance");
    units.paceMetric = metric("cmbUnitsPace");
    units.speedMetric = metric("cmbUnitsSpeed");
    const QList<SettingsBinding *> all = bindings();
    for (SettingsBinding *binding : all)
        binding->unitsChanged(units);
}

SettingsRecord DialogImpl::collected() const
{
    // Starting from the device's current record keeps the values of places that no binding covers.
    SettingsRecord record = m_device->settings();
    const QList<SettingsBinding *> all = bindings();
    for (SettingsBinding *binding : all)
        binding->collect(record);
    return record;
}

bool DialogImpl::save()
{
    // The edits enter the device's record before the write, so they stay there even if
    // writeSettings fails.
    m_device->settings() = collected();
    SettingsProgressDlg progress(windowTitle(), this);
    connect(m_device, &WristGpsDevice::progressUpdated, &progress,
            &SettingsProgressDlg::onProgress);
    const bool saved = m_device->writeSettings(true);
    // Disconnects before progress, a local, goes out of scope.
    disconnect(m_device, nullptr, &progress, nullptr);
    progress.close();
    return saved;
}

bool DialogImpl::importSettings(const QString &path)
{
    QFile file(path);
    // Files larger than twice the record size are refused before reading. A failed open, an
    // oversize file and a refused load all give the same message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(SettingsRecord::Size) * 2 ||
        !m_device->loadSettings(file.readAll())) {
        QMessageBox::information(this, windowTitle(), tr("Settings file could not be imported."));
        return false;
    }
    // Shows the newly loaded record and marks the controls as filled, so the next show does not
    // refill them.
    fillControls();
    if (m_device->settingsIncomplete())
        showIncompleteNotice();
    return true;
}

bool DialogImpl::exportSettings(const QString &path)
{
    // Export writes the values shown in the dialog, which need not match what was last written to
    // the device.
    const SettingsRecord record = collected();
    if (!DriveFiles::replaceFile(path, record.bytes(), WristGpsDevice::SettingsPiece, false, {})) {
        QMessageBox::information(this, windowTitle(), tr("Settings file could not be exported."));
        return false;
    }
    return true;
}

void DialogImpl::onImport()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open"), settingsStartPath(), tr("Settings (*.set)"));
    // A cancelled dialog gives an empty path, and nothing is imported.
    if (!path.isEmpty())
        importSettings(path);
}

void DialogImpl::onExport()
{
    // Nothing is collected before the user has named the file.
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save"), settingsStartPath(), tr("Settings (*.set)"));
    if (!path.isEmpty())
        exportSettings(path);
}

void DialogImpl::onSetDateTime()
{
    // The button is found by its object name, and its text is handed to SettingsDateTimeDlg.
    auto *button = findChild<QPushButton *>(QStringLiteral("btnTimeSet"));
    // Time format index 1 is the "24 Hour" item.
    SettingsDateTimeDlg dialog(button->text(), m_timeFormat->currentIndex() == 1, this);
    // The clock is set only after the user accepts; only a failed set shows the message.
    if (dialog.exec() == QDialog::Accepted && !m_device->setClock(dialog.dateTime()))
        QMessageBox::information(this, windowTitle(),
                                 tr("Make sure that the device is plugged in and turned on."));
}
