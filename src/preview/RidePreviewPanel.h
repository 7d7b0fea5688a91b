// The ride preview as a panel that docks in the main window.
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

signals:
    // The user closed the panel.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RidePreviewView *m_view;
};
