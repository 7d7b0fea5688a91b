// The logging category of the Joule plug-in; debug lines are off unless enabled by a rule.
#include "JouleLog.h"

Q_LOGGING_CATEGORY(lcJoule, "logbridge.joule", QtInfoMsg)
