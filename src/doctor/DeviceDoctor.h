// The device check: what the program sees of the supported units on this machine and what stands
// in the way of each, one finding a line with its remedy. It reads /sys, /dev, /proc, /run and
// the udev rule folders below a root that tests point at a fake tree, and changes nothing.
#pragma once

#include "DeviceAccess.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

struct DoctorFinding
{
    enum class Status {
        Ok,      // works, or will
        Problem, // stands in the way; the remedy says what to do
        Note,    // worth knowing, nothing to do
    };

    Status status = Status::Note;
    QString subject;
    QString text;
    QString remedy;

    // "OK   subject: text", "FIX  subject: text Remedy: remedy" or "NOTE subject: text".
    QString line() const;
};

// What the check looks at.
struct DoctorInputs
{
    QString root = QStringLiteral("/");
    DeviceUser user;
    // Whether the D2XX library loads, and the settings "ftdi/backend" and "ftdi/port".
    bool d2xxLoadable = false;
    QString backendSetting;
    QString portSetting;
    // The settings file the remedies tell the user to edit.
    QString settingsFile;

    // This machine, this user and the program's settings.
    static DoctorInputs current();
};

class DeviceDoctor
{
    Q_DECLARE_TR_FUNCTIONS(DeviceDoctor)

public:
    explicit DeviceDoctor(const DoctorInputs &inputs);

    QList<DoctorFinding> examine() const;
    // The findings as lines.
    QStringList report() const;

private:
    struct UsbAdapter;

    QString path(const QString &relative) const;
    QList<UsbAdapter> ftdiAdapters() const;
    QString installedRule() const;
    void checkFtdiAdapters(QList<DoctorFinding> &findings) const;
    void checkSerialPorts(QList<DoctorFinding> &findings) const;
    void checkUdevRule(QList<DoctorFinding> &findings) const;
    void checkWatchHid(QList<DoctorFinding> &findings) const;
    void checkWatchDrive(QList<DoctorFinding> &findings) const;
    void checkModemManager(QList<DoctorFinding> &findings) const;
    QString ruleRemedy() const;

    DoctorInputs m_inputs;
};
