// What the account and first-run dialogs take from the branding object of the application context.
#pragma once

#include <QIcon>
#include <QString>

class VLAppContext;

namespace ServiceBranding {

// Each takes the application context (the process's own when none is given); without a context
// or branding, the service name has a fixed fallback and the rest are empty.

// The web service's display name used in titles, labels and help texts.
QString serviceName(const VLAppContext *context = nullptr);
// The host the web service client calls ("host" or "host:port").
QString serviceHost(const VLAppContext *context = nullptr);
// The web page where a new account of the service is made.
QString signUpAddress(const VLAppContext *context = nullptr);
// The application icon the dialogs show in their title bar.
QIcon applicationIcon(const VLAppContext *context = nullptr);

} // namespace ServiceBranding
