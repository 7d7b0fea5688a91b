// Reads FIT activity files (one or more chained FIT files) into workouts.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CLogbridgeWorkout;
class CSdxWorkout;
struct FitActivity;

class CFitParser
{
    Q_DECLARE_TR_FUNCTIONS(CFitParser)

public:
    // Larger files are refused: no activity comes near this, and decoding keeps a few hundred
    // bytes for each message of the input.
    static constexpr qint64 MaximumFileSize = qint64(64) << 20;

    // Reads the file and appends one workout per session (read-only: false); false, with the
    // reason in the log, when the file cannot be read or is no FIT file.
    static bool ParseFitActivityFile(const QString &path, QList<CLogbridgeWorkout *> &workouts);

    // Decodes a FIT activity held in memory into workouts. False, with the reason in error, when
    // the bytes do not start with a FIT file header. Damage after that is logged as warnings and
    // what decoded before it is kept; warnings, when given, receives them.
    static bool ParseFitActivity(const QByteArray &bytes,
                                 std::vector<std::unique_ptr<CSdxWorkout>> &workouts,
                                 QString *error = nullptr, QStringList *warnings = nullptr);

    // The first step alone: the decoded messages, without the workouts.
    static bool DecodeFitMessages(const QByteArray &bytes, FitActivity &activity,
                                  QString *error = nullptr);
};
