// The logging category of the SRM PowerControl V plug-in; debug lines are off unless enabled.
#include "CrankfiveLog.h"

Q_LOGGING_CATEGORY(lcCrankfive, "logbridge.crankfive", QtInfoMsg)
