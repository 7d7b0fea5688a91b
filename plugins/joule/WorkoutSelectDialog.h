// The dialog in which the user ticks the rides of a Joule unit to download or to erase.
#pragma once

#include "RideSummary.h"

#include <QDialog>

#include <memory>

namespace Ui {
class WorkoutSelectDialog;
}

namespace Joule {

class WorkoutSelectTableModel;

class WorkoutSelectDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { DownloadJoule10 = 0, DownloadJouleGps = 1, Erase = 2 };

    // The summaries must outlive the dialog.
    WorkoutSelectDialog(Mode mode, const RideSummaries *summaries, QWidget *parent = nullptr);
    ~WorkoutSelectDialog() override;

    // The ticked rides in list order.
    RideSummaries selectedSummaries() const;
    WorkoutSelectTableModel *model() const { return m_model; }

public slots:
    // Enables the OK button exactly when some ride is ticked.
    void SelectedItemsChanged(int count);

private:
    std::unique_ptr<Ui::WorkoutSelectDialog> m_ui;
    WorkoutSelectTableModel *m_model;
};

} // namespace Joule
