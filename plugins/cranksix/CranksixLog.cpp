// The logging category of the PowerControl VI/7 plug-in; debug lines are off unless enabled.
#include "CranksixLog.h"

Q_LOGGING_CATEGORY(lcCranksix, "logbridge.cranksix", QtInfoMsg)
