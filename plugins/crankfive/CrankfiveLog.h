// The logging category of the SRM PowerControl V plug-in: link, decoders and glue.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCrankfive)
