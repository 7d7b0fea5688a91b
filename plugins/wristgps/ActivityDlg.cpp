/*
 * Builds a two-column table of the .fit files found one level down, in the day folders of the
 * given folder, with one row per file. The visible column shows a start time built from the day
 * folder's name and the file name's first six characters. The second column, squeezed to zero
 * width, holds the file's absolute path. Double-clicking a row accepts the dialog, and
 * selectedPaths then collects the path items of the selected rows.
 */
#include "ActivityDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

ActivityDlg::ActivityDlg(const QString &folder, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Activities"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    const QDir dir(folder);
    // A missing folder leaves an empty table with no columns; the dialog still opens, and
    // selectedPaths returns nothing.
    if (!dir.exists())
        return;
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setColumnCount(2);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Column 0 takes the viewport's width as it is at construction, and column 1 is collapsed so
    // the paths stay in the rows but out of sight.
    m_table->setColumnWidth(0, m_table->viewport()->width());
    m_table->setColumnWidth(1, 0);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Day folders are taken in reverse name order, so yyyyMMdd names put the newest day first;
    // files within a day stay in ascending name order.
    const QStringList days =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &day : days) {
        const QDir dayFolder(dir.filePath(day));
        const QFileInfoList files =
            dayFolder.entryInfoList({QStringLiteral("*.fit")}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            // A folder or file name that does not match the formats gives an invalid date or time,
            // and the row is added anyway.
            const QDateTime start(
                QDate::fromString(day, QStringLiteral("yyyyMMdd")),
                QTime::fromString(file.baseName().left(6), QStringLiteral("hhmmss")));
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            m_table->setItem(
                row, 0,
                new QTableWidgetItem(QLocale::system().toString(start, QLocale::LongFormat),
                                     StartItem));
            m_table->setItem(row, 1, new QTableWidgetItem(file.absoluteFilePath(), PathItem));
        }
    }
}

QStringList ActivityDlg::selectedPaths() const
{
    QStringList paths;
    const QList<QTableWidgetItem *> items = m_table->selectedItems();
    for (const QTableWidgetItem *item : items) {
        // Row selection puts both items of each selected row into selectedItems; the type test
        // keeps one path per row.
        if (item->type() == PathItem)
            paths.append(item->text());
    }
    return paths;
}
