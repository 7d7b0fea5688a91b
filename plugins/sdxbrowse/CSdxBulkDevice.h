// SDX workout files on disk as a device kind.
#pragma once

#include "CBulkDevice.h"

// Adds only identity, folder memory and the parse step to the CBulkDevice interface.
class CSdxBulkDevice : public CBulkDevice
{
public:
    // The id that CSdxBrowse::deviceFor matches and deviceIds reports for this device kind.
    int id() const override { return 106; }
    QString manufacturer() const override;
    QString model() const override;
    QStringList ports() const override;
    QStringList fileExtensions() const override;
    QString lastPath(const QString &port) const override;
    void setLastPath(QString path) override;
    QString fileFilter(const QString &port) const override;
    bool parseFile(QString path, QObject *context, QList<CLogbridgeWorkout *> &workouts) override;
};
