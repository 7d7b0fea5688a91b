// The logging category of the PowerControl VI/7 plug-in: link, decoder and glue.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCranksix)
