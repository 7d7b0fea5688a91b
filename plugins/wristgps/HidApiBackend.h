// HID access through the hidapi library (hidraw back end).
#pragma once

#include "HidBackend.h"

class HidApiBackend : public IHidBackend
{
public:
    QList<HidPortInfo> enumerate(int vendor, int product) override;
    std::unique_ptr<IHidConnection> open(const QString &path) override;
};
