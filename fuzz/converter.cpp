// The whole converter: a file in, JSON out, and the JSON parses whatever the file held. The
// first byte of the input picks the file's suffix, the rest is the file.
#include "FuzzSupport.h"

#include "ConvertCommand.h"

#include <QFile>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QStringList names = {QStringLiteral("input.sdx"), QStringLiteral("input.raw"),
                                      QStringLiteral("input.sdx.gz"),
                                      QStringLiteral("input.raw.gz")};
    if (size == 0)
        return 0;
    fuzz::initialise();
    const QString file =
        fuzz::writeInput(names.at(data[0] % names.size()), fuzz::bytes(data + 1, size - 1));
    const QString output = fuzz::writeInput(QStringLiteral("output.json"), QByteArray());
    ConvertCommand command;
    const int status =
        command.run({QStringLiteral("logbridge-convert"), QStringLiteral("--plugins"),
                     QStringLiteral(FUZZ_PLUGIN_FOLDER), QStringLiteral("--output"), output, file});
    fuzz::require(status == ConvertCommand::Converted || status == ConvertCommand::FileFailed,
                  QStringLiteral("the converter exits with %1").arg(status));
    QFile json(output);
    fuzz::require(json.open(QIODevice::ReadOnly), QStringLiteral("no JSON written"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.readAll(), &error);
    fuzz::require(error.error == QJsonParseError::NoError,
                  QStringLiteral("the JSON does not parse: %1").arg(error.errorString()));
    return 0;
}
