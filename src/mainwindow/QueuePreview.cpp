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
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QueuePreview::follow);
    connect(&m_queue, &WorkoutQueue::changed, this, &QueuePreview::follow);
}

void QueuePreview::preview(int row)
{
    if (row < 0 || row >= m_queue.entries().size())
        return;
    m_view->selectRow(row);
    m_panel->show();
    m_panel->raise();
    m_panel->showWorkout(m_queue.entries().at(row)->workout.get());
}

void QueuePreview::showContextMenu(const QPoint &position)
{
    const int row = m_view->indexAt(position).row();
    if (row < 0)
        return;
    QMenu menu(m_view);
    QAction *previewAction = menu.addAction(tr("Preview..."));
    if (menu.exec(m_view->viewport()->mapToGlobal(position)) == previewAction)
        preview(row);
}

void QueuePreview::follow()
{
    if (m_panel->isHidden())
        return;
    const int row = m_view->selectionModel()->currentIndex().row();
    const QList<QueueEntry *> &entries = m_queue.entries();
    m_panel->showWorkout(row >= 0 && row < entries.size() ? entries.at(row)->workout.get()
                                                          : nullptr);
}
