// One workout of the document model: its header fields, samples, segments, events and summary.
#pragma once

#include "CSdxDevice.h"
#include "CSdxEvent.h"
#include "CSdxSample.h"
#include "CSdxSegment.h"
#include "SdxMinMaxAvgList.h"

#include <QDateTime>
#include <QMap>

#include <memory>
#include <optional>
#include <vector>

class CSdxWorkout
{
public:
    CSdxWorkout();
    CSdxWorkout(const CSdxWorkout &other);
    CSdxWorkout &operator=(const CSdxWorkout &) = delete;
    ~CSdxWorkout();

    QDateTime time() const { return m_time; }
    void setTime(const QDateTime &time) { m_time = time; }
    // Length in seconds.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // Distance in metres; absent until set.
    std::optional<double> distance() const { return m_distance; }
    void setDistance(std::optional<double> metres) { m_distance = metres; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    QString sportType() const { return m_sportType; }
    void setSportType(const QString &sport) { m_sportType = sport; }
    QString getAthleteName() const { return m_athleteName; }
    void setAthleteName(const QString &name) { m_athleteName = name; }
    // Weight in kilograms; absent until set.
    std::optional<double> getAthleteWeight() const { return m_athleteWeight; }
    void setAthleteWeight(std::optional<double> kilograms) { m_athleteWeight = kilograms; }
    QString workoutPrefix() const { return m_prefix; }
    void setWorkoutPrefix(const QString &prefix) { m_prefix = prefix; }
    QString workoutSuffix() const { return m_suffix; }
    void setWorkoutSuffix(const QString &suffix) { m_suffix = suffix; }
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes) { m_notes = notes; }

    // "make model" of the recording device; a null string without one.
    QString device() const;
    CSdxDevice *sdxDevice() const { return m_device.get(); }
    // Takes ownership of the device, replacing any earlier one.
    void setDevice(CSdxDevice *device);

    // Both count against the thread's open SampleBudget: a sample past it is dropped, and room
    // is reserved only as far as the budget still allows.
    void SamplesAppend(CSdxSample sample);
    void SamplesReserve(int count);
    int SamplesCount() const { return int(m_samples.size()); }
    const CSdxSample &SampleAt(int index) const { return m_samples[index]; }
    CSdxSample &SampleAt(int index) { return m_samples[index]; }
    // The last sample, or null when there is none.
    CSdxSample *SamplesPeekLast() { return m_samples.empty() ? nullptr : &m_samples.back(); }
    void SamplesPopLast();
    const std::vector<CSdxSample> &Samples() const { return m_samples; }
    std::vector<CSdxSample> &Samples() { return m_samples; }

    void SegmentsAppend(const CSdxSegment &segment) { m_segments.append(segment); }
    const QList<CSdxSegment> &Segments() const { return m_segments; }
    QList<CSdxSegment> &Segments() { return m_segments; }

    void EventsAppend(const CSdxEvent &event) { m_events.append(event); }
    const QList<CSdxEvent> &Events() const { return m_events; }
    QList<CSdxEvent> &Events() { return m_events; }

    SdxMinMaxAvgList &summary() { return m_summary; }
    const SdxMinMaxAvgList &summary() const { return m_summary; }

    // Single whole-workout figures that the recording device computed itself (training-load
    // scores and the like), by name.
    const QMap<QString, double> &figures() const { return m_figures; }
    void setFigure(const QString &name, double value) { m_figures.insert(name, value); }

    // Bit mask of every channel that any sample carries.
    quint32 ChannelMask() const;
    // The channels the samples carry, as the queue lists them.
    QString GetChannelMaskString() const;

    bool operator==(const CSdxWorkout &other) const;

private:
    QDateTime m_time;
    double m_duration = 0;
    std::optional<double> m_distance;
    QString m_comment;
    QString m_sportType;
    QString m_athleteName;
    std::optional<double> m_athleteWeight;
    QString m_prefix;
    QString m_suffix;
    QString m_notes;
    std::unique_ptr<CSdxDevice> m_device;
    std::vector<CSdxSample> m_samples;
    QList<CSdxSegment> m_segments;
    QList<CSdxEvent> m_events;
    SdxMinMaxAvgList m_summary;
    QMap<QString, double> m_figures;
};
