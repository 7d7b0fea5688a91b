// The device that recorded a workout, with its own named settings.
#pragma once

#include "CSdxExtension.h"

#include <QList>

#include <optional>

// Plain value holder. Equality compares id, make, model, interval and the extension list in order,
// so two devices with the same id but different settings are unequal.
class CSdxDevice
{
public:
    CSdxDevice() = default;
    CSdxDevice(QString id, QString make, QString model)
        : m_id(std::move(id))
        , m_make(std::move(make))
        , m_model(std::move(model))
    {
    }

    const QString &id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    const QString &make() const { return m_make; }
    void setMake(const QString &make) { m_make = make; }
    const QString &model() const { return m_model; }
    void setModel(const QString &model) { m_model = model; }
    // Seconds between samples, when the device records at a fixed rate.
    std::optional<double> interval() const { return m_interval; }
    // Passing nullopt clears the rate. Two unset intervals compare equal, and an unset interval
    // never equals a set one.
    void setInterval(std::optional<double> seconds) { m_interval = seconds; }

    // Names are not checked, so a name may appear more than once. Append order matters for
    // operator==.
    void ExtensionsAppend(const CSdxExtension &extension) { m_extensions.append(extension); }
    const QList<CSdxExtension> &extensions() const { return m_extensions; }

    bool operator==(const CSdxDevice &other) const
    {
        return m_id == other.m_id && m_make == other.m_make && m_model == other.m_model &&
               m_interval == other.m_interval && m_extensions == other.m_extensions;
    }

private:
    QString m_id;
    QString m_make;
    QString m_model;
    std::optional<double> m_interval;
    QList<CSdxExtension> m_extensions;
};
