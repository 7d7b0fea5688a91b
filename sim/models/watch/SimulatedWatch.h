// The simulated Run Trainer watch: answers the 64-byte HID command reports and keeps its drive as
// a folder that exists only while the watch lends its storage to the computer.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace Sim {

struct WatchOptions
{
    // How many watches are plugged in (each answers the same way).
    int watches = 1;
    // The number at the end of the version text, e.g. 30 for "M255V30".
    int firmware = 30;
    // Commands answered with the refusal bit.
    QSet<int> refused;
    // Commands that get no answer at all, and commands answered with half a report.
    QSet<int> silent;
    QSet<int> shortAnswer;
    // The watch leaves the HID bus after its first switch to the drive and does not come back.
    bool vanishes = false;

    // Reads "watches=2;firmware=25;refuse=80,30;silent=fe;short=fe;vanish=1" (command numbers in
    // hex); false with the reason for a malformed text.
    static bool parse(const QString &text, WatchOptions *options, QString *error);
};

class SimulatedWatch
{
public:
    static constexpr int ReportSize = 64;
    static constexpr int RefusedBit = 0x08;

    // drive: the folder that appears as the watch's drive; its contents wait in a folder beside
    // it (storePath) while the watch keeps its storage to itself.
    SimulatedWatch(const QString &drive, const WatchOptions &options);

    // The folder where the drive's files wait while the drive is not mounted.
    static QString storePath(const QString &drive);
    // Creates the watch's files (two days of runs, settings, an empty FIRMWARE folder) unless the
    // drive or its store exists already, and leaves the drive mounted, as after plugging in.
    static bool plugIn(const QString &drive);
    // The drive's default files in the given folder.
    static bool writeDefaultFiles(const QString &root);
    // The settings record the simulated watch starts with.
    static QByteArray defaultSettings();

    bool mounted() const;
    bool mount();
    bool unmount();

    // Takes a 64-byte command report; returns the answer report (empty: no answer).
    QByteArray answer(const QByteArray &report);

    bool present() const { return !m_vanished; }
    QString versionText() const;
    const QDateTime &clock() const { return m_clock; }
    // Each command received as "cc pp pp ..." (hex, payload as its length says).
    const QStringList &log() const { return m_log; }

private:
    QString m_drive;
    WatchOptions m_options;
    QDateTime m_clock;
    QStringList m_log;
    bool m_vanished = false;
};

} // namespace Sim
