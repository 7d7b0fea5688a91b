/*
 * Wraps one model's key/value options so that every model checks them the same way. onlyKnown
 * rejects stray keys. The read functions convert values with range checks and leave the target
 * untouched when the key is absent. readFlag builds on readInt, and readScenario hands a file's
 * bytes to the model's own parser and wraps whatever reason that parser gives. Every message
 * passes through failure, so it starts with the model's name.
 */
#include "ModelOptions.h"

#include <QFile>

namespace Sim {

ModelOptions::ModelOptions(const QString &model, const QMap<QString, QString> &options)
    : m_model(model)
    , m_options(options)
{
}

bool ModelOptions::onlyKnown(const QStringList &known, QString *error) const
{
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it) {
        if (!known.contains(it.key())) {
            *error = failure(QStringLiteral("unknown option %1 (known: %2)")
                                 .arg(it.key(), known.join(QStringLiteral(", "))));
            return false;
        }
    }
    return true;
}

// toInt refuses text that is not a number and values outside int. With minimum 1, a value of "0"
// gives "option n must be a whole number from 1 on".
bool ModelOptions::readInt(const QString &key, int minimum, int *value, QString *error) const
{
    if (!m_options.contains(key))
        return true;
    bool ok = false;
    const int number = m_options.value(key).toInt(&ok);
    if (!ok || number < minimum) {
        *error = failure(
            QStringLiteral("option %1 must be a whole number from %2 on").arg(key).arg(minimum));
        return false;
    }
    *value = number;
    return true;
}

bool ModelOptions::readFlag(const QString &key, bool *value, QString *error) const
{
    // Starting from the current value keeps it when the key is absent. readInt's minimum of 0
    // already refuses negatives, so only values above 1 are left to refuse here.
    int number = *value ? 1 : 0;
    if (!readInt(key, 0, &number, error))
        return false;
    if (number > 1) {
        *error = failure(QStringLiteral("option %1 must be 0 or 1").arg(key));
        return false;
    }
    *value = number == 1;
    return true;
}

bool ModelOptions::readSet(const QString &key, IndexSet *set, QString *error) const
{
    if (!m_options.contains(key))
        return true;
    QString reason;
    if (!IndexSet::parse(m_options.value(key), set, &reason)) {
        *error = failure(QStringLiteral("option %1: %2").arg(key, reason));
        return false;
    }
    return true;
}

bool ModelOptions::readScenario(const QString &path,
                                const std::function<bool(const QByteArray &, QString *)> &parse,
                                QString *error) const
{
    // An open failure and a parser refusal end in the same message, which names the path followed
    // by the reason.
    QFile file(path);
    QString reason;
    if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else if (parse(file.readAll(), &reason))
        return true;
    *error = failure(QStringLiteral("%1: %2").arg(path, reason));
    return false;
}

QString ModelOptions::failure(const QString &text) const
{
    return QStringLiteral("%1: %2").arg(m_model, text);
}

} // namespace Sim
