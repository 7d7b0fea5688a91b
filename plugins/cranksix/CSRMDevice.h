// The device operations of the PowerControl VI/7 plug-in: download into stored frames, parse
// them into workouts, erase the memory; reports go to the host's callbacks while an operation
// runs.
#pragma once

#include "ISRMTransport.h"

#include "CPacket.h"
#include "DeviceCallbacks.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class CSdxDocument;

namespace cranksix {

class CSRMDevice : public ISRMReporter
{
    Q_DECLARE_TR_FUNCTIONS(CSRMDevice)

public:
    // The settings key of the gap, in seconds, up to which training files share a workout.
    static const QString GapSecondsKey;
    static constexpr int DefaultGapSeconds = 3600;

    CSRMDevice();
    ~CSRMDevice() override = default;

    // Downloads every training file. Packets get every reply that arrived, also when the
    // download failed or was cancelled; true only when it completed.
    virtual bool download(int id, std::vector<CPacket> &packets);
    // Adds the workouts of the packets to the document; returns how many it created.
    virtual int parse(int modelFlag, const std::vector<CPacket> *packets, CSdxDocument *document);
    virtual bool erase(const QString &port);
    void report(const QString &text, int progress) override;
    bool isCancelled() override;

    int gapSeconds() const { return m_gapSeconds; }

protected:
    // The host's context and callbacks, for the length of one operation.
    void attach(QObject *context, ProgressCallback progress, CancelCallback cancel);
    void detach();

    int m_gapSeconds;
    int m_workoutsCreated = 0;

private:
    QObject *m_context = nullptr;
    ProgressCallback m_progress = nullptr;
    CancelCallback m_cancel = nullptr;
};

} // namespace cranksix
