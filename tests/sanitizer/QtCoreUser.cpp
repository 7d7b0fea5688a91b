// A library that uses Qt Core, loaded at run time: loading it makes the loader finalise Qt Core
// before the address sanitizer's runtime, whose finaliser runs the leak check.
#include <QString>

extern "C" Q_DECL_EXPORT int qtCoreUserLength(const char *text)
{
    return QString::fromUtf8(text).size();
}
