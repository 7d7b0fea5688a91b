/*
 * Shows a heading label above an optional charts widget. The widget holds a column with one chart
 * per trace against minutes, each with the laps dashed, and a latitude-against-longitude track
 * chart when the model has positions. showModel and showMessage both delete the previous charts
 * widget first, so at most one exists. The helpers hand axes and series to the chart and the chart
 * to its view, so deleting that widget frees them all.
 */
#include "RidePreviewView.h"

#include "RidePreviewModel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

QT_CHARTS_USE_NAMESPACE

namespace {

constexpr int ChartMinimumHeight = 110;
constexpr int TrackMinimumWidth = 260;

// Channels without a case get the last colour, including the -1 that the track chart passes.
QColor colourOf(int channel)
{
    switch (channel) {
    case 0:
        return QColor(0xd6, 0x27, 0x28); // power
    case 1:
        return QColor(0x94, 0x67, 0xbd); // heart rate
    case 3:
        return QColor(0x1f, 0x77, 0xb4); // speed
    case 2:
        return QColor(0x2c, 0xa0, 0x2c); // cadence
    default:
        return QColor(0x8c, 0x56, 0x4b); // elevation and the track
    }
}

// A value axis over [low, high], widened a little so that flat lines stay inside the plot.
QValueAxis *valueAxis(double low, double high, const QString &title)
{
    auto *axis = new QValueAxis;
    // Example: 100 to 300 gives a margin of 10 and a range of 90 to 310; a flat 50 to 50 gives 49
    // to 51.
    const double margin = high > low ? (high - low) * 0.05 : 1;
    axis->setRange(low - margin, high + margin);
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QChart *newChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void addRuns(QChart *chart, const QVector<QVector<QPointF>> &runs, const QPen &pen, QValueAxis *x,
             QValueAxis *y, double xScale)
{
    // Each run becomes its own series, so no line is drawn across the gap between two runs.
    for (const QVector<QPointF> &run : runs) {
        auto *series = new QLineSeries;
        series->setPen(pen);
        QVector<QPointF> points = run;
        // Traces pass 1/60 to turn seconds into minutes, so 90 becomes 1.5; the track passes 1 and
        // keeps its degrees.
        if (xScale != 1) {
            for (QPointF &point : points)
                point.setX(point.x() * xScale);
        }
        series->replace(points);
        chart->addSeries(series);
        // The series and both axes must already be in the chart, which is why attaching comes
        // after addSeries and after the caller's addAxis.
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

// Laps are dashed vertical lines: one series that climbs each lap's start and drops back to
// the axis, so that a ride with many laps costs one series, not one per lap.
void addLaps(QChart *chart, const QVector<PreviewLap> &laps, QValueAxis *x, QValueAxis *y)
{
    if (laps.isEmpty())
        return;
    QVector<QPointF> points;
    points.reserve(laps.size() * 3);
    for (const PreviewLap &lap : laps) {
        // Lap starts become minutes like the trace points, so a start of 600 lands at 10.
        const double at = lap.start / 60;
        // The axis range already includes valueAxis's margin, so each line spans the full plot
        // height; two laps give six points, and the stretch between them runs along the bottom
        // edge.
        points.append({at, y->min()});
        points.append({at, y->max()});
        points.append({at, y->min()});
    }
    auto *series = new QLineSeries;
    series->setObjectName(QStringLiteral("laps"));
    series->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    series->replace(points);
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QChartView *chartView(QChart *chart, const QString &name)
{
    // The view takes ownership of the chart.
    auto *view = new QChartView(chart);
    view->setObjectName(name);
    view->setMinimumHeight(ChartMinimumHeight);
    return view;
}

} // namespace

RidePreviewView::RidePreviewView(QWidget *parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_chartsLayout(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    m_heading->setObjectName(QStringLiteral("previewHeading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    layout->addStretch();
}

void RidePreviewView::clearCharts()
{
    // Deleting the widget also deletes its layout, views and charts, so the layout pointer is
    // cleared with it; the first call deletes a null pointer, which does nothing.
    delete m_charts;
    m_charts = nullptr;
    m_chartsLayout = nullptr;
}

void RidePreviewView::showMessage(const QString &text)
{
    clearCharts();
    m_heading->setText(text);
}

void RidePreviewView::showModel(const RidePreviewModel &model, const QString &heading)
{
    clearCharts();
    m_heading->setText(heading);
    if (model.isEmpty()) {
        m_heading->setText(heading + QLatin1Char('\n') +
                           tr("This ride has no power, heart rate, speed, cadence, elevation or "
                              "positions to show."));
        return;
    }
    m_charts = new QWidget(this);
    m_charts->setObjectName(QStringLiteral("previewCharts"));
    m_chartsLayout = new QHBoxLayout(m_charts);
    m_chartsLayout->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    // Stretch 3 against the track's 2 gives the chart column three fifths of the width when a
    // track is shown.
    m_chartsLayout->addLayout(column, 3);

    const double minutes = model.duration() / 60;
    for (const PreviewTrace &trace : model.traces()) {
        QChart *chart = newChart();
        auto *x = new QValueAxis;
        // A zero duration would give an empty range, so the axis falls back to one minute.
        x->setRange(0, minutes > 0 ? minutes : 1);
        x->setLabelFormat(QStringLiteral("%.0f"));
        x->setTitleText(tr("Time (min)"));
        QValueAxis *y = valueAxis(trace.minimum, trace.maximum,
                                  QStringLiteral("%1 (%2)").arg(trace.name, trace.unit));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        addRuns(chart, trace.runs, QPen(colourOf(trace.channel), 1), x, y, 1.0 / 60);
        addLaps(chart, model.laps(), x, y);
        column->addWidget(chartView(chart, QStringLiteral("chart%1").arg(trace.channel)));
    }
    if (!model.track().isEmpty()) {
        QChart *chart = newChart();
        // Starting beyond the opposite limits lets the first point set all four; points (10.1,
        // 47.2) and (10.3, 47.0) give west 10.1, east 10.3, south 47.0 and north 47.2.
        double west = 180, east = -180, south = 90, north = -90;
        for (const QVector<QPointF> &run : model.track()) {
            for (const QPointF &point : run) {
                west = std::min(west, point.x());
                east = std::max(east, point.x());
                south = std::min(south, point.y());
                north = std::max(north, point.y());
            }
        }
        auto *x = valueAxis(west, east, tr("Longitude"));
        auto *y = valueAxis(south, north, tr("Latitude"));
        // Whole-number labels from valueAxis would repeat one degree across a ride spanning a
        // fraction of it.
        x->setLabelFormat(QStringLiteral("%.3f"));
        y->setLabelFormat(QStringLiteral("%.3f"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        addRuns(chart, model.track(), QPen(colourOf(-1), 2), x, y, 1);
        QChartView *view = chartView(chart, QStringLiteral("chartTrack"));
        view->setMinimumWidth(TrackMinimumWidth);
        m_chartsLayout->addWidget(view, 2);
    }
    // Index 1 puts the charts between the heading and the constructor's stretch, and stretch
    // factor 1 lets them take the free height.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_charts, 1);
}
