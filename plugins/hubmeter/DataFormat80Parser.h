// Decoder of the HubMeter record format 0x80.
#pragma once

#include "DataFormat8XParser.h"

namespace hubmeter {

class DataFormat80Parser : public DataFormat8XParser
{
public:
    using DataFormat8XParser::DataFormat8XParser;

private:
    void parseSettingsRecord(const Record &record) override;
    void parseDataRecord(const Record &record) override;

    double m_circumference = DefaultWheelCircumference;
    // 2π / circumference: wheel radians per metre, kept with the circumference it belongs to.
    double m_radiansPerMetre = TwoPi / DefaultWheelCircumference;
};

} // namespace hubmeter
