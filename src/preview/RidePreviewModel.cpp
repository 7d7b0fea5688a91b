/*
 * Turns a workout's samples into what the preview plots. placeSamples runs first and fixes each
 * sample's time, the ride's start and duration, the gap and the column width, which buildTrace and
 * buildTrack then share. Each trace walks the samples once, closing a run wherever isBreak says so
 * and thinning each column through ColumnExtremes; the track is thinned by distance instead, at
 * one column of its extent. Laps come from the segments with a finite start, ordered by it, and
 * channels without any finite sample give no trace at all.
 */
#include "RidePreviewModel.h"

#include "CSdxWorkout.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// scale multiplies the stored value into the shown unit.
struct ChannelInfo
{
    int channel;
    const char *name;
    const char *unit;
    double scale;
};

// Speed is kept in m/s and shown in km/h.
const ChannelInfo PlottedChannels[] = {
    {SdxChannel::Power, QT_TRANSLATE_NOOP("RidePreview", "Power"), "W", 1},
    {SdxChannel::HeartRate, QT_TRANSLATE_NOOP("RidePreview", "Heart rate"), "bpm", 1},
    {SdxChannel::Speed, QT_TRANSLATE_NOOP("RidePreview", "Speed"), "km/h", 3.6},
    {SdxChannel::Cadence, QT_TRANSLATE_NOOP("RidePreview", "Cadence"), "rpm", 1},
    {SdxChannel::Elevation, QT_TRANSLATE_NOOP("RidePreview", "Elevation"), "m", 1},
};

// The first, lowest, highest and last sample that fell into one column: enough to draw the
// column as the full data would, and to join it to its neighbours where they really join.
class ColumnExtremes
{
public:
    // The first sample sets all four points; a later one replaces low or high only when strictly
    // beyond it, so ties keep the earlier point, and last always moves.
    void add(double time, double value)
    {
        const QPointF point(time, value);
        if (m_empty) {
            m_first = m_low = m_high = point;
            m_empty = false;
        } else if (value < m_low.y()) {
            m_low = point;
        } else if (value > m_high.y()) {
            m_high = point;
        }
        m_last = point;
    }
    void flushInto(QVector<QPointF> &run)
    {
        if (m_empty)
            return;
        // Sorting by time keeps the run in time order, and points equal to the run's last one are
        // skipped. Samples (0,5), (1,2), (2,9), (3,4) give all four; a column with one sample
        // gives a single point.
        QPointF points[] = {m_first, m_low, m_high, m_last};
        std::sort(std::begin(points), std::end(points),
                  [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        for (const QPointF &point : points) {
            if (run.isEmpty() || run.last() != point)
                run.append(point);
        }
        // Reset so that the next column starts without points.
        m_empty = true;
    }

private:
    QPointF m_first;
    QPointF m_low;
    QPointF m_high;
    QPointF m_last;
    bool m_empty = true;
};

// The typical step between samples: the median of the positive steps, 1 s without any.
double medianStep(const QVector<double> &times)
{
    // Zero and negative steps do not count; for an even count nth_element picks the upper middle.
    // Times 0, 1, 2, 4 give steps 1, 1, 2 and so 1; steps 1 and 3 give 3.
    std::vector<double> steps;
    steps.reserve(size_t(times.size()));
    for (int i = 1; i < times.size(); ++i) {
        const double step = times.at(i) - times.at(i - 1);
        if (step > 0)
            steps.push_back(step);
    }
    if (steps.empty())
        return 1;
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

} // namespace

RidePreviewModel::RidePreviewModel(const CSdxWorkout &workout, int columns)
    : m_columns(std::max(1, columns))
{
    placeSamples(workout);
    for (const ChannelInfo &info : PlottedChannels) {
        PreviewTrace trace = buildTrace(workout, info.channel, info.scale);
        if (trace.runs.isEmpty())
            continue;
        trace.name = QCoreApplication::translate("RidePreview", info.name);
        trace.unit = QString::fromLatin1(info.unit);
        m_traces.append(trace);
    }
    buildTrack(workout);
    for (const CSdxSegment &segment : workout.Segments()) {
        // Segments without a finite start are dropped.
        if (std::isfinite(segment.start()))
            m_laps.append({segment.start(), segment.name()});
    }
    // A stable sort keeps laps with equal starts in segment order.
    std::stable_sort(m_laps.begin(), m_laps.end(),
                     [](const PreviewLap &a, const PreviewLap &b) { return a.start < b.start; });
}

void RidePreviewModel::placeSamples(const CSdxWorkout &workout)
{
    const CSdxDevice *device = workout.sdxDevice();
    const double interval =
        device && device->interval() && *device->interval() > 0 ? *device->interval() : 1;
    const std::vector<CSdxSample> &samples = workout.Samples();
    m_times.resize(int(samples.size()));
    for (int i = 0; i < m_times.size(); ++i) {
        const CSdxSample &sample = samples[size_t(i)];
        const double offset = sample.Value(SdxChannel::TimeOffset);
        // A sample without a finite time offset is placed by its index: with an interval of 2 s,
        // sample 5 sits at 10 s.
        m_times[i] = sample.HasValue(SdxChannel::TimeOffset) && std::isfinite(offset)
                         ? offset
                         : i * interval;
    }
    // Without samples, start, duration and gap stay 0 and the column width stays 1.
    if (m_times.isEmpty())
        return;
    // The lowest and highest times, not the first and last, since times may go back.
    const auto [low, high] = std::minmax_element(m_times.cbegin(), m_times.cend());
    m_start = *low;
    m_duration = *high - *low;
    const double step = device && device->interval() && *device->interval() > 0
                            ? *device->interval()
                            : medianStep(m_times);
    m_gap = GapFactor * step;
    // A 3600 s ride over 1200 columns gives 3 s columns; a ride of zero duration gets 1 s.
    m_columnWidth = m_duration > 0 ? m_duration / m_columns : 1;
}

bool RidePreviewModel::isBreak(double previous, double time, bool dropout) const
{
    // Time going back breaks the line whatever the step.
    if (time < previous)
        return true;
    // A break narrower than a column could not be seen; bridging it spares the chart a series
    // for every short dropout of a long ride.
    const double step = time - previous;
    // With 3 s columns and a 3 s gap, a 5 s step breaks with or without a dropout, while a 2 s
    // step never breaks.
    return step > m_columnWidth && (dropout || step > m_gap);
}

PreviewTrace RidePreviewModel::buildTrace(const CSdxWorkout &workout, int channel,
                                          double scale) const
{
    PreviewTrace trace;
    trace.channel = channel;
    const std::vector<CSdxSample> &samples = workout.Samples();
    QVector<QPointF> run;
    ColumnExtremes extremes;
    int column = -1;
    double previous = 0;
    bool first = true;
    bool dropout = false;
    const auto closeRun = [&] {
        extremes.flushInto(run);
        if (!run.isEmpty())
            trace.runs.append(run);
        run.clear();
        column = -1;
    };
    for (int i = 0; i < m_times.size(); ++i) {
        const CSdxSample &sample = samples[size_t(i)];
        // Scaled before the finiteness check: speed goes from m/s to km/h here.
        const double value = double(sample.Value(channel)) * scale;
        // A missing value leaves previous where it was, so the next good sample measures its step
        // from the last good one.
        if (!sample.HasValue(channel) || !std::isfinite(value)) {
            dropout = true;
            continue;
        }
        const double time = m_times.at(i) - m_start;
        // column is -1 until the run holds a sample, so a break is only looked for once a run has
        // begun.
        if (column >= 0 && isBreak(previous, time, dropout))
            closeRun();
        dropout = false;
        // The sample at the very end gives time / width equal to the column count; the clamp puts
        // it into the last column.
        const int at = std::clamp(int(time / m_columnWidth), 0, m_columns - 1);
        // Entering a new column flushes the previous column's points into the run.
        if (at != column) {
            extremes.flushInto(run);
            column = at;
        }
        extremes.add(time, value);
        // Minimum and maximum span every plotted value of the channel, across all runs, in the
        // shown unit.
        if (first || value < trace.minimum)
            trace.minimum = value;
        if (first || value > trace.maximum)
            trace.maximum = value;
        first = false;
        previous = time;
    }
    // Flushes the last column and keeps the last run.
    closeRun();
    return trace;
}

void RidePreviewModel::buildTrack(const CSdxWorkout &workout)
{
    const std::vector<CSdxSample> &samples = workout.Samples();
    // A position is rejected when either coordinate is missing, not finite or out of range; x is
    // longitude and y latitude.
    const auto positionOf = [&samples](int i, QPointF *position) {
        const CSdxSample &sample = samples[size_t(i)];
        if (!sample.HasValue(SdxChannel::Latitude) || !sample.HasValue(SdxChannel::Longitude))
            return false;
        const double latitude = sample.Value(SdxChannel::Latitude);
        const double longitude = sample.Value(SdxChannel::Longitude);
        if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
            std::abs(longitude) > 180)
            return false;
        *position = {longitude, latitude};
        return true;
    };
    // Points closer than one column of the track's extent to the last kept one are dropped.
    QPointF low;
    QPointF high;
    bool any = false;
    for (int i = 0; i < m_times.size(); ++i) {
        QPointF position;
        if (!positionOf(i, &position))
            continue;
        // A first pass finds the bounding box of all valid positions.
        low = any ? QPointF(std::min(low.x(), position.x()), std::min(low.y(), position.y()))
                  : position;
        high = any ? QPointF(std::max(high.x(), position.x()), std::max(high.y(), position.y()))
                   : position;
        any = true;
    }
    if (!any)
        return;
    // The larger side of the box over the columns: 0.12 degrees over 1200 columns gives 0.0001.
    // When every position is the same, the spacing is 0 and only the first point is kept.
    const double spacing = std::max(high.x() - low.x(), high.y() - low.y()) / m_columns;
    QVector<QPointF> run;
    QPointF lastKept;
    QPointF lastSeen;
    double previous = 0;
    bool dropout = false;
    const auto closeRun = [&] {
        // The run ends at its true last position even when thinning dropped it.
        if (!run.isEmpty() && run.last() != lastSeen)
            run.append(lastSeen);
        if (!run.isEmpty())
            m_track.append(run);
        run.clear();
    };
    for (int i = 0; i < m_times.size(); ++i) {
        QPointF position;
        if (!positionOf(i, &position)) {
            dropout = true;
            continue;
        }
        const double time = m_times.at(i) - m_start;
        if (!run.isEmpty() && isBreak(previous, time, dropout))
            closeRun();
        dropout = false;
        // A point is kept when it moved more than the spacing along either axis from the last kept
        // point.
        if (run.isEmpty() || std::abs(position.x() - lastKept.x()) > spacing ||
            std::abs(position.y() - lastKept.y()) > spacing) {
            run.append(position);
            lastKept = position;
        }
        lastSeen = position;
        previous = time;
    }
    closeRun();
}
