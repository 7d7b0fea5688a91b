/*
 * Parses a Qt Linguist .ts with QXmlStreamReader into TsMessage records and checks each
 * translation against its source. readTsFile walks TS, then context, then message, and hands the
 * current context name to readMessage; elements it does not know are skipped. faultsOf compares
 * every translation form with the source through the helpers here: sorted placeholder lists,
 * accelerator counts, leading and trailing white space, a trailing "..." and the error marker.
 * Each mismatch adds one text to the result.
 */
#include "TsFile.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace translations {

namespace {

// Called with the reader on a <message> start tag; the loop ends at its end tag. A numerus message
// gets one entry per <numerusform>, in file order, and any other message gets the translation's
// whole text as one entry. A missing type attribute leaves type empty, which faultsOf treats as
// finished.
TsMessage readMessage(QXmlStreamReader &xml, const QString &context)
{
    TsMessage message;
    message.context = context;
    message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (message.numerus) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform"))
                        message.translations.append(xml.readElementText());
                    else
                        xml.skipCurrentElement();
                }
            } else {
                message.translations.append(xml.readElementText());
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return message;
}

QStringList placeholders(const QString &text)
{
    // Takes %n and %1 to %99, each optionally written with L. Sorting removes order: "%1 of %2"
    // and "%2: %1" both give (%1 %2), while "%1 %1" gives (%1 %1), which differs from (%1).
    static const QRegularExpression pattern(QStringLiteral("%(L?[0-9]{1,2}|n)"));
    QStringList found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(0));
    std::sort(found.begin(), found.end());
    return found;
}

// An ampersand before a character marks that character as the accelerator; "&&" is a literal
// ampersand and an ampersand before white space marks nothing.
int accelerators(const QString &text)
{
    int count = 0;
    // The loop stops one character before the end, so a final '&' counts nothing. For example,
    // "&Save && Close" counts 1: "&S" counts, and the extra ++i steps over the second ampersand of
    // "&&".
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&'))
            ++i;
        else if (!text[i + 1].isSpace())
            ++count;
    }
    return count;
}

QString leadingSpace(const QString &text)
{
    int length = 0;
    while (length < text.size() && text[length].isSpace())
        ++length;
    return text.left(length);
}

QString trailingSpace(const QString &text)
{
    int length = 0;
    // Counts from the end. A text made only of white space is returned whole, here and by
    // leadingSpace.
    while (length < text.size() && text[text.size() - 1 - length].isSpace())
        ++length;
    return text.right(length);
}

// Only newlines are escaped, so a fault text stays on one line; the quotes make leading and
// trailing spaces visible.
QString shown(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

bool readTsFile(QIODevice *device, TsFile *file, QString *error)
{
    QXmlStreamReader xml(device);
    // error is written without a null check, so callers must pass one.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS")) {
        *error = QStringLiteral("no <TS> element");
        return false;
    }
    file->language = xml.attributes().value(QLatin1String("language")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        // context is reset for each <context>, so a message placed before that context's <name>
        // gets an empty context.
        QString context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                file->messages.append(readMessage(xml, context));
            else
                xml.skipCurrentElement();
        }
    }
    // readNextStartElement returns false on a parse error, which ends both loops; this check then
    // reports the error with its line. Messages read before the error stay in file.
    if (xml.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

int numerusFormsOf(const QString &language)
{
    // As Qt Linguist counts them: German has a singular and a plural.
    static const QHash<QString, int> forms{{QStringLiteral("de"), 2}};
    // The language is cut at its first underscore, so "de_DE" and "de" both give 2. An unknown
    // language gives QHash's default, 0.
    return forms.value(language.section(QLatin1Char('_'), 0, 0));
}

QStringList faultsOf(const TsMessage &message, int numerusForms, const QString &errorMarker)
{
    QStringList faults;
    if (!message.type.isEmpty())
        faults.append(QStringLiteral("the translation is %1").arg(message.type));
    if (message.numerus && message.translations.size() != numerusForms)
        faults.append(QStringLiteral("%1 numerus forms instead of %2")
                          .arg(message.translations.size())
                          .arg(numerusForms));
    if (message.translations.isEmpty())
        faults.append(QStringLiteral("no translation"));

    const QStringList sourcePlaceholders = placeholders(message.source);
    const int sourceAccelerators = accelerators(message.source);
    const bool sourceEllipsis = message.source.endsWith(QLatin1String("..."));
    const bool sourceError = message.source.contains(QLatin1String("Error:"));
    for (const QString &translation : message.translations) {
        const QString form = shown(translation);
        // An empty form gets only this fault; the comparisons below could otherwise also report
        // its missing placeholders or white space.
        if (translation.isEmpty()) {
            faults.append(QStringLiteral("an empty translation"));
            continue;
        }
        if (placeholders(translation) != sourcePlaceholders)
            faults.append(QStringLiteral("%1 has the placeholders (%2), the source (%3)")
                              .arg(form, placeholders(translation).join(QLatin1Char(' ')),
                                   sourcePlaceholders.join(QLatin1Char(' '))));
        if (accelerators(translation) != sourceAccelerators)
            faults.append(QStringLiteral("%1 has %2 accelerators, the source %3")
                              .arg(form)
                              .arg(accelerators(translation))
                              .arg(sourceAccelerators));
        if (leadingSpace(translation) != leadingSpace(message.source) ||
            trailingSpace(translation) != trailingSpace(message.source))
            faults.append(
                QStringLiteral("%1 does not keep the white space around the source").arg(form));
        // Only a lost "..." is checked; a translation that adds one to a source without it passes.
        if (sourceEllipsis && !translation.endsWith(QLatin1String("...")))
            faults.append(QStringLiteral("%1 does not end with \"...\"").arg(form));
        // The check runs both ways: the marker is required when the source holds "Error:" and
        // refused when it does not. The translation is searched for errorMarker, the source for
        // the English "Error:".
        if (translation.contains(errorMarker) != sourceError)
            faults.append(
                sourceError
                    ? QStringLiteral("%1 reports a failure without \"%2\"").arg(form, errorMarker)
                    : QStringLiteral("%1 holds \"%2\" in a message that is no failure")
                          .arg(form, errorMarker));
    }
    return faults;
}

} // namespace translations
