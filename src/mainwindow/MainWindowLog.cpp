/*
 * Defines the shared main-window logging category, with info messages and above enabled by
 * default.
 */
#include "MainWindowLog.h"

Q_LOGGING_CATEGORY(lcMainWindow, "logbridge.mainwindow", QtInfoMsg)
