// The option groups the settings dialog repeats.
#include "SettingsOptionWidgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>

namespace {
// The object names set by these helpers are what SettingsZoneOptions::bind later finds the
// controls by.
QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QSpinBox *spin(QWidget *parent, const QString &name, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, maximum);
    return box;
}

QDoubleSpinBox *doubleSpin(QWidget *parent, const QString &name, int decimals, double maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(decimals);
    box->setRange(0, maximum);
    return box;
}

// Index 0 is No and 1 is Yes, matching the one-bit flags the Active combos are bound to.
QStringList noYes()
{
    return {SettingsZoneOptions::tr("No"), SettingsZoneOptions::tr("Yes")};
}

// The 28 line choices; the chrono screens show the first text, the interval screens the second.
struct LineChoice
{
    const char *chrono;
    // Null means the interval screens show the chrono text too.
    const char *interval;
};

// The array index is the code stored in a line byte, and each combo item carries that code as its
// data.
const LineChoice LineChoices[] = {
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Split Time"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Time"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int Time/Dist")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap Time"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Time/Dist")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Total Time"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Number"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Interval Number")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Pace"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Avg Pace"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Pace"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int Pace")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap Pace"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Int Pace")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Speed"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Avg Speed"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Speed"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int Speed")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap Speed"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Int Speed")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Heart Rate"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Avg HR"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap HR"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int HR")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap HR"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Int HR")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Cadence"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Avg Cadence"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Cadence"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int Cadence")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap Cad"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Int Cadence")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Distance"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Lap Distance"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Int Distance")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Lap Dist"),
     QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Prev Int Dist")},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Altitude"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Total Ascent"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Total Descent"), nullptr},
    {QT_TRANSLATE_NOOP("SettingsDisplayOptions", "Time of Day"), nullptr},
};

// Offsets of the display line bytes: three-line top, middle, bottom, two-line top, bottom.
constexpr int LineOffsets[] = {6, 12, 18, 24, 30};
// Each line offset and LineCountOffset starts a run of six bytes, one per screen, with the screen
// index added. For example, screen 4's three-line middle byte is 12 + 4 = 16.
constexpr int LineCountOffset = 36;
} // namespace

// timer runs from 0 to 7. Values 6 and 7 are the warmup and cooldown, and the rest are shown
// numbered from 1.
SettingsIntervalOptions::SettingsIntervalOptions(int timer, QWidget *parent)
    : QWidget(parent)
    , m_timer(timer)
{
    setObjectName(QStringLiteral("wdgtInterval_%1").arg(timer + 1));
    auto *layout = new QHBoxLayout(this);
    auto *name = new QLabel(this);
    name->setObjectName(QStringLiteral("lblIntervalName"));
    if (timer == 6)
        name->setText(tr("Warmup"));
    else if (timer == 7)
        name->setText(tr("Cooldown"));
    else
        name->setText(tr("Interval %1").arg(timer + 1));
    // Index 0 is Off, 1 is Time and 2 is Distance, and bind stores the index as a byte.
    m_type =
        combo(this, QStringLiteral("cmbIntervalType"), {tr("Off"), tr("Time"), tr("Distance")});

    m_frameDistance = new QFrame(this);
    m_frameDistance->setObjectName(QStringLiteral("frameDistance"));
    auto *distanceLayout = new QHBoxLayout(m_frameDistance);
    m_distance = doubleSpin(m_frameDistance, QStringLiteral("dsbIntervalDistance"), 5, 999);
    m_distanceUnits = new QLabel(m_frameDistance);
    m_distanceUnits->setObjectName(QStringLiteral("lblUnitsDistance_2"));
    distanceLayout->addWidget(m_distance);
    distanceLayout->addWidget(m_distanceUnits);

    m_frameTime = new QFrame(this);
    m_frameTime->setObjectName(QStringLiteral("frameTime"));
    auto *timeLayout = new QHBoxLayout(m_frameTime);
    m_time = new QTimeEdit(m_frameTime);
    m_time->setObjectName(QStringLiteral("teIntervalTime"));
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    timeLayout->addWidget(m_time);

    layout->addWidget(name);
    layout->addWidget(m_type);
    layout->addWidget(m_frameDistance);
    layout->addWidget(m_frameTime);
    // The frames follow every type change, and the first call hides both while the combo starts at
    // Off.
    connect(m_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingsIntervalOptions::showFrames);
    showFrames();
}

void SettingsIntervalOptions::showFrames()
{
    m_frameDistance->setVisible(m_type->currentIndex() == 2);
    m_frameTime->setVisible(m_type->currentIndex() == 1);
}

void SettingsIntervalOptions::bind(std::vector<std::unique_ptr<SettingsBinding>> &bindings)
{
    // Each timer has a type byte at 504 + t, a 4-byte time at 514 + 4t and a 4-byte distance at
    // 546 + 4t. For timer 2 these are 506, 522 and 554.
    bindings.push_back(std::make_unique<ComboByteBinding>(m_type, 504 + m_timer));
    bindings.push_back(std::make_unique<TimeBinding>(m_time, 514 + 4 * m_timer, 4));
    bindings.push_back(
        std::make_unique<ScaledBinding>(m_distance, 546 + 4 * m_timer, 4, Quantity::Distance));
}

SettingsDisplayOptions::SettingsDisplayOptions(int screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
{
    // Screens 0 to 2 are chrono screens and 3 to 5 are interval screens, which is what the test
    // below relies on.
    static const char *const names[] = {"wdgtDisplayChrono1",   "wdgtDisplayChrono2",
                                        "wdgtDisplayChrono3",   "wdgtDisplayInterval1",
                                        "wdgtDisplayInterval2", "wdgtDisplayInterval3"};
    setObjectName(QLatin1String(names[screen]));
    auto *layout = new QFormLayout(this);
    m_lines = combo(this, QStringLiteral("cmbLines"), {tr("2 Lines"), tr("3 Lines")});
    layout->addRow(tr("Display Lines"), m_lines);
    const bool interval = screen >= 3;
    for (int line = 0; line < 3; ++line) {
        m_line[line] = new QComboBox(this);
        m_line[line]->setObjectName(QStringLiteral("cmbLine%1").arg(line + 1));
        for (int code = 0; code < int(std::size(LineChoices)); ++code) {
            const LineChoice &choice = LineChoices[code];
            const char *text = interval && choice.interval ? choice.interval : choice.chrono;
            // The code goes in as item data, so lookups use findData rather than the index.
            m_line[line]->addItem(tr(text), code);
        }
        m_label[line] = new QLabel(this);
        layout->addRow(m_label[line], m_line[line]);
        // Only user changes are recorded into m_codes. While showLines fills the combos, m_showing
        // keeps its own setCurrentIndex calls from overwriting the codes.
        connect(m_line[line], qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_showing)
                keepShownLines();
        });
    }
    connect(m_lines, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingsDisplayOptions::lineCountChanged);
}

// Copies the visible combos' codes into the fields of m_layout, the layout the combos were last
// filled for. The three-line layout keeps all three codes; the two-line layout keeps top and
// bottom and ignores the hidden middle combo. An empty combo is skipped so its field keeps its
// code.
void SettingsDisplayOptions::keepShownLines()
{
    for (int line = 0; line < 3; ++line) {
        if (m_line[line]->currentIndex() < 0)
            continue;
        const int code = m_line[line]->currentData().toInt();
        if (m_layout == 1)
            m_codes[ThreeTop + line] = code;
        else if (m_layout == 0 && line != 1)
            m_codes[line == 0 ? TwoTop : TwoBottom] = code;
    }
}

void SettingsDisplayOptions::showLines()
{
    // m_showing stays true until this function returns and is then restored.
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_layout = m_lines->currentIndex();
    const bool three = m_layout == 1;
    // The middle combo always shows ThreeMiddle, and in the two-line layout it is hidden but still
    // filled.
    const int fields[3] = {three ? ThreeTop : TwoTop, ThreeMiddle, three ? ThreeBottom : TwoBottom};
    for (int line = 0; line < 3; ++line) {
        const bool visible = three || line != 1;
        m_line[line]->setVisible(visible);
        m_label[line]->setVisible(visible);
        // A code not in the list gives -1 and an empty combo, which keepShownLines then leaves
        // out.
        m_line[line]->setCurrentIndex(m_line[line]->findData(m_codes[fields[line]]));
    }
    m_label[0]->setText(tr("Top Line"));
    m_label[1]->setText(tr("Middle Line"));
    m_label[2]->setText(tr("Bottom Line"));
}

// Saving comes first because showLines replaces m_layout and the combo contents. Running it first
// would lose edits made in the old layout.
void SettingsDisplayOptions::lineCountChanged(int)
{
    keepShownLines();
    showLines();
}

void SettingsDisplayOptions::show(const SettingsRecord &record, const UnitChoice &)
{
    // Both the working copy and the copy as read are filled, so collect writes back only the
    // fields that changed.
    for (int field = 0; field < Fields; ++field)
        m_codes[field] = m_stored[field] = int(record.value(LineOffsets[field] + m_screen, 1));
    // Blocking stops lineCountChanged from copying the previous state's combos into the freshly
    // read codes.
    const QSignalBlocker blocker(m_lines);
    m_lines->setCurrentIndex(int(record.value(LineCountOffset + m_screen, 1)));
    m_shownCount = m_lines->currentIndex();
    showLines();
}

void SettingsDisplayOptions::collect(SettingsRecord &record) const
{
    if (m_lines->currentIndex() != m_shownCount && m_lines->currentIndex() >= 0)
        record.setValue(LineCountOffset + m_screen, 1, quint32(m_lines->currentIndex()));
    for (int field = 0; field < Fields; ++field) {
        // Each of the five line bytes is written only when its code differs from what was read. So
        // fields of the layout not in use keep their bytes unless edited there.
        if (m_codes[field] != m_stored[field])
            record.setValue(LineOffsets[field] + m_screen, 1, quint32(m_codes[field]));
    }
}

// A negative timer builds the chrono zones, and 0 to 7 build the interval zones.
SettingsZoneOptions::SettingsZoneOptions(int timer, QWidget *parent)
    : QWidget(parent)
    , m_timer(timer)
{
    static const char *const names[] = {
        "wdgtZonesInterval1", "wdgtZonesInterval2", "wdgtZonesInterval3", "wdgtZonesInterval4",
        "wdgtZonesInterval5", "wdgtZonesInterval6", "wdgtZonesWarmup",    "wdgtZonesCooldown"};
    setObjectName(timer < 0 ? QStringLiteral("wdgtZonesChrono") : QLatin1String(names[timer]));
    auto *layout = new QHBoxLayout(this);
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("listWidget"));
    auto *stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(list);
    layout->addWidget(stack, 1);

    // Each page adds a list entry and a stack page in the same order, so list row i selects stack
    // page i through the connection below.
    const auto page = [&](const QString &title) {
        list->addItem(title);
        auto *widget = new QWidget(stack);
        stack->addWidget(widget);
        return new QFormLayout(widget);
    };
    QFormLayout *alert = page(tr("Alert"));
    // The item order gives the index stored in the three alert bits, from 0 for Heart Rate up to 4
    // for None.
    alert->addRow(tr("Active Alert"),
                  combo(this, QStringLiteral("cmbAlertActive"),
                        {tr("Heart Rate"), tr("Pace"), tr("Speed"), tr("Cadence"), tr("None")}));
    alert->addRow(tr("Sound"), combo(this, QStringLiteral("cmbAlertAudio"),
                                     {tr("Off"), tr("Alert 1"), tr("Alert 2")}));
    alert->addRow(tr("Vibrate"),
                  combo(this, QStringLiteral("cmbAlertVibrate"), {tr("Off"), tr("On")}));
    QFormLayout *heart = page(tr("Heart Rate"));
    heart->addRow(tr("Active"), combo(this, QStringLiteral("cmbHeartRateActive"), noYes()));
    heart->addRow(tr("Low (BPM)"), spin(this, QStringLiteral("sbHeartRateAbsoluteLow"), 255));
    heart->addRow(tr("High (BPM)"), spin(this, QStringLiteral("sbHeartRateAbsoluteHigh"), 255));
    heart->addRow(tr("Low (%)"), spin(this, QStringLiteral("sbHeartRatePercentLow"), 255));
    heart->addRow(tr("High (%)"), spin(this, QStringLiteral("sbHeartRatePercentHigh"), 255));
    QFormLayout *pace = page(tr("Pace"));
    pace->addRow(tr("Active"), combo(this, QStringLiteral("cmbPaceActive"), noYes()));
    // Pace is entered as minutes plus seconds, with seconds capped at 59.
    auto *fast = new QHBoxLayout;
    fast->addWidget(spin(this, QStringLiteral("sbPaceFastMinutes"), 999));
    fast->addWidget(spin(this, QStringLiteral("sbPaceFastSeconds"), 59));
    pace->addRow(tr("Fast"), fast);
    auto *slow = new QHBoxLayout;
    slow->addWidget(spin(this, QStringLiteral("sbPaceSlowMinutes"), 999));
    slow->addWidget(spin(this, QStringLiteral("sbPaceSlowSeconds"), 59));
    pace->addRow(tr("Slow"), slow);
    QFormLayout *speed = page(tr("Speed"));
    speed->addRow(tr("Active"), combo(this, QStringLiteral("cmbSpeedActive"), noYes()));
    speed->addRow(tr("Low"), doubleSpin(this, QStringLiteral("dsbSpeedLow"), 2, 999));
    speed->addRow(tr("High"), doubleSpin(this, QStringLiteral("dsbSpeedHigh"), 2, 999));
    QFormLayout *cadence = page(tr("Cadence"));
    cadence->addRow(tr("Active"), combo(this, QStringLiteral("cmbCadenceActive"), noYes()));
    cadence->addRow(tr("Low"), spin(this, QStringLiteral("sbCadenceLow"), 255));
    cadence->addRow(tr("High"), spin(this, QStringLiteral("sbCadenceHigh"), 255));
    connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    list->setCurrentRow(0);
}

void SettingsZoneOptions::bind(std::vector<std::unique_ptr<SettingsBinding>> &bindings)
{
    // Finds a child by object name, with its type taken from the null pointer passed in. The names
    // are the ones set in the constructor.
    const auto find = [this](auto *type, const char *name) {
        return findChild<std::remove_pointer_t<decltype(type)> *>(QLatin1String(name));
    };
    auto *comboType = static_cast<QComboBox *>(nullptr);
    auto *spinType = static_cast<QSpinBox *>(nullptr);
    auto *doubleType = static_cast<QDoubleSpinBox *>(nullptr);
    const auto add = [&](SettingsBinding *binding) {
        bindings.emplace_back(binding);
    };
    // The chrono flags sit in the 2-byte field at offset 2: bits 4 to 7 hold the four Active
    // combos and bits 8 to 10 hold the alert choice.
    if (m_timer < 0) {
        // The chrono zones: flags in the sensor field, values in single fields.
        add(new ComboBitsBinding(find(comboType, "cmbHeartRateActive"), 2, 4, 1));
        add(new ComboBitsBinding(find(comboType, "cmbSpeedActive"), 2, 5, 1));
        add(new ComboBitsBinding(find(comboType, "cmbPaceActive"), 2, 6, 1));
        add(new ComboBitsBinding(find(comboType, "cmbCadenceActive"), 2, 7, 1));
        add(new ComboBitsBinding(find(comboType, "cmbAlertActive"), 2, 8, 3));
        add(new SpinBinding(find(spinType, "sbHeartRateAbsoluteLow"), 42, 1));
        add(new SpinBinding(find(spinType, "sbHeartRateAbsoluteHigh"), 43, 1));
        add(new SpinBinding(find(spinType, "sbHeartRatePercentLow"), 44, 1));
        add(new SpinBinding(find(spinType, "sbHeartRatePercentHigh"), 45, 1));
        add(new ScaledBinding(find(doubleType, "dsbSpeedLow"), 46, 2, Quantity::Speed));
        add(new ScaledBinding(find(doubleType, "dsbSpeedHigh"), 48, 2, Quantity::Speed));
        // The slow pace is four bytes at 50 and the fast pace is four bytes at 54.
        add(new PaceBinding(find(spinType, "sbPaceSlowMinutes"),
                            find(spinType, "sbPaceSlowSeconds"), 50));
        add(new PaceBinding(find(spinType, "sbPaceFastMinutes"),
                            find(spinType, "sbPaceFastSeconds"), 54));
        add(new SpinBinding(find(spinType, "sbCadenceLow"), 58, 1));
        add(new SpinBinding(find(spinType, "sbCadenceHigh"), 59, 1));
        add(new ComboByteBinding(find(comboType, "cmbAlertVibrate"), 60));
        add(new ComboByteBinding(find(comboType, "cmbAlertAudio"), 61));
        return;
    }
    // Interval fields are arrays of eight, one per timer. For timer 7 the heart rate low byte is
    // at 588, speed low at 628, slow pace at 674, vibrate at 741 and audio at 749.
    const int t = m_timer;
    // One flag byte per timer, width 1: bits 0 to 3 hold the Active combos and bits 4 to 6 hold
    // the alert choice.
    const int flags = 726 + t;
    add(new ComboBitsBinding(find(comboType, "cmbHeartRateActive"), flags, 0, 1, 1));
    add(new ComboBitsBinding(find(comboType, "cmbSpeedActive"), flags, 1, 1, 1));
    add(new ComboBitsBinding(find(comboType, "cmbPaceActive"), flags, 2, 1, 1));
    add(new ComboBitsBinding(find(comboType, "cmbCadenceActive"), flags, 3, 1, 1));
    add(new ComboBitsBinding(find(comboType, "cmbAlertActive"), flags, 4, 3, 1));
    add(new SpinBinding(find(spinType, "sbHeartRateAbsoluteLow"), 581 + t, 1));
    add(new SpinBinding(find(spinType, "sbHeartRateAbsoluteHigh"), 589 + t, 1));
    add(new SpinBinding(find(spinType, "sbHeartRatePercentLow"), 597 + t, 1));
    add(new SpinBinding(find(spinType, "sbHeartRatePercentHigh"), 605 + t, 1));
    add(new ScaledBinding(find(doubleType, "dsbSpeedLow"), 614 + 2 * t, 2, Quantity::Speed));
    add(new ScaledBinding(find(doubleType, "dsbSpeedHigh"), 630 + 2 * t, 2, Quantity::Speed));
    add(new PaceBinding(find(spinType, "sbPaceSlowMinutes"), find(spinType, "sbPaceSlowSeconds"),
                        646 + 4 * t));
    add(new PaceBinding(find(spinType, "sbPaceFastMinutes"), find(spinType, "sbPaceFastSeconds"),
                        678 + 4 * t));
    add(new SpinBinding(find(spinType, "sbCadenceLow"), 710 + t, 1));
    add(new SpinBinding(find(spinType, "sbCadenceHigh"), 718 + t, 1));
    add(new ComboByteBinding(find(comboType, "cmbAlertVibrate"), 734 + t));
    add(new ComboByteBinding(find(comboType, "cmbAlertAudio"), 742 + t));
}
