// logbridge-convert: imports workout files through the device plug-ins and writes them out.
#include "ConvertCommand.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same identity as the program, so the plug-ins read the same settings store.
    ProgramIdentity::apply();
    ConvertCommand command;
    return command.run(QCoreApplication::arguments());
}
