// The logging category of the HubMeter plug-in; debug lines are off unless enabled by a rule.
#include "HubMeterLog.h"

Q_LOGGING_CATEGORY(lcHubMeter, "logbridge.hubmeter", QtInfoMsg)
