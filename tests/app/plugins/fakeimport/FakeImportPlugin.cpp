// A device plug-in for the import tests: two device kinds claim ".fake" files, and what each
// does with a file is written in the file itself.
#include "FakeImportPlugin.h"

#include <QFile>
#include <QRegularExpression>

namespace {
int g_liveWorkouts = 0;

// A workout without a document: no start time, no device, no samples.
class FakeWorkout : public CLogbridgeWorkout
{
public:
    explicit FakeWorkout(const QString &comment)
        : CLogbridgeWorkout(true)
    {
        m_comment = comment;
        ++g_liveWorkouts;
    }
    ~FakeWorkout() override { --g_liveWorkouts; }
    bool queueWorkout(QDir, QString &, QString) override { return false; }
};
} // namespace

int FakeImportPlugin::liveWorkouts() const
{
    return g_liveWorkouts;
}

bool FakeImportPlugin::importFile(int id, QString path, QObject *,
                                  QList<CLogbridgeWorkout *> &workouts)
{
    m_calls.append(QString::number(id));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("accept=([0-9,]*) workouts=([0-9]+)")).match(text);
    const bool accepts =
        match.hasMatch() && match.captured(1).split(QLatin1Char(',')).contains(QString::number(id));
    if (!accepts) {
        workouts.append(new FakeWorkout(QStringLiteral("refused by %1").arg(id)));
        return false;
    }
    const int count = match.captured(2).toInt();
    for (int i = 0; i < count; ++i)
        workouts.append(new FakeWorkout(QStringLiteral("from %1 #%2").arg(id).arg(i)));
    return true;
}
