// Answers the Joule ride selection dialog as a user would: ticks the rows asked for (or all of
// them through the "All" link), then presses its OK button or cancels. Works on the dialog of
// any copy of the plug-in, by its widgets' object names.
#pragma once

#include "ModalDriver.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <optional>

namespace joule::test {

class RideChooser
{
public:
    // Rows to tick; none given ticks all.
    std::optional<QList<int>> rows;
    bool accept = true;
    // What each answered dialog showed: its title and the texts of its rows.
    QStringList titles;
    QList<QStringList> rowTexts;

    void install(ModalDriver &driver)
    {
        driver.otherDialog = [this](QWidget *dialog) {
            return answer(dialog);
        };
    }

    bool answer(QWidget *widget)
    {
        auto *dialog = qobject_cast<QDialog *>(widget);
        auto *table = widget->findChild<QTableView *>(QStringLiteral("workoutSummaryTableView"));
        // The table of this dialog, not of a selection dialog parented to it.
        if (!dialog || !table || table->window() != widget)
            return false;
        titles.append(dialog->windowTitle());
        QAbstractItemModel *model = table->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            texts.append(cells.join(QLatin1Char('|')));
        }
        rowTexts.append(texts);
        if (!accept) {
            dialog->reject();
            return true;
        }
        if (rows) {
            for (int row : *rows)
                model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        } else {
            emit widget->findChild<QLabel *>(QStringLiteral("lblSelectAll"))
                ->linkActivated(QStringLiteral("All"));
        }
        widget->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        return true;
    }
};

} // namespace joule::test
