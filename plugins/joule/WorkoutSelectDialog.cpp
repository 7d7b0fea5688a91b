/*
 * Builds the ride-picking dialog around a WorkoutSelectTableModel. The table view shows the model.
 * The units combo box, the summary-data check box and the select-all and select-none links feed
 * the model's slots. The model's SelectedItemsChanged count comes back to enable or disable OK.
 * The mode sets the OK label, the erase title and whether the summary-data choice is offered.
 * After the dialog closes, selectedSummaries reads the ticks from the model.
 */
#include "WorkoutSelectDialog.h"

#include "WorkoutSelectTableModel.h"

#include "ui_WorkoutSelectDialog.h"

#include <QPushButton>

namespace Joule {

WorkoutSelectDialog::WorkoutSelectDialog(Mode mode, const RideSummaries *summaries, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::WorkoutSelectDialog>())
    , m_model(new WorkoutSelectTableModel(summaries, this))
{
    m_ui->setupUi(this);
    m_ui->workoutSummaryTableView->setModel(m_model);
    // The combo's index is used directly as the model's DistanceUnits value (0 miles, 1
    // kilometres), so the item order in the form must follow that enum.
    m_ui->distanceUnitsComboBox->setCurrentIndex(m_model->distanceUnits());

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->distanceUnitsComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            m_model, &WorkoutSelectTableModel::DistanceUnitsChanged);
    connect(m_ui->useDeviceSummaryDataCheckBox, &QCheckBox::stateChanged, m_model,
            &WorkoutSelectTableModel::SummaryDataSourceChanged);
    connect(m_ui->lblSelectAll, &QLabel::linkActivated, m_model,
            &WorkoutSelectTableModel::SelectAllClicked);
    connect(m_ui->lblSelectNone, &QLabel::linkActivated, m_model,
            &WorkoutSelectTableModel::SelectNoneClicked);
    connect(m_model, &WorkoutSelectTableModel::SelectedItemsChanged, this,
            &WorkoutSelectDialog::SelectedItemsChanged);

    QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    // The label changes only the text; accepting still just closes the dialog, and the caller
    // decides what to do with the selection.
    ok->setText(mode == Erase ? tr("Erase") : tr("Download"));
    if (mode == Erase)
        setWindowTitle(tr("Select rides to erase..."));
    const bool showSummaryData = mode == DownloadJouleGps;
    m_ui->useDeviceSummaryDataCheckBox->setVisible(showSummaryData);
    // Outside the GPS download mode the box is hidden and unchecked, whatever the stored setting
    // says.
    m_ui->useDeviceSummaryDataCheckBox->setChecked(showSummaryData &&
                                                   m_model->useDeviceSummaryData());

    // Sizing to contents runs before Stretch takes over the columns.
    m_ui->workoutSummaryTableView->resizeColumnsToContents();
    m_ui->workoutSummaryTableView->resizeRowsToContents();
    m_ui->workoutSummaryTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

WorkoutSelectDialog::~WorkoutSelectDialog() = default;

RideSummaries WorkoutSelectDialog::selectedSummaries() const
{
    return m_model->selectedSummaries();
}

void WorkoutSelectDialog::SelectedItemsChanged(int count)
{
    // Called with the count after every tick change, including select all and select none.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(count != 0);
}

} // namespace Joule
