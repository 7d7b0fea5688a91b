// Turns the decoded messages of a FIT activity into workouts.
#include "FitWorkoutMapper.h"

#include "CSdxWorkout.h"
#include "FitProfile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// 2^31 semicircles make 180 degrees, so 1073741824 semicircles are 90 degrees.
constexpr double SemicirclesToDegrees = 180.0 / 2147483648.0;

constexpr int SportRunning = 1;
constexpr int SportCycling = 2;
constexpr int SportSwimming = 5;
constexpr int SportCrossCountrySkiing = 12;
constexpr int SportRowing = 15;
constexpr int SubSportMountain = 8;

// Read only by sportNumbers; sportName maps numbers to these same names with its own switch.
struct SportName
{
    const char *name;
    int sport;
    int subSport;
};
// A sub-sport of 0 stands for every entry except the mountain bike one.
constexpr SportName Sports[] = {
    {"Run", SportRunning, 0},
    {"Bike", SportCycling, 0},
    {"Mtn Bike", SportCycling, SubSportMountain},
    {"Swim", SportSwimming, 0},
    {"XC-Ski", SportCrossCountrySkiing, 0},
    {"Rowing", SportRowing, 0},
};

struct ManufacturerName
{
    int id;
    const char *name;
};
// Used in both directions, by manufacturerName and by manufacturerNumber.
constexpr ManufacturerName Manufacturers[] = {
    {1, "Garmin"},
    {16, "Timex"},
    {255, "Development"},
};

// A session's or lap's start time. Like a timestamp, it counts only when a 32-bit timestamp can
// hold it.
std::optional<double> startTime(const FitMessage &message)
{
    const auto start = message.whole(FitField::StartTime, 0, 0xFFFFFFFF);
    return start ? std::optional<double>(double(*start)) : std::nullopt;
}

// When a lap began: its start time, else its end less its length, else its end.
std::optional<double> lapStart(const FitMessage &lap)
{
    if (const auto start = startTime(lap))
        return start;
    // For example, an end of 2000 and an elapsed time of 300 give a start of 1700.
    const auto end = lap.value(FitField::Timestamp);
    const auto elapsed = lap.value(FitField::TotalElapsedTime);
    if (end && elapsed)
        return *end - *elapsed;
    return end;
}

// The timer event's workout event type, or nullopt for events that are not timer starts or stops.
std::optional<int> timerEventType(const FitMessage &event)
{
    // A missing event value or any value other than the timer one fails this comparison.
    if (event.value(FitField::Event) != std::optional<double>(FitProfile::EventTimer))
        return std::nullopt;
    // A missing or unusable event type becomes -1 and falls to the default.
    switch (event.whole(FitField::EventType, 0, 0xFF).value_or(-1)) {
    case FitProfile::EventTypeStart:
        return int(CSdxEvent::Start);
    case FitProfile::EventTypeStop:
    case FitProfile::EventTypeStopAll:
        return int(CSdxEvent::Stop);
    default:
        return std::nullopt;
    }
}

void addValue(CSdxSample &sample, int channel, std::optional<double> value)
{
    if (value)
        sample.AddValue(channel, float(*value));
}

// The records ordered by time, so that time offsets never run backwards even where a clock set
// back or damage stored them otherwise; a record without a time stays after the one before it.
std::vector<const FitMessage *> inTimeOrder(const std::vector<const FitMessage *> &records,
                                            double start)
{
    // Each record is keyed by its own time, or by the key of the record before it, or by start for
    // leading records without one.
    std::vector<std::pair<double, const FitMessage *>> keyed;
    keyed.reserve(records.size());
    double time = start;
    for (const FitMessage *record : records) {
        time = record->value(FitField::Timestamp).value_or(time);
        keyed.emplace_back(time, record);
    }
    // The stable sort keeps equal keys in stored order: times 10, none and 5 give keys 10, 10 and
    // 5 and the order 5, 10, untimed.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<const FitMessage *> ordered;
    ordered.reserve(keyed.size());
    for (const auto &entry : keyed)
        ordered.push_back(entry.second);
    return ordered;
}

CSdxSample sampleOf(const FitMessage &record, double start)
{
    using namespace FitField;
    // Channels in ascending order, so that each value is appended.
    CSdxSample sample;
    addValue(sample, SdxChannel::Power, record.value(Power));
    addValue(sample, SdxChannel::HeartRate, record.value(HeartRate));
    addValue(sample, SdxChannel::Cadence, record.value(Cadence));
    // The enhanced value, when present, is chosen over the plain one.
    addValue(sample, SdxChannel::Speed,
             record.has(EnhancedSpeed) ? record.value(EnhancedSpeed) : record.value(Speed));
    addValue(sample, SdxChannel::Elevation,
             record.has(EnhancedAltitude) ? record.value(EnhancedAltitude)
                                          : record.value(Altitude));
    // The offset is measured from the workout start passed in, so it is never negative for records
    // that build used to set that start.
    if (const auto time = record.value(Timestamp))
        sample.AddValue(SdxChannel::TimeOffset, float(*time - start));
    addValue(sample, SdxChannel::Distance, record.value(Distance));
    if (const auto latitude = record.value(PositionLat))
        sample.AddValue(SdxChannel::Latitude, float(*latitude * SemicirclesToDegrees));
    if (const auto longitude = record.value(PositionLong))
        sample.AddValue(SdxChannel::Longitude, float(*longitude * SemicirclesToDegrees));
    addValue(sample, SdxChannel::Temperature, record.value(Temperature));
    return sample;
}
} // namespace

FitWorkoutMapper::FitWorkoutMapper(const FitActivity &activity)
    : m_activity(activity)
{
}

FitWorkoutMapper::~FitWorkoutMapper() = default;

std::vector<std::unique_ptr<CSdxWorkout>> FitWorkoutMapper::map()
{
    // Cleared so that map can be called again on the same activity.
    m_parts.clear();
    if (m_activity.sessions.empty())
        planWithoutSessions();
    else
        planSessions();
    if (m_parts.empty())
        return {};

    // m_byStart lists part indices ordered by session start, with ties kept in session order, and
    // m_starts holds those starts in the same order for partAt's binary search.
    m_byStart.resize(m_parts.size());
    std::iota(m_byStart.begin(), m_byStart.end(), 0);
    std::stable_sort(m_byStart.begin(), m_byStart.end(), [this](int a, int b) {
        return m_parts[a].sessionStart < m_parts[b].sessionStart;
    });
    m_starts.clear();
    for (int index : m_byStart)
        m_starts.push_back(m_parts[index].sessionStart);
    // Needs m_byStart and m_starts filled before it runs.
    shareOut();

    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    // Workouts come out in session order, not in start order.
    for (const Part &part : m_parts)
        workouts.push_back(build(part));
    return workouts;
}

void FitWorkoutMapper::planSessions()
{
    for (const FitMessage &session : m_activity.sessions) {
        Part part;
        part.session = &session;
        part.file = session.file();
        part.elapsed = session.value(FitField::TotalElapsedTime);
        // A session without its start time starts at its end less its length; one without its
        // length lasts from its start to its end.
        const auto end = session.value(FitField::Timestamp);
        const auto start = startTime(session);
        // For example, a missing start with an end of 5000 and an elapsed time of 600 gives a
        // start of 4400.
        if (start)
            part.sessionStart = *start;
        else if (end)
            part.sessionStart = *end - part.elapsed.value_or(0);
        // With both start and end but no length, the length is their difference, never below 0.
        if (!part.elapsed && start && end)
            part.elapsed = std::max(0.0, *end - *start);
        m_parts.push_back(std::move(part));
    }
}

void FitWorkoutMapper::planWithoutSessions()
{
    // first and last are the first and last timestamps in stored order, not the smallest and
    // largest.
    std::optional<double> first;
    std::optional<double> last;
    for (const FitMessage &record : m_activity.records) {
        if (const auto time = record.value(FitField::Timestamp)) {
            if (!first)
                first = time;
            last = time;
        }
    }
    // Without records no part is made, and map returns no workouts.
    if (m_activity.records.empty())
        return;
    Part part;
    // The part takes the chained file of the first record, which build uses to find its file_id.
    part.file = m_activity.records.front().file();
    part.sessionStart = first.value_or(0);
    // Without any timestamp the part starts at 0 and lasts 0.
    part.elapsed = first ? *last - *first : 0.0;
    m_parts.push_back(std::move(part));
}

int FitWorkoutMapper::partAt(double time) const
{
    // upper_bound finds the first start after time, and the part before it is chosen; with starts
    // 100 and 500, time 499 goes to the first part, 500 to the second, and 50, before every start,
    // to the first.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), time);
    const auto position = after == m_starts.begin() ? 0 : int(after - m_starts.begin()) - 1;
    return m_byStart[position];
}

void FitWorkoutMapper::shareOut()
{
    // A message without a time stays with the one before it.
    int previous = m_byStart.front();
    for (const FitMessage &record : m_activity.records) {
        if (const auto time = record.value(FitField::Timestamp))
            previous = partAt(*time);
        m_parts[previous].records.push_back(&record);
    }
    // Laps start again from the earliest part, not from the last record's part.
    previous = m_byStart.front();
    for (const FitMessage &lap : m_activity.laps) {
        if (const auto start = lapStart(lap))
            previous = partAt(*start);
        m_parts[previous].laps.push_back(&lap);
    }
    for (const FitMessage &event : m_activity.events) {
        const auto time = event.value(FitField::Timestamp);
        // Only events with a time that are timer starts or stops are shared out; all others are
        // dropped.
        if (time && timerEventType(event))
            m_parts[partAt(*time)].events.push_back(&event);
    }
}

std::unique_ptr<CSdxWorkout> FitWorkoutMapper::build(const Part &part) const
{
    // The workout starts at its session's start, or earlier when something in it came before.
    double start = part.sessionStart;
    for (const FitMessage *record : part.records)
        start = std::min(start, record->value(FitField::Timestamp).value_or(start));
    for (const FitMessage *lap : part.laps)
        start = std::min(start, lapStart(*lap).value_or(start));
    for (const FitMessage *event : part.events)
        start = std::min(start, *event->value(FitField::Timestamp));

    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(localTime(start));
    // The duration grows by how much earlier the start moved: a session start of 1000, an earliest
    // record at 990 and an elapsed time of 600 give 610.
    workout->setDuration(part.elapsed.value_or(0) + (part.sessionStart - start));
    if (part.session) {
        workout->setDistance(part.session->value(FitField::TotalDistance));
        workout->setSportType(sportName(part.session->value(FitField::Sport),
                                        part.session->value(FitField::SubSport)));
    } else {
        workout->setSportType(sportName(std::nullopt, std::nullopt));
    }

    auto *device = new CSdxDevice;
    // The device comes from the first file_id message of the part's own chained file.
    const auto fileId = std::find_if(m_activity.fileIds.begin(), m_activity.fileIds.end(),
                                     [&](const FitMessage &id) { return id.file() == part.file; });
    if (fileId != m_activity.fileIds.end()) {
        if (const auto serial = fileId->whole(FitField::SerialNumber, 0, 0xFFFFFFFF))
            device->setId(QString::number(*serial));
        if (const auto manufacturer = fileId->whole(FitField::Manufacturer, 0, 0xFFFF))
            device->setMake(manufacturerName(int(*manufacturer)));
        if (const auto product = fileId->whole(FitField::Product, 0, 0xFFFF))
            device->setModel(QString::number(*product));
    }
    workout->setDevice(device);

    workout->SamplesReserve(int(part.records.size()));
    for (const FitMessage *record : inTimeOrder(part.records, start))
        workout->SamplesAppend(sampleOf(*record, start));

    int lapNumber = 0;
    for (const FitMessage *lap : part.laps) {
        // Lap offsets are measured from the workout start; a lap without any time starts at offset
        // 0.
        const double lapBegin = lapStart(*lap).value_or(start);
        workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap %1").arg(++lapNumber),
                                            lapBegin - start,
                                            lap->value(FitField::TotalElapsedTime).value_or(0),
                                            lap->value(FitField::TotalDistance)));
    }
    for (const FitMessage *event : part.events)
        workout->EventsAppend(
            CSdxEvent(*event->value(FitField::Timestamp) - start, *timerEventType(*event)));
    return workout;
}

QString FitWorkoutMapper::sportName(std::optional<double> sport, std::optional<double> subSport)
{
    // A sport that is missing, fractional or outside 0 to 255 becomes -1 and so "Other".
    switch (fitWholeNumber(sport, 0, 0xFF).value_or(-1)) {
    case SportRunning:
        return QStringLiteral("Run");
    case SportCycling:
        // Only a sub-sport of exactly 8 names a mountain bike; a missing one gives "Bike".
        return subSport == std::optional<double>(SubSportMountain) ? QStringLiteral("Mtn Bike")
                                                                   : QStringLiteral("Bike");
    case SportSwimming:
        return QStringLiteral("Swim");
    case SportCrossCountrySkiing:
        return QStringLiteral("XC-Ski");
    case SportRowing:
        return QStringLiteral("Rowing");
    default:
        return QStringLiteral("Other");
    }
}

// Turns a sport name back into sport and sub-sport numbers; "Other" and any unknown name give 0
// and 0.
std::pair<int, int> FitWorkoutMapper::sportNumbers(const QString &name)
{
    for (const SportName &entry : Sports) {
        if (name == QLatin1String(entry.name))
            return {entry.sport, entry.subSport};
    }
    return {0, 0};
}

QString FitWorkoutMapper::manufacturerName(int manufacturer)
{
    for (const ManufacturerName &entry : Manufacturers) {
        if (entry.id == manufacturer)
            return QString::fromLatin1(entry.name);
    }
    // Unknown numbers become "Manufacturer N", a form that manufacturerNumber reads back.
    return QStringLiteral("Manufacturer %1").arg(manufacturer);
}

std::optional<int> FitWorkoutMapper::manufacturerNumber(const QString &name)
{
    for (const ManufacturerName &entry : Manufacturers) {
        if (name == QLatin1String(entry.name))
            return entry.id;
    }
    const QString prefix = QStringLiteral("Manufacturer ");
    bool isNumber = false;
    const int number = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&isNumber) : 0;
    // Only numbers from 0 to 65534 are accepted.
    if (isNumber && number >= 0 && number < 0xFFFF)
        return number;
    return std::nullopt;
}

QDateTime FitWorkoutMapper::localTime(double fitSeconds)
{
    // For example, 0 FIT seconds give 631065600000 ms since the Unix epoch.
    const double msecs = (double(FitProfile::EpochUnixSeconds) + fitSeconds) * 1000.0;
    // Lengths of any base type can move a start out of every calendar; no time is better than
    // an undefined conversion.
    if (!(std::abs(msecs) < 1e18))
        return QDateTime();
    // The milliseconds are rounded and read as UTC, then shown in local time.
    return QDateTime::fromMSecsSinceEpoch(qRound64(msecs), Qt::UTC).toLocalTime();
}
