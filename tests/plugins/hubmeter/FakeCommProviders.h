// Two serial-port providers that the HubMeter port tests build in as static plug-ins, and what
// the plug-in asked of them.
#pragma once

#include "ICommProvider.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace hubmeter::test {

// Whether the providers offer their ports; off, they offer none.
inline bool s_offering = false;

struct OpenRequest
{
    QString provider;
    QString id;
    SerialSettings settings;
};
inline QList<OpenRequest> s_requests;

// A port that never opens, as a port that another program holds.
class BusyPort : public QIODevice
{
public:
    bool open(OpenMode) override { return false; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace hubmeter::test
