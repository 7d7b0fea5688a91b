// The queue's ride preview as a panel of the main window, shown on request and then following
// the queue's selection.
#pragma once

#include <QDockWidget>

class CLogbridgeWorkout;
class RidePreviewView;

class RidePreviewPanel : public QDockWidget
{
    Q_OBJECT

public:
    explicit RidePreviewPanel(QWidget *parent = nullptr);

    // Shows the workout (none: a hint to pick one). Nothing of it is kept: the panel holds
    // only what it draws.
    void showWorkout(const CLogbridgeWorkout *workout);
    RidePreviewView *view() const { return m_view; }

private:
    RidePreviewView *m_view;
};
