// The queue's ride preview: a panel that shows the ride of the selected row, and "Preview..." on a
// row's context menu. Once the user closes the panel, selecting rows leaves it closed until the
// next "Preview...".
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
    // The panel docks at the bottom of window, hidden until a row is selected or previewed.
    QueuePreview(QMainWindow *window, QTableView *view, WorkoutQueue &queue);

    RidePreviewPanel *panel() const { return m_panel; }
    // Shows the panel with the ride of the row.
    void preview(int row);

private:
    void showContextMenu(const QPoint &position);
    // Opens the panel on the current row's ride, unless the user closed it.
    void followSelection();
    // Shows the current row's ride again when the panel is open: rows came or went.
    void refresh();
    void showCurrentRow();

    QTableView *m_view;
    WorkoutQueue &m_queue;
    RidePreviewPanel *m_panel;
    bool m_dismissed = false;
    // preview() is selecting its row and draws it itself.
    bool m_selecting = false;
};
