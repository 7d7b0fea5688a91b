/*
 * Defines lcWatch; its debug messages stay off unless logging rules enable them.
 */
#include "WatchLog.h"

Q_LOGGING_CATEGORY(lcWatch, "logbridge.wristgps", QtInfoMsg)
