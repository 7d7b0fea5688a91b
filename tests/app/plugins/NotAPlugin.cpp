// A shared library that is no Qt plug-in, to show that the loader skips it.
extern "C" int logbridgeTestsNotAPlugin()
{
    return 42;
}
