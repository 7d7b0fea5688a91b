/*
 * Connects the queue table to a ride preview panel docked in the window. Selection changes, the
 * context menu's Preview... and queue changes all end in showCurrentRow, which hands the panel the
 * workout of the selection model's current row, or null when that row is outside the queue.
 * m_dismissed is set when the panel reports closed, and keeps selection changes from reopening it
 * until preview clears it.
 */
#include "QueuePreview.h"

#include "QueueEntry.h"
#include "RidePreviewPanel.h"
#include "WorkoutQueue.h"

#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>

QueuePreview::QueuePreview(QMainWindow *window, QTableView *view, WorkoutQueue &queue)
    : QObject(window)
    , m_view(view)
    , m_queue(queue)
    , m_panel(new RidePreviewPanel(window))
{
    window->addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    m_panel->hide();
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &QueuePreview::showContextMenu);
    // The selection, not the current index: focus alone makes a row current without selecting.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QueuePreview::followSelection);
    connect(&m_queue, &WorkoutQueue::changed, this, &QueuePreview::refresh);
    connect(m_panel, &RidePreviewPanel::closed, this, [this] { m_dismissed = true; });
}

void QueuePreview::preview(int row)
{
    if (row < 0 || row >= m_queue.entries().size())
        return;
    m_dismissed = false;
    // m_selecting makes followSelection ignore the selection change that selectRow emits, so the
    // row is drawn once, below, after the panel is shown.
    m_selecting = true;
    m_view->selectRow(row);
    m_selecting = false;
    m_panel->show();
    m_panel->raise();
    showCurrentRow();
}

void QueuePreview::showContextMenu(const QPoint &position)
{
    const int row = m_view->indexAt(position).row();
    // A click below the last row gives an invalid index with row -1, so no menu opens.
    if (row < 0)
        return;
    QMenu menu(m_view);
    QAction *previewAction = menu.addAction(tr("Preview..."));
    if (menu.exec(m_view->viewport()->mapToGlobal(position)) == previewAction)
        preview(row);
}

void QueuePreview::followSelection()
{
    if (m_dismissed || m_selecting || !m_view->selectionModel()->hasSelection())
        return;
    m_panel->show();
    showCurrentRow();
}

void QueuePreview::refresh()
{
    if (!m_panel->isHidden())
        showCurrentRow();
}

void QueuePreview::showCurrentRow()
{
    const int row = m_view->selectionModel()->currentIndex().row();
    const QList<QueueEntry *> &entries = m_queue.entries();
    m_panel->showWorkout(row >= 0 && row < entries.size() ? entries.at(row)->workout.get()
                                                          : nullptr);
}
