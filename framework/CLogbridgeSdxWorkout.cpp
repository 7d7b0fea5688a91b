// The queue's record for a workout document: forwards to the document and files it as SDX.
#include "CLogbridgeWorkout.h"

#include "CSdxWorkout.h"
#include "SdxWriter.h"

#include <QFile>
#include <QLocale>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSdxWorkout, "logbridge.framework.sdxworkout", QtInfoMsg)

// Prefix and suffix are cut to this many characters, so a file name stays within the usual
// 255-byte limit even when every character takes three bytes.
constexpr int MaxAffixLength = 40;
// Numbered names tried before giving up on a folder.
constexpr int MaxCollisions = 10000;

// Keeps a prefix or suffix inside the folder: no path separators, no NUL, no leading dots.
QString safeAffix(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QChar(0))
            result.append(c);
    }
    int dots = 0;
    while (dots < result.size() && result.at(dots) == QLatin1Char('.'))
        ++dots;
    result.remove(0, dots);
    result.truncate(MaxAffixLength);
    if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
        result.chop(1);
    return result;
}

// A header-only document made of the base fields, for a record without a document.
std::unique_ptr<CSdxWorkout> workoutFromFields(const CLogbridgeWorkout &record)
{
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

CLogbridgeSdxWorkout::CLogbridgeSdxWorkout(bool readOnly, CSdxWorkout *workout)
    : CLogbridgeWorkout(readOnly)
    , m_workout(workout)
{
}

CLogbridgeSdxWorkout::~CLogbridgeSdxWorkout() = default;

void CLogbridgeSdxWorkout::setWorkout(CSdxWorkout *workout)
{
    m_workout.reset(workout);
}

void CLogbridgeSdxWorkout::setSportType(QString sport)
{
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
    return m_workout ? m_workout->GetChannelMaskString() : QStringLiteral("");
}

void CLogbridgeSdxWorkout::setExtraText(QString text)
{
    if (m_workout)
        m_workout->setNotes(text);
}

bool CLogbridgeSdxWorkout::queueWorkout(QDir folder, QString &path, QString version)
{
    std::unique_ptr<CSdxWorkout> fromFields;
    const CSdxWorkout *workout = m_workout.get();
    if (!workout) {
        fromFields = workoutFromFields(*this);
        workout = fromFields.get();
    }

    const QDateTime start = workout->time();
    const QString stamp =
        start.isValid()
            ? QLocale::c().toString(start.toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
            : QStringLiteral("workout");
    const QString base =
        safeAffix(workout->workoutPrefix()) + stamp + safeAffix(workout->workoutSuffix());

    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        qCDebug(lcSdxWorkout) << "Cannot create the folder" << folder.absolutePath();
        return false;
    }

    // NewOnly makes the creation itself the existence check, so a file that appears between
    // two attempts is never overwritten.
    QFile file;
    bool created = false;
    for (int attempt = 1; attempt <= MaxCollisions && !created; ++attempt) {
        const QString name = attempt == 1 ? base + QStringLiteral(".sdx")
                                          : QStringLiteral("%1_%2.sdx").arg(base).arg(attempt);
        file.setFileName(folder.absoluteFilePath(name));
        created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!created && !file.exists()) {
            qCDebug(lcSdxWorkout) << "Cannot create" << file.fileName() << file.errorString();
            return false;
        }
    }
    if (!created)
        return false;

    SdxWriter writer;
    const bool written =
        writer.write(&file, {workout}, QStringLiteral("Logbridge %1").arg(version)) && file.flush();
    file.close();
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
