/*
 * Docks a RidePreviewView and feeds it from a workout. No workout gives a hint. A workout that is
 * not a CLogbridgeSdxWorkout, or has no inner workout, gives its heading with a note. Any other
 * workout is turned into a RidePreviewModel and drawn under that heading.
 */
#include "RidePreviewPanel.h"

#include "CLogbridgeWorkout.h"
#include "CSdxWorkout.h"
#include "RidePreviewModel.h"
#include "RidePreviewView.h"

#include <QCloseEvent>
#include <QLocale>

RidePreviewPanel::RidePreviewPanel(QWidget *parent)
    : QDockWidget(tr("Ride Preview"), parent)
    , m_view(new RidePreviewView(this))
{
    setObjectName(QStringLiteral("ridePreviewPanel"));
    setWidget(m_view);
    showWorkout(nullptr);
}

void RidePreviewPanel::showWorkout(const CLogbridgeWorkout *workout)
{
    if (!workout) {
        m_view->showMessage(tr("Select a ride in the queue to preview it."));
        return;
    }
    const auto *sdx = dynamic_cast<const CLogbridgeSdxWorkout *>(workout);
    const QString heading = QStringLiteral("%1  %2").arg(
        QLocale().toString(workout->time(), QLocale::ShortFormat), workout->device());
    if (!sdx || !sdx->workout()) {
        m_view->showMessage(heading + QLatin1Char('\n') +
                            tr("This workout has no samples to preview."));
        return;
    }
    m_view->showModel(RidePreviewModel(*sdx->workout()), heading);
}

void RidePreviewPanel::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    // Only an accepted close emits closed, so a close that the base class leaves ignored tells no
    // listener.
    if (event->isAccepted())
        emit closed();
}
