// What the ride preview plots: each channel against time with its breaks, the laps, the track.
#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class CSdxWorkout;

// One plotted channel. x is seconds from the ride's start, y the value in the shown unit. Each
// run is an unbroken stretch of samples; the plot leaves a break between runs.
struct PreviewTrace
{
    int channel = 0;
    QString name;
    QString unit;
    QVector<QVector<QPointF>> runs;
    double minimum = 0;
    double maximum = 0;
};

struct PreviewLap
{
    double start = 0;
    QString name;
};

// Built once from a workout and independent of it afterwards. Samples are placed by their time
// offset (by their index times the recording interval when they have none). A run breaks where
// time goes back, and where samples lack the channel (or hold no finite value) or the next
// sample comes more than GapFactor recording intervals later, as long as that stretch is wider
// than one column. Runs are thinned to at most four points per column of `columns` across the
// ride (the first, lowest, highest and last sample in it, in time order), so that a day-long
// ride plots as fast as a short one and still shows every peak.
class RidePreviewModel
{
public:
    static constexpr int DefaultColumns = 1200;
    static constexpr double GapFactor = 3;

    explicit RidePreviewModel(const CSdxWorkout &workout, int columns = DefaultColumns);

    // Power, heart rate, speed, cadence and elevation, in that order, for those the ride has.
    const QVector<PreviewTrace> &traces() const { return m_traces; }
    // Laps by their start in seconds from the ride's start, in time order.
    const QVector<PreviewLap> &laps() const { return m_laps; }
    // The track as runs of (longitude, latitude) points; empty without positions.
    const QVector<QVector<QPointF>> &track() const { return m_track; }
    // Seconds from the first to the last sample.
    double duration() const { return m_duration; }
    // Longer steps than this between samples are breaks.
    double gapSeconds() const { return m_gap; }
    bool isEmpty() const { return m_traces.isEmpty() && m_track.isEmpty(); }

private:
    void placeSamples(const CSdxWorkout &workout);
    PreviewTrace buildTrace(const CSdxWorkout &workout, int channel, double scale) const;
    void buildTrack(const CSdxWorkout &workout);
    // Whether the line breaks between samples at these times; dropout: samples without the
    // value lie between them.
    bool isBreak(double previous, double time, bool dropout) const;

    int m_columns;
    QVector<double> m_times;
    double m_start = 0;
    double m_duration = 0;
    double m_gap = 0;
    double m_columnWidth = 1;
    QVector<PreviewTrace> m_traces;
    QVector<PreviewLap> m_laps;
    QVector<QVector<QPointF>> m_track;
};
