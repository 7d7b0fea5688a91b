/*
 * Builds one workout at a time for a decoder. start makes a fresh workout and zeroes the counter,
 * lap start and skipped time. advance, resume and closeLap then record events and lap segments
 * measured in sample seconds. finish adds the last stop and lap, hands the workout over and leaves
 * the assembler inactive. resume, closeLap and finish dereference the workout, so start must come
 * first, as expectRide checks for decoders.
 */
#include "RideAssembler.h"

#include "JouleLog.h"

#include "ioutil.h"

namespace Joule {

namespace {
const char Source[] = "joule\\RideAssembler";
} // namespace

bool RideAssembler::expectRide() const
{
    if (!m_workout) {
        qCDebug(lcJoule).noquote() << deviceLogLine(
            Source, __LINE__,
            QStringLiteral(
                "Invalid parse state. Current workout should never be NULL at this point."));
    }
    return bool(m_workout);
}

CSdxWorkout &RideAssembler::start()
{
    m_workout = std::make_unique<CSdxWorkout>();
    m_workout->setSportType(QStringLiteral("Bike"));
    m_counter = 0;
    m_lapStart = 0;
    m_skipped = 0;
    return *m_workout;
}

// For example, with 100 samples counted, resuming at 150 adds a stop at 99, adds 51 to the skipped
// time, moves the counter to 150 and adds a start at 150. Resuming at 80 instead adds the start at
// 100.
void RideAssembler::resume(std::optional<qint64> resumedAt)
{
    if (m_counter > 0) {
        m_workout->EventsAppend(CSdxEvent(double(m_counter - 1), CSdxEvent::Stop));
        if (resumedAt && *resumedAt >= m_counter) {
            m_skipped += *resumedAt - m_counter + 1;
            m_counter = *resumedAt;
        }
    }
    m_workout->EventsAppend(CSdxEvent(double(m_counter), CSdxEvent::Start));
}

void RideAssembler::closeLap()
{
    if (m_counter == 0)
        return;
    // For example, a lap from 0 closed with the counter at 61 lasts 60 seconds, and the next lap
    // starts at 60, so neighbouring laps share their boundary sample.
    const int number = m_workout->Segments().size() + 1;
    m_workout->SegmentsAppend(CSdxSegment(tr("Lap %1").arg(number), double(m_lapStart),
                                          double(m_counter - m_lapStart - 1), double(m_skipped)));
    m_lapStart = m_counter - 1;
    m_skipped = 0;
}

std::unique_ptr<CSdxWorkout> RideAssembler::finish(const QString &model)
{
    if (m_counter > 0)
        m_workout->EventsAppend(CSdxEvent(double(m_counter - 1), CSdxEvent::Stop));
    // A ride without laps gets no segment at all.
    if (!m_workout->Segments().isEmpty())
        closeLap();
    m_workout->setDevice(new CSdxDevice(QString(), QStringLiteral("CycleOps"), model));
    // The move leaves m_workout null, so isActive becomes false until the next start.
    return std::move(m_workout);
}

} // namespace Joule
