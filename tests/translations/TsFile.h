// Reads the messages of a Qt Linguist .ts file and finds what makes a translation unfit to ship.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace translations {

struct TsMessage
{
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    // Empty once the message is finished; otherwise "unfinished", "vanished", "obsolete".
    QString type;
    // The translation, or one per numerus form.
    QStringList translations;
};

struct TsFile
{
    QString language;
    QList<TsMessage> messages;
};

// The file's messages; false with the reason (and line) in error when it is not a readable .ts.
bool readTsFile(QIODevice *device, TsFile *file, QString *error);

// The number of numerus forms the language has, or 0 when this list does not know it yet.
int numerusFormsOf(const QString &language);

// What is wrong with the message's translation, one text a fault; empty when it is sound. A sound
// translation is finished, has numerusForms forms when the source counts with %n, and keeps the
// source's placeholders, accelerators, leading and trailing white space and trailing "...". It
// holds errorMarker, the translation of "Error:", exactly when the source holds "Error:": the
// progress dialog tells failures from progress by it.
QStringList faultsOf(const TsMessage &message, int numerusForms, const QString &errorMarker);

} // namespace translations
