// Starts a QThread, waits for it and exits straight away, as a test program does with QTest's
// watchdog thread; first loads a library that uses Qt Core, as the device tests load plug-ins.
#include <QLibrary>
#include <QThread>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    if (!library.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
        return 2;
    }
    std::unique_ptr<QThread> thread(QThread::create([] {}));
    thread->start();
    thread->wait();
    return 0;
}
