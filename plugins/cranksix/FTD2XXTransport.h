// The PowerControl VI/7 link over the first FTDI adapter, at 38400 baud, 8N1, 2 s time-outs.
#pragma once

#include "ISRMTransport.h"

#include <memory>

class QIODevice;

namespace cranksix {

class FTD2XXTransport : public ISRMTransport
{
public:
    FTD2XXTransport();
    ~FTD2XXTransport() override;

    qint64 write(const char *bytes, qint64 count) override;
    qint64 read(char *buffer, qint64 count) override;
    // The port name is not used: the unit is always behind the first adapter.
    bool open(const QString &port) override;

private:
    std::unique_ptr<QIODevice> m_device;
};

} // namespace cranksix
