// Collects the debug lines that the program's logging categories write while it lives.
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

class LogCapture
{
public:
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("logbridge.*.debug=true"));
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The message parts of the device lines "<source>, line <n>: <message>" in order; a line
    // of another shape is kept whole, so a test comparing messages sees it.
    QStringList messages() const
    {
        static const QRegularExpression deviceLine(QStringLiteral("^.+, line \\d+: (.*)$"),
                                                   QRegularExpression::DotMatchesEverythingOption);
        QStringList result;
        for (const QString &line : m_lines) {
            const QRegularExpressionMatch match = deviceLine.match(line);
            result.append(match.hasMatch() ? match.captured(1) : line);
        }
        return result;
    }
    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category &&
            QByteArray(context.category).startsWith("logbridge.") && type == QtDebugMsg) {
            s_current->m_lines.append(message);
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
