// The simulated Run Trainer watch: HID command answers and a drive that comes and goes.
#include "SimulatedWatch.h"

#include "SimFitWriter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace Sim {

namespace {
constexpr int CommandOffset = 6;
constexpr int LengthOffset = 3;
constexpr int PayloadOffset = 9;
constexpr int VersionOffset = 25;
constexpr int SettingsSize = 1502;

// Adds each comma-separated hex number to commands. Empty parts are skipped, so an empty value
// adds nothing and passes. Any part that is not hex, or lies outside 0 to 0xFF, fails, and the
// parts before it stay added.
bool parseCommands(const QString &text, QSet<int> *commands)
{
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int command = part.trimmed().toInt(&ok, 16);
        if (!ok || command < 0 || command > 0xFF)
            return false;
        commands->insert(command);
    }
    return true;
}

void put16(QByteArray &record, int offset, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    record.replace(offset, 2, bytes, 2);
}

void put32(QByteArray &record, int offset, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    record.replace(offset, 4, bytes, 4);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

bool WatchOptions::parse(const QString &text, WatchOptions *options, QString *error)
{
    // Pairs split at ';', with the key before the first '=' and the value after it. When a later
    // pair fails, options keep whatever earlier pairs set. Repeated command keys add to the same
    // set, and a vanish value other than "1" turns vanishing off instead of failing.
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = pair.section(QLatin1Char('='), 1).trimmed();
        bool ok = true;
        if (key == QLatin1String("watches"))
            options->watches = value.toInt(&ok);
        else if (key == QLatin1String("firmware"))
            options->firmware = value.toInt(&ok);
        else if (key == QLatin1String("refuse"))
            ok = parseCommands(value, &options->refused);
        else if (key == QLatin1String("silent"))
            ok = parseCommands(value, &options->silent);
        else if (key == QLatin1String("short"))
            ok = parseCommands(value, &options->shortAnswer);
        else if (key == QLatin1String("vanish"))
            options->vanishes = value == QLatin1String("1");
        else
            ok = false;
        if (!ok) {
            *error = QStringLiteral("bad watch option \"%1\"").arg(pair);
            return false;
        }
    }
    return true;
}

SimulatedWatch::SimulatedWatch(const QString &drive, const WatchOptions &options)
    : m_drive(drive)
    , m_options(options)
{
}

QString SimulatedWatch::storePath(const QString &drive)
{
    // cleanPath drops a trailing slash first, so "/tmp/drive/" and "/tmp/drive" both store in
    // "/tmp/drive.unmounted", beside the drive rather than inside it.
    return QDir::cleanPath(drive) + QStringLiteral(".unmounted");
}

QByteArray SimulatedWatch::defaultSettings()
{
    // Builds a zero-filled 1502-byte record that starts with "CC" and has little-endian fields at
    // fixed offsets. Any byte not set here stays 0.
    QByteArray record(SettingsSize, '\0');
    record[0] = 'C';
    record[1] = 'C';
    put16(record, 2, 0x0003); // GPS and heart rate on
    put16(record, 4, 1000);   // foot pod at 100 %
    // Six screens, each with one byte in six consecutive 6-byte tables running from offset 6 to
    // 41.
    for (int screen = 0; screen < 6; ++screen) {
        record[6 + screen] = char(3);
        record[12 + screen] = char(21);
        record[18 + screen] = char(5);
        record[24 + screen] = char(3);
        record[30 + screen] = char(13);
        record[36 + screen] = char(1);
    }
    record[42] = char(120);
    record[43] = char(150);
    put32(record, 50, 335545);
    put32(record, 54, 260979);
    put32(record, 256, 160934);
    put32(record, 260, 300000);
    // Eight timers, each with a 4-byte value in the tables at 514 and 546 and one byte in the
    // table from 726.
    for (int timer = 0; timer < 8; ++timer) {
        put32(record, 514 + 4 * timer, 300000);
        put32(record, 546 + 4 * timer, 160934);
        record[726 + timer] = char(0x40);
    }
    put16(record, 1002, 0x0001); // 24-hour clock
    record[1004] = char(6);
    record[1005] = char(30);
    record[1006] = char(7);
    put16(record, 1252, 0x00C7); // metric units
    put16(record, 1254, 1980);
    record[1256] = char(6);
    record[1257] = char(15);
    put16(record, 1258, 700);
    put32(record, 1260, 178);
    record[1264] = char(185);
    return record;
}

bool SimulatedWatch::writeDefaultFiles(const QString &root)
{
    // Stops at the first failure and leaves whatever was already written.
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("SETTINGS")) || !dir.mkpath(QStringLiteral("FIRMWARE")))
        return false;
    if (!writeFile(dir.filePath(QStringLiteral("SETTINGS/M255-1.SET")), defaultSettings()))
        return false;
    // Two days times two start times give four 60-second runs. Each sits in ACTIVITY/<yyyyMMdd>/
    // and is named by its start time plus "00.fit", such as 06301500.fit.
    const QDate days[] = {QDate(2012, 3, 4), QDate(2012, 3, 6)};
    const QTime times[] = {QTime(6, 30, 15), QTime(18, 5, 0)};
    for (const QDate &day : days) {
        const QString folder =
            QStringLiteral("ACTIVITY/") + day.toString(QStringLiteral("yyyyMMdd"));
        if (!dir.mkpath(folder))
            return false;
        for (const QTime &time : times) {
            const QString name = time.toString(QStringLiteral("hhmmss")) + QStringLiteral("00.fit");
            const QByteArray run = SimFitWriter::run(QDateTime(day, time, Qt::UTC), 60);
            if (!writeFile(dir.filePath(folder + QLatin1Char('/') + name), run))
                return false;
        }
    }
    return true;
}

bool SimulatedWatch::plugIn(const QString &drive)
{
    // An existing drive is left untouched. Otherwise a stored drive is moved back, and fresh files
    // are written only when neither exists, so earlier changes survive a new plug-in.
    if (QFileInfo::exists(drive))
        return true;
    const QString store = storePath(drive);
    if (QFileInfo::exists(store))
        return QDir().rename(store, drive);
    return writeDefaultFiles(drive);
}

bool SimulatedWatch::mounted() const
{
    // The drive counts as mounted exactly when its folder exists. mount and unmount move it to and
    // from storePath, and each returns true at once if it is already in the wanted state.
    return QFileInfo(m_drive).isDir();
}

bool SimulatedWatch::mount()
{
    return mounted() || QDir().rename(storePath(m_drive), m_drive);
}

bool SimulatedWatch::unmount()
{
    return !mounted() || QDir().rename(m_drive, storePath(m_drive));
}

QString SimulatedWatch::versionText() const
{
    // Uses the firmware number modulo 100 as two zero-padded digits: 5 gives "M255V05" and 125
    // gives "M255V25", seven characters to match the seven bytes replaced in the answer.
    return QStringLiteral("M255V%1").arg(m_options.firmware % 100, 2, 10, QLatin1Char('0'));
}

QByteArray SimulatedWatch::answer(const QByteArray &report)
{
    // A report of any other size is dropped, with no log line and no answer.
    if (report.size() != ReportSize)
        return QByteArray();
    const int command = quint8(report.at(CommandOffset));
    // The length byte is clamped to the 55 bytes that follow the payload offset.
    const int length = qMin(int(quint8(report.at(LengthOffset))), ReportSize - PayloadOffset);
    const QByteArray payload = report.mid(PayloadOffset, length);
    // The log line is written before the silent and refused checks, so every correctly sized
    // command appears. An empty payload leaves just the two-digit command, such as "fe".
    m_log.append((QString::number(command, 16).rightJustified(2, QLatin1Char('0')) +
                  QLatin1Char(' ') + QString::fromLatin1(payload.toHex(' ')))
                     .trimmed());
    if (m_options.silent.contains(command))
        return QByteArray();

    // The answer echoes only the report's first byte. Everything else starts at zero, and the
    // command byte is not copied back.
    QByteArray answer(ReportSize, '\0');
    answer[0] = report.at(0);
    const bool refused = m_options.refused.contains(command);
    // A refusal sets just the bit and skips the command's effect, but a short-answer setting still
    // cuts the refusal to half a report.
    if (refused) {
        answer[CommandOffset] = char(RefusedBit);
    } else if (command == 0xFE) {
        answer.replace(VersionOffset, 7, versionText().toLatin1());
    } else if (command == 0x20 && payload.size() == 8) {
        // Payload bytes 0 to 2 give hour, minute and second, and bytes 4 to 6 give the year after
        // 2000, the month and the day. Bytes 3 and 7 are ignored, and out-of-range values leave an
        // invalid clock.
        m_clock =
            QDateTime(QDate(2000 + quint8(payload[4]), quint8(payload[5]), quint8(payload[6])),
                      QTime(quint8(payload[0]), quint8(payload[1]), quint8(payload[2])));
    } else if (command == 0x30 && payload.size() == 1 && quint8(payload[0]) == 0xAA) {
        // The answer is the same whether or not the rename succeeds. The watch leaves the bus here
        // only when vanishing is set, and nothing brings it back.
        mount();
        m_vanished = m_options.vanishes;
    } else if (command == 0x30 && payload.size() == 1 && quint8(payload[0]) == 0x55) {
        unmount();
    } else if (command == 0x80) {
        // The watch installs from its drive and restarts without lending it (the images stay, so
        // that what was copied can be looked at).
        unmount();
    }
    // Truncating to 32 bytes happens after the content is written, so the version text in bytes 25
    // to 31 survives the cut.
    if (m_options.shortAnswer.contains(command))
        answer.truncate(ReportSize / 2);
    return answer;
}

} // namespace Sim
