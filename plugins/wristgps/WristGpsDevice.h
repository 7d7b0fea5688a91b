// Everything that touches the watch: HID commands, switching the watch to its drive and back,
// erasing its activities, reading and writing its settings file and copying firmware.
#pragma once

#include "SettingsRecord.h"

#include <QDateTime>
#include <QDir>
#include <QObject>

#include <memory>

class DeviceCallbackAdapter;
class FirmwarePackage;
class QextHidDevice;

class WristGpsDevice : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReportSize = 64;
    static constexpr int MaximumPayload = 55;
    static constexpr quint8 ToDrive = 0xAA;
    static constexpr quint8 DriveDone = 0x55;
    static constexpr int SettingsPiece = 256;
    static constexpr int FirmwarePiece = 1024;
    static constexpr int CurrentSettingsFirmware = 26;

    // hid: the watch's HID device (may be null); drive: the watch drive the user chose (may be
    // empty); adapter: asked whether the user cancelled, may be null.
    WristGpsDevice(std::unique_ptr<QextHidDevice> hid, const QDir &drive,
                   const DeviceCallbackAdapter *adapter = nullptr);
    ~WristGpsDevice() override;

    bool command(quint8 code, const QByteArray &payload = QByteArray());
    bool setClock(const QDateTime &time);
    bool setMode(quint8 mode);
    // Asks the version text; true when a whole, accepted answer brought it.
    bool readVersion();
    // The version text, asked first when not known yet; empty when the watch did not tell it.
    QString versionText();
    // The number at the end of the version text, 0 when unknown.
    quint8 firmwareVersion();
    const QByteArray &commandReport() const { return m_command; }

    bool eraseWorkouts();
    bool readSettingsFile(const QString &name);
    bool readSettings();
    bool writeSettings(bool finish);
    bool writeSettingsFile(const QString &path);
    void removeSettingsFile(bool old);
    void contactingWatch();
    bool updateFirmware(const FirmwarePackage &package);

    // The settings holder.
    SettingsRecord &settings() { return m_settings; }
    bool settingsLoaded() const { return m_settingsLoaded; }
    // The last loaded current-layout file was shorter than a whole record.
    bool settingsIncomplete() const { return m_settingsIncomplete; }
    // Loads a settings file's bytes into the holder; false (holder unchanged) when refused.
    bool loadSettings(const QByteArray &file);

    // Why the last operation failed, as an "Error:" text; empty when it did not say.
    const QString &errorText() const { return m_error; }

    // How many activity files the drive at root holds.
    static int activityFileCount(const QString &root);

signals:
    void progressUpdated(const QString &msg, double d);

private:
    bool fail(const QString &error);
    // Closes and drops the HID device, as before the watch is used as a drive.
    void dropHid();
    // The watch drive after a mode switch: the one the operation started with.
    bool waitForDrive(QDir *drive);
    // Flushes what changed in folder and the drive's file system, before the watch takes over.
    bool syncDrive(const QDir &drive, const QString &folder);
    bool copyImages(const FirmwarePackage &package, QDir firmware);

    std::unique_ptr<QextHidDevice> m_hid;
    QDir m_drive;
    QString m_driveRoot;
    const DeviceCallbackAdapter *m_adapter;
    QByteArray m_command;
    QByteArray m_answer;
    QString m_version;
    bool m_versionAsked = false;
    QString m_settingsPath;
    bool m_settingsLoaded = false;
    bool m_settingsIncomplete = false;
    SettingsRecord m_settings;
    QString m_error;
};
