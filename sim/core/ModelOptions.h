// A model's options from the simulator configuration, read with checks. Every error begins
// with the model's name, so that a mistyped option says which model refused it.
#pragma once

#include "FaultPlan.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace Sim {

class ModelOptions
{
public:
    ModelOptions(const QString &model, const QMap<QString, QString> &options);

    bool contains(const QString &key) const { return m_options.contains(key); }
    QString value(const QString &key) const { return m_options.value(key); }

    // False, with the error set, when an option is none of `known`.
    bool onlyKnown(const QStringList &known, QString *error) const;

    // Each leaves the value as it is when its option is absent, and gives false with the error
    // set when the option is malformed.
    bool readInt(const QString &key, int minimum, int *value, QString *error) const;
    bool readFlag(const QString &key, bool *value, QString *error) const;
    bool readSet(const QString &key, IndexSet *set, QString *error) const;

    // Hands the bytes of the scenario file at `path` to `parse`; false, with an error that
    // names the file, when it cannot be read or `parse` refuses it.
    bool readScenario(const QString &path,
                      const std::function<bool(const QByteArray &, QString *)> &parse,
                      QString *error) const;

    // `text` as an error of this model.
    QString failure(const QString &text) const;

private:
    QString m_model;
    QMap<QString, QString> m_options;
};

} // namespace Sim
