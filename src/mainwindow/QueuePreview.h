// The queue's "Preview..." on a row's context menu, and the preview panel that then follows the
// selected row.
#pragma once

#include <QObject>

class QMainWindow;
class QPoint;
class QTableView;
class RidePreviewPanel;
class WorkoutQueue;

class QueuePreview : public QObject
{
    Q_OBJECT

public:
    // The panel docks at the bottom of window, hidden until a row is previewed.
    QueuePreview(QMainWindow *window, QTableView *view, WorkoutQueue &queue);

    RidePreviewPanel *panel() const { return m_panel; }
    // Shows the panel with the ride of the row.
    void preview(int row);

private:
    void showContextMenu(const QPoint &position);
    // Shows the current row's ride when the panel is open.
    void follow();

    QTableView *m_view;
    WorkoutQueue &m_queue;
    RidePreviewPanel *m_panel;
};
