// The logging category of the Joule plug-in: link, decoders and glue.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcJoule)
