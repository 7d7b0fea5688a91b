// The save options form: default destination, default sport and the confirmation before saving.
#include "UserOptions.h"

#include "SaveDestination.h"
#include "ServiceBranding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>

namespace {

const QString SaveToKey = QStringLiteral("SaveTo");
const QString DefaultSportKey = QStringLiteral("DefaultSport");
const QString ConfirmKey = QStringLiteral("ConfirmFileUpload");

// The sports offered, in this order; marked so that their texts can be translated.
const char *const Sports[] = {QT_TRANSLATE_NOOP("UserOptions", "Bike"),
                              QT_TRANSLATE_NOOP("UserOptions", "Run"),
                              QT_TRANSLATE_NOOP("UserOptions", "Walk"),
                              QT_TRANSLATE_NOOP("UserOptions", "Swim"),
                              QT_TRANSLATE_NOOP("UserOptions", "Brick"),
                              QT_TRANSLATE_NOOP("UserOptions", "Cross train"),
                              QT_TRANSLATE_NOOP("UserOptions", "Race"),
                              QT_TRANSLATE_NOOP("UserOptions", "Day Off"),
                              QT_TRANSLATE_NOOP("UserOptions", "Mountain Bike"),
                              QT_TRANSLATE_NOOP("UserOptions", "Strength"),
                              QT_TRANSLATE_NOOP("UserOptions", "XC Ski"),
                              QT_TRANSLATE_NOOP("UserOptions", "Rowing"),
                              QT_TRANSLATE_NOOP("UserOptions", "Other")};

} // namespace

UserOptions::UserOptions(QWidget *parent)
    : QWidget(parent)
    , m_saveTo(new QComboBox(this))
    , m_defaultSport(new QComboBox(this))
    , m_confirmSave(new QCheckBox(this))
{
    setObjectName(QStringLiteral("useroptions"));
    m_saveTo->setObjectName(QStringLiteral("cmbSaveTo"));
    m_defaultSport->setObjectName(QStringLiteral("cmbDefaultSport"));
    m_confirmSave->setObjectName(QStringLiteral("chkConfirmSave"));
    m_confirmSave->setText(tr("Confirm before saving."));

    auto *saveToLabel = new QLabel(tr("Save to:"), this);
    saveToLabel->setBuddy(m_saveTo);
    auto *sportLabel = new QLabel(tr("Default Sport:"), this);
    sportLabel->setBuddy(m_defaultSport);
    auto *form = new QFormLayout(this);
    form->addRow(saveToLabel, m_saveTo);
    form->addRow(sportLabel, m_defaultSport);
    form->addRow(m_confirmSave);

    fillSaveTo();
    fillSports();
    m_confirmSave->setChecked(QSettings().value(ConfirmKey, true).toBool());
}

QStringList UserOptions::sports()
{
    QStringList names;
    for (const char *sport : Sports)
        names.append(QString::fromLatin1(sport));
    return names;
}

void UserOptions::apply()
{
    QSettings settings;
    settings.setValue(SaveToKey, m_saveTo->currentData().toInt());
    settings.setValue(DefaultSportKey, m_defaultSport->currentData().toString());
    settings.setValue(ConfirmKey, m_confirmSave->isChecked());
}

void UserOptions::fillSaveTo()
{
    m_saveTo->addItem(tr("Disk"), SaveDestination::Disk);
    m_saveTo->addItem(tr("Web - %1").arg(ServiceBranding::serviceName()), SaveDestination::Web);
    if (SaveDestination::isAxoInstalled(SaveDestination::Axo3))
        m_saveTo->addItem(tr("Velantro AXO+ 3.0"), SaveDestination::Axo3);
    if (SaveDestination::isAxoInstalled(SaveDestination::Axo4))
        m_saveTo->addItem(tr("Velantro AXO+ 4.0"), SaveDestination::Axo4);

    m_saveTo->setCurrentIndex(m_saveTo->findData(SaveDestination::Web));
    bool isNumber = false;
    const int stored = QSettings().value(SaveToKey).toInt(&isNumber);
    // A destination that is no longer offered (an AXO edition removed) leaves Web chosen.
    const int index = isNumber ? m_saveTo->findData(stored) : -1;
    if (index >= 0)
        m_saveTo->setCurrentIndex(index);
}

void UserOptions::fillSports()
{
    // The item data stays the untranslated sport: it is what the queue files workouts under.
    for (const char *sport : Sports)
        m_defaultSport->addItem(tr(sport), QString::fromLatin1(sport));
    const QString stored = QSettings().value(DefaultSportKey, QStringLiteral("Bike")).toString();
    m_defaultSport->setCurrentIndex(qMax(0, m_defaultSport->findData(stored)));
}
