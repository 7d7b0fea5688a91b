// The queue's record for a workout document: forwards to the document and files it as SDX.
#include "CLogbridgeWorkout.h"

#include "CSdxWorkout.h"
#include "NewWorkoutFile.h"
#include "SdxWriter.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSdxWorkout, "logbridge.framework.sdxworkout", QtInfoMsg)

// A header-only document made of the base fields, for a record without a document.
std::unique_ptr<CSdxWorkout> workoutFromFields(const CLogbridgeWorkout &record)
{
    // Only these five fields are copied into a fresh document.
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(record.time());
    workout->setSportType(record.sportType());
    workout->setComment(record.comment());
    workout->setDuration(record.duration());
    workout->setAthleteName(record.getAthleteName());
    return workout;
}

} // namespace

CLogbridgeSdxWorkout::CLogbridgeSdxWorkout(bool readOnly)
    : CLogbridgeWorkout(readOnly)
{
}

// Takes ownership of workout. It may be null, in which case the base record's fields are used.
CLogbridgeSdxWorkout::CLogbridgeSdxWorkout(bool readOnly, CSdxWorkout *workout)
    : CLogbridgeWorkout(readOnly)
    , m_workout(workout)
{
}

CLogbridgeSdxWorkout::~CLogbridgeSdxWorkout() = default;

void CLogbridgeSdxWorkout::setWorkout(CSdxWorkout *workout)
{
    // Deletes the previous document, if any, and takes over the new one.
    m_workout.reset(workout);
}

void CLogbridgeSdxWorkout::setSportType(QString sport)
{
    // Each accessor below uses the document when there is one and falls back to the base record
    // otherwise. Values set on the base record before a document is attached are not seen once it
    // is.
    if (m_workout)
        m_workout->setSportType(sport);
    else
        CLogbridgeWorkout::setSportType(sport);
}

QString CLogbridgeSdxWorkout::sportType() const
{
    return m_workout ? m_workout->sportType() : CLogbridgeWorkout::sportType();
}

void CLogbridgeSdxWorkout::setTime(QDateTime time)
{
    if (m_workout)
        m_workout->setTime(time);
    else
        CLogbridgeWorkout::setTime(time);
}

QDateTime CLogbridgeSdxWorkout::time() const
{
    return m_workout ? m_workout->time() : CLogbridgeWorkout::time();
}

void CLogbridgeSdxWorkout::setComment(QString comment)
{
    if (m_workout)
        m_workout->setComment(comment);
    else
        CLogbridgeWorkout::setComment(comment);
}

QString CLogbridgeSdxWorkout::comment() const
{
    return m_workout ? m_workout->comment() : CLogbridgeWorkout::comment();
}

double CLogbridgeSdxWorkout::duration() const
{
    return m_workout ? m_workout->duration() : CLogbridgeWorkout::duration();
}

QString CLogbridgeSdxWorkout::device() const
{
    return m_workout ? m_workout->device() : CLogbridgeWorkout::device();
}

void CLogbridgeSdxWorkout::setAthleteName(QString name)
{
    if (m_workout)
        m_workout->setAthleteName(name);
    else
        CLogbridgeWorkout::setAthleteName(name);
}

QString CLogbridgeSdxWorkout::getAthleteName() const
{
    return m_workout ? m_workout->getAthleteName() : CLogbridgeWorkout::getAthleteName();
}

QString CLogbridgeSdxWorkout::channelMask() const
{
    // Without a document there are no channels, so the mask is empty.
    return m_workout ? m_workout->GetChannelMaskString() : QStringLiteral("");
}

void CLogbridgeSdxWorkout::setExtraText(QString text)
{
    // Without a document the text is dropped.
    if (m_workout)
        m_workout->setNotes(text);
}

bool CLogbridgeSdxWorkout::queueWorkout(QDir folder, QString &path, QString version)
{
    // fromFields owns the document built from the base fields and keeps it alive until return,
    // since workout may point into it.
    std::unique_ptr<CSdxWorkout> fromFields;
    const CSdxWorkout *workout = m_workout.get();
    if (!workout) {
        fromFields = workoutFromFields(*this);
        workout = fromFields.get();
    }

    QFile file;
    // When the file cannot be created, nothing has been written, so there is nothing to remove.
    if (!NewWorkoutFile::create(file, folder, *workout, QStringLiteral("sdx")))
        return false;

    SdxWriter writer;
    const bool written =
        writer.write(&file, {workout}, QStringLiteral("Logbridge %1").arg(version)) && file.flush();
    file.close();
    // Errors raised at close are checked too. On any failure the partial file is removed and path
    // is left unchanged.
    if (!written || file.error() != QFileDevice::NoError) {
        qCDebug(lcSdxWorkout) << "Writing" << file.fileName() << "failed:"
                              << (writer.errorString().isEmpty() ? file.errorString()
                                                                 : writer.errorString());
        file.remove();
        return false;
    }
    path = file.fileName();
    return true;
}
