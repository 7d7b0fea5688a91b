// Decoder of the HubMeter record format 0x80.
#pragma once

#include "Parser.h"

namespace hubmeter {

class DataFormat80Parser : public Parser
{
public:
    using Parser::Parser;

    void parseRecord(const Record &record) override;

private:
    void parseConfigRecord(const Record &record);
    void parseSettingsRecord(const Record &record);
    void parseDataRecord(const Record &record);

    double m_circumference = DefaultWheelCircumference;
    // 2π / circumference: wheel radians per metre, kept with the circumference it belongs to.
    double m_radiansPerMetre = TwoPi / DefaultWheelCircumference;
};

} // namespace hubmeter
