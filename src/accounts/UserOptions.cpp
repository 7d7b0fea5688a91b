// The save options form: default destination, where and how Folder saves are written, default
// sport and the confirmation before saving.
#include "UserOptions.h"

#include "ProgramSettings.h"
#include "SaveDestination.h"
#include "ServiceBranding.h"
#include "WorkoutExportWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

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

// Each box is parented to this form; the fill functions below add the items and pick the stored
// values.
UserOptions::UserOptions(QWidget *parent)
    : QWidget(parent)
    , m_saveTo(new QComboBox(this))
    , m_exportFolder(new QLineEdit(this))
    , m_exportFormat(new QComboBox(this))
    , m_defaultSport(new QComboBox(this))
    , m_confirmSave(new QCheckBox(this))
{
    setObjectName(QStringLiteral("useroptions"));
    m_saveTo->setObjectName(QStringLiteral("cmbSaveTo"));
    m_exportFolder->setObjectName(QStringLiteral("editExportFolder"));
    m_exportFormat->setObjectName(QStringLiteral("cmbExportFormat"));
    m_defaultSport->setObjectName(QStringLiteral("cmbDefaultSport"));
    m_confirmSave->setObjectName(QStringLiteral("chkConfirmSave"));
    m_confirmSave->setText(tr("Confirm before saving."));

    auto *saveToLabel = new QLabel(tr("Save to:"), this);
    saveToLabel->setBuddy(m_saveTo);
    auto *browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName(QStringLiteral("btnExportFolder"));
    // Browse opens a folder picker that writes into the folder field.
    connect(browse, &QPushButton::clicked, this, &UserOptions::chooseExportFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_exportFolder);
    folderRow->addWidget(browse);
    auto *folderLabel = new QLabel(tr("Export folder:"), this);
    folderLabel->setBuddy(m_exportFolder);
    auto *formatLabel = new QLabel(tr("Export format:"), this);
    formatLabel->setBuddy(m_exportFormat);
    auto *sportLabel = new QLabel(tr("Default Sport:"), this);
    sportLabel->setBuddy(m_defaultSport);
    auto *form = new QFormLayout(this);
    form->addRow(saveToLabel, m_saveTo);
    // This row holds a layout (field plus Browse) rather than a single widget.
    form->addRow(folderLabel, folderRow);
    form->addRow(formatLabel, m_exportFormat);
    form->addRow(sportLabel, m_defaultSport);
    form->addRow(m_confirmSave);

    // Each fill function adds its items before it selects the stored value, because findData can
    // only match items that already exist.
    fillSaveTo();
    fillExportFormats();
    // Shown with the platform's separators; apply converts them back before storing.
    m_exportFolder->setText(QDir::toNativeSeparators(ProgramSettings::exportFolder()));
    fillSports();
    // Unset, the box shows checked, though saving does not ask until the options are applied.
    m_confirmSave->setChecked(!ProgramSettings::isConfirmFileUploadSet() ||
                              ProgramSettings::confirmFileUpload());
}

// Returns the untranslated names, which are the same strings fillSports stores as item data, not
// the translated texts shown in the box.
QStringList UserOptions::sports()
{
    QStringList names;
    for (const char *sport : Sports)
        names.append(QString::fromLatin1(sport));
    return names;
}

void UserOptions::apply()
{
    ProgramSettings::setSaveTo(m_saveTo->currentData().toInt());
    // Trimmed first, so a field of only blanks keeps the stored folder. A path typed with
    // backslashes is stored with forward slashes.
    const QString folder = m_exportFolder->text().trimmed();
    if (!folder.isEmpty())
        ProgramSettings::setExportFolder(QDir::fromNativeSeparators(folder));
    // Stores the lower-case format name held as item data, not the upper-case text shown.
    ProgramSettings::setExportFormat(m_exportFormat->currentData().toString());
    ProgramSettings::setDefaultSport(m_defaultSport->currentData().toString());
    // Writing the value marks the setting as set, so from then on the box shows exactly the stored
    // value.
    ProgramSettings::setConfirmFileUpload(m_confirmSave->isChecked());
}

// Adds one item for each offered destination, with the destination value as its data; apply stores
// that value.
void UserOptions::fillSaveTo()
{
    for (int destination : SaveDestination::offered()) {
        switch (destination) {
        case SaveDestination::Disk:
            m_saveTo->addItem(tr("Disk"), destination);
            break;
        case SaveDestination::Web:
            m_saveTo->addItem(tr("Web - %1").arg(ServiceBranding::serviceName()), destination);
            break;
        case SaveDestination::Folder:
            m_saveTo->addItem(tr("Folder (FIT / TCX / GPX / CSV)"), destination);
            break;
        case SaveDestination::Axo3:
            m_saveTo->addItem(tr("Velantro AXO+ 3.0"), destination);
            break;
        // Any offered value not matched above gets the 4.0 edition label.
        default:
            m_saveTo->addItem(tr("Velantro AXO+ 4.0"), destination);
            break;
        }
    }

    // A destination that is no longer offered (an AXO edition removed) leaves Web chosen.
    const int index = m_saveTo->findData(ProgramSettings::saveTo());
    // findData gives -1 for a destination that is no longer offered, and the Web item is chosen
    // instead. If Web is not offered either, the index stays -1 and no item is chosen.
    m_saveTo->setCurrentIndex(index >= 0 ? index : m_saveTo->findData(SaveDestination::Web));
}

void UserOptions::fillExportFormats()
{
    // Shown in capitals, stored as the lower-case name that is also the file suffix.
    for (const QString &format : WorkoutExportWriter::formats())
        m_exportFormat->addItem(format.toUpper(), format);
    // An unset or unknown format makes findData return -1, and qMax turns that into 0, the first
    // format.
    m_exportFormat->setCurrentIndex(
        qMax(0, m_exportFormat->findData(ProgramSettings::exportFormat())));
}

// The picker opens at the folder currently typed. Cancel returns an empty path, which leaves the
// field unchanged.
void UserOptions::chooseExportFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Export folder"), QDir::fromNativeSeparators(m_exportFolder->text().trimmed()));
    if (!folder.isEmpty())
        m_exportFolder->setText(QDir::toNativeSeparators(folder));
}

// tr(sport) translates at run time: QT_TRANSLATE_NOOP marked these strings in the "UserOptions"
// context, which is this class's tr context.
void UserOptions::fillSports()
{
    // The item data stays the untranslated sport: it is what the queue files workouts under.
    for (const char *sport : Sports)
        m_defaultSport->addItem(tr(sport), QString::fromLatin1(sport));
    // An unset sport means Bike. A stored sport that is not in the list makes findData return -1,
    // and qMax then picks the first item, which is also Bike.
    QString stored = ProgramSettings::defaultSport();
    if (stored.isEmpty())
        stored = QStringLiteral("Bike");
    m_defaultSport->setCurrentIndex(qMax(0, m_defaultSport->findData(stored)));
}
