/*
 * Reads and writes the program's settings, one key per accessor. Each getter opens a fresh
 * QSettings, reads its key and turns an unset or unusable value into that key's default. Each
 * setter goes through store, which writes and syncs. No state is kept between calls.
 */
#include "ProgramSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// These strings are the keys in the stored settings; changing one leaves values already saved
// under it unread.
const QString SaveToKey = QStringLiteral("SaveTo");
const QString ExportFolderKey = QStringLiteral("export/folder");
const QString ExportFormatKey = QStringLiteral("export/format");
const QString DefaultSportKey = QStringLiteral("DefaultSport");
const QString ConfirmFileUploadKey = QStringLiteral("ConfirmFileUpload");
const QString UseSslKey = QStringLiteral("network/usessl");
const QString HostKey = QStringLiteral("network/host");
const QString IgnoredUpdateVersionKey = QStringLiteral("IgnoredUpdateVersion");
const QString WindowGeometryKey = QStringLiteral("window/geometry");
const QString UpdateAddressKey = QStringLiteral("update/url");
const QString MaxImportSamplesKey = QStringLiteral("import/maxSamples");

// Samples an imported file may decode into unless the setting says otherwise: far beyond any
// real device.
constexpr qint64 DefaultMaxImportSamples = 10'000'000;

// The save destination that an unset "SaveTo" stands for: the web service.
constexpr int WebDestination = 1;

// Each write opens its own QSettings and syncs before returning, so the value has been written out
// when the setter returns.
void store(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
}
} // namespace

int ProgramSettings::saveTo()
{
    bool isNumber = false;
    // An unset key or text such as "abc" leaves isNumber false and gives WebDestination; a stored
    // "2" gives 2.
    const int stored = QSettings().value(SaveToKey).toInt(&isNumber);
    return isNumber ? stored : WebDestination;
}

void ProgramSettings::setSaveTo(int destination)
{
    store(SaveToKey, destination);
}

QString ProgramSettings::exportFolder()
{
    const QString stored = QSettings().value(ExportFolderKey).toString();
    // An empty stored folder counts as unset.
    return stored.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : stored;
}

void ProgramSettings::setExportFolder(const QString &folder)
{
    store(ExportFolderKey, folder);
}

QString ProgramSettings::exportFormat()
{
    // The "fit" default applies only when the key is absent; a stored empty string comes back
    // empty.
    return QSettings().value(ExportFormatKey, QStringLiteral("fit")).toString();
}

void ProgramSettings::setExportFormat(const QString &format)
{
    store(ExportFormatKey, format);
}

QString ProgramSettings::defaultSport()
{
    return QSettings().value(DefaultSportKey).toString();
}

void ProgramSettings::setDefaultSport(const QString &sport)
{
    store(DefaultSportKey, sport);
}

bool ProgramSettings::confirmFileUpload()
{
    return QSettings().value(ConfirmFileUploadKey, false).toBool();
}

bool ProgramSettings::isConfirmFileUploadSet()
{
    // Tells an unset key from a stored false, which confirmFileUpload cannot.
    return QSettings().contains(ConfirmFileUploadKey);
}

void ProgramSettings::setConfirmFileUpload(bool confirm)
{
    store(ConfirmFileUploadKey, confirm);
}

bool ProgramSettings::useSsl()
{
    return QSettings().value(UseSslKey, true).toBool();
}

void ProgramSettings::setUseSsl(bool useSsl)
{
    store(UseSslKey, useSsl);
}

QString ProgramSettings::serviceHost()
{
    // Surrounding blanks are dropped, so " host:8080 " reads as "host:8080" and a value of only
    // blanks reads as empty.
    return QSettings().value(HostKey).toString().trimmed();
}

QString ProgramSettings::ignoredUpdateVersion()
{
    return QSettings().value(IgnoredUpdateVersionKey).toString();
}

void ProgramSettings::setIgnoredUpdateVersion(const QString &version)
{
    store(IgnoredUpdateVersionKey, version);
}

QByteArray ProgramSettings::windowGeometry()
{
    return QSettings().value(WindowGeometryKey).toByteArray();
}

void ProgramSettings::setWindowGeometry(const QByteArray &geometry)
{
    store(WindowGeometryKey, geometry);
}

void ProgramSettings::removeIgnoredUpdateVersion()
{
    QSettings settings;
    // Removing the key, rather than storing an empty string, leaves it unset.
    settings.remove(IgnoredUpdateVersionKey);
    settings.sync();
}

QString ProgramSettings::updateAddress()
{
    return QSettings().value(UpdateAddressKey).toString().trimmed();
}

qint64 ProgramSettings::maxImportSamples()
{
    bool isNumber = false;
    const qint64 stored = QSettings().value(MaxImportSamplesKey).toLongLong(&isNumber);
    // Zero, negative and non-numeric values fall back, so "0" and "-5" give 10,000,000 while "500"
    // gives 500.
    return isNumber && stored > 0 ? stored : DefaultMaxImportSamples;
}
