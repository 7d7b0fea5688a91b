// Draws a ride preview: one chart per channel against time with the laps marked, and the track.
#pragma once

#include <QWidget>

class QLabel;
class QHBoxLayout;
class RidePreviewModel;

class RidePreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit RidePreviewView(QWidget *parent = nullptr);

    // Replaces what the view shows with the model's charts under a heading.
    void showModel(const RidePreviewModel &model, const QString &heading);
    // Replaces what the view shows with a line of text.
    void showMessage(const QString &text);

private:
    void clearCharts();

    QLabel *m_heading;
    QWidget *m_charts = nullptr;
    QHBoxLayout *m_chartsLayout;
};
