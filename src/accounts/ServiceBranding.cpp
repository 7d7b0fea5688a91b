// What the account and first-run dialogs take from the branding object of the application context.
#include "ServiceBranding.h"

#include "IBranding.h"
#include "VLAppContext.h"

namespace {

// Uses the process-wide context when none is passed. It returns null when there is neither a
// context nor a branding object, so every function below checks for null.
const IBranding *branding(const VLAppContext *context)
{
    if (!context)
        context = VLAppContext::instance();
    return context ? context->branding() : nullptr;
}

} // namespace

QString ServiceBranding::serviceName(const VLAppContext *context)
{
    const IBranding *brand = branding(context);
    // An empty name counts as missing and gives the fixed fallback.
    if (brand && !brand->serviceName.isEmpty())
        return brand->serviceName;
    return QStringLiteral("Velantro Online");
}

QString ServiceBranding::serviceHost(const VLAppContext *context)
{
    const IBranding *brand = branding(context);
    // An empty string when there is no branding; callers get no host at all.
    return brand ? brand->webServiceHost : QString();
}

QString ServiceBranding::signUpAddress(const VLAppContext *context)
{
    const IBranding *brand = branding(context);
    return brand ? brand->signUpAddress : QString();
}

QIcon ServiceBranding::applicationIcon(const VLAppContext *context)
{
    const IBranding *brand = branding(context);
    // Builds an icon only when the branding has one; otherwise the dialogs get an empty icon.
    return brand && !brand->icon.isNull() ? QIcon(brand->icon) : QIcon();
}
