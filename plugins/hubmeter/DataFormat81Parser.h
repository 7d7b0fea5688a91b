// Decoder of the HubMeter record format 0x81.
#pragma once

#include "DataFormat8XParser.h"

namespace hubmeter {

class DataFormat81Parser : public DataFormat8XParser
{
public:
    using DataFormat8XParser::DataFormat8XParser;

private:
    void parseSettingsRecord(const Record &record) override;
    void parseDataRecord(const Record &record) override;

    double m_circumference = DefaultWheelCircumference;
};

} // namespace hubmeter
