// A device that answers by a scenario.
#include "ScriptedModel.h"

#include "ModelRegistry.h"

#include <QFile>

#include <cctype>

namespace Sim {

namespace {
struct Token
{
    // A quoted token is always data, so a quoted "reply" is three... rather, its bytes, never a
    // keyword; unquoted tokens are hex pairs or keywords.
    bool quoted = false;
    QByteArray text;
};

// Needs exactly two hex digits of either case: "0d" and "0D" pass, while "d" and "0dd" do not.
bool isHexPair(const QByteArray &word)
{
    return word.size() == 2 && std::isxdigit(uchar(word.at(0))) && std::isxdigit(uchar(word.at(1)));
}

// Starts at the opening quote at `*position` and appends the unescaped bytes. On success it leaves
// `*position` just past the closing quote. A backslash at the end of the line ends the loop and is
// reported as a missing closing quote.
bool unescape(const QByteArray &line, int *position, QByteArray *bytes, QString *reason)
{
    int i = *position + 1; // after the opening quote
    while (i < line.size() && line.at(i) != '"') {
        char c = line.at(i++);
        if (c == '\\') {
            if (i >= line.size())
                break;
            const char escape = line.at(i++);
            switch (escape) {
            case 'r':
                c = '\r';
                break;
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case '0':
                c = '\0';
                break;
            case '\\':
                c = '\\';
                break;
            case '"':
                c = '"';
                break;
            case 'x': {
                // Takes exactly the next two characters: "\x41" gives one byte, while "\x4" before
                // the closing quote fails.
                const QByteArray digits = line.mid(i, 2);
                if (!isHexPair(digits)) {
                    *reason = QStringLiteral("\\x needs two hex digits");
                    return false;
                }
                c = char(digits.toInt(nullptr, 16));
                i += 2;
                break;
            }
            default:
                *reason = QStringLiteral("unknown escape \\%1").arg(QLatin1Char(escape));
                return false;
            }
        }
        bytes->append(c);
    }
    // The loop stops at a closing quote or at the end of the line; only the end means the quote
    // was never closed.
    if (i >= line.size()) {
        *reason = QStringLiteral("text without closing quote");
        return false;
    }
    *position = i + 1;
    return true;
}

// A "#" outside quotes ends the line; inside quotes it is text, because unescape consumes the
// whole quoted part. A quote also ends an unquoted word, so on"A" gives two tokens.
bool tokenize(const QByteArray &line, QList<Token> *tokens, QString *reason)
{
    int i = 0;
    while (i < line.size()) {
        const char c = line.at(i);
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '"') {
            Token token{true, {}};
            if (!unescape(line, &i, &token.text, reason))
                return false;
            tokens->append(token);
        } else {
            const int start = i;
            // Carriage returns count as spaces, so lines from CRLF files, split on '\n' only, lose
            // their trailing '\r'.
            while (i < line.size() && !QByteArray(" \t\r#\"").contains(line.at(i)))
                ++i;
            tokens->append({false, line.mid(start, i - start)});
        }
    }
    return true;
}

// Appends the byte tokens from `*index` on; stops at the first keyword.
int takeBytes(const QList<Token> &tokens, int *index, QByteArray *bytes, QString *reason)
{
    // Counts tokens, not bytes, and leaves `*index` on the keyword it stopped at.
    int taken = 0;
    for (; *index < tokens.size(); ++*index, ++taken) {
        const Token &token = tokens.at(*index);
        if (token.quoted) {
            bytes->append(token.text);
        } else if (isHexPair(token.text)) {
            bytes->append(char(token.text.toInt(nullptr, 16)));
        } else if (token.text == "reply" || token.text == "after" || token.text == "once") {
            break;
        } else {
            *reason = QStringLiteral("\"%1\" is neither a hex byte nor a keyword")
                          .arg(QString::fromLatin1(token.text));
            return -1;
        }
    }
    return taken;
}

// Expects a non-empty token list, as parseScenario only calls it then.
bool parseRule(const QList<Token> &tokens, ScenarioRule *rule, QString *reason)
{
    if (tokens.first().quoted || tokens.first().text != "on") {
        *reason = QStringLiteral("a rule starts with \"on\"");
        return false;
    }
    int index = 1;
    const int taken = takeBytes(tokens, &index, &rule->pattern, reason);
    if (taken < 0)
        return false;
    // Rejects lines such as "on reply 41", where the pattern gets no bytes.
    if (rule->pattern.isEmpty()) {
        *reason = QStringLiteral("\"on\" needs the bytes to wait for");
        return false;
    }
    while (index < tokens.size()) {
        // After the pattern the keywords may come in any order and repeat; each "reply" adds a
        // reply in order, and "once" may come anywhere.
        const QByteArray keyword = tokens.at(index++).text;
        if (keyword == "once") {
            rule->once = true;
        } else if (keyword == "reply") {
            ScenarioReply reply;
            const int count = takeBytes(tokens, &index, &reply.bytes, reason);
            if (count < 0)
                return false;
            if (count == 0) {
                *reason = QStringLiteral("\"reply\" needs bytes");
                return false;
            }
            // "after" belongs to the reply just read. A bare "after" anywhere else reaches the
            // "unexpected" branch.
            if (index < tokens.size() && tokens.at(index).text == "after" &&
                !tokens.at(index).quoted) {
                bool ok = false;
                const QByteArray delay =
                    index + 1 < tokens.size() ? tokens.at(index + 1).text : QByteArray();
                reply.delayMs = delay.toInt(&ok);
                if (!ok || reply.delayMs < 0) {
                    *reason = QStringLiteral("\"after\" needs a count of milliseconds");
                    return false;
                }
                index += 2;
            }
            rule->replies.append(reply);
        } else {
            *reason = QStringLiteral("unexpected \"%1\"").arg(QString::fromLatin1(keyword));
            return false;
        }
    }
    return true;
}
} // namespace

// Blank and comment-only lines give no tokens and no rule. Line numbers in errors count from 1. On
// any error `*rules` is left untouched.
bool parseScenario(const QByteArray &text, QList<ScenarioRule> *rules, QString *error)
{
    QList<ScenarioRule> result;
    const QList<QByteArray> lines = text.split('\n');
    for (int number = 0; number < lines.size(); ++number) {
        QList<Token> tokens;
        QString reason;
        ScenarioRule rule;
        if (!tokenize(lines.at(number), &tokens, &reason) ||
            (!tokens.isEmpty() && !parseRule(tokens, &rule, &reason))) {
            *error = QStringLiteral("scenario line %1: %2").arg(number + 1).arg(reason);
            return false;
        }
        if (!tokens.isEmpty())
            result.append(rule);
    }
    *rules = result;
    return true;
}

ScriptedModel::ScriptedModel(const QList<ScenarioRule> &rules)
    : m_rules(rules)
{
    reset();
}

void ScriptedModel::reset()
{
    // One flag per rule, all cleared, so "once" rules can fire again after a reset.
    m_used = QList<bool>();
    for (int i = 0; i < m_rules.size(); ++i)
        m_used.append(false);
    // Host bytes still waiting for a pattern are dropped too.
    m_pending.clear();
}

// Example with "on 41 42 reply 4f": "41" alone waits for more bytes, and a following "42" fires
// the rule. With "43 41 42", no pattern starts with 43, so 43 is dropped and the rule then fires.
void ScriptedModel::received(const QByteArray &bytes, DeviceOutput &output)
{
    m_pending.append(bytes);
    while (!m_pending.isEmpty()) {
        // Loops again after a match, because the remaining bytes may start another pattern.
        if (fireFirstMatch(output))
            continue;
        // Waits while the pending bytes are a prefix of an unused pattern, since later bytes may
        // complete it.
        if (couldStillMatch())
            return;
        m_pending.remove(0, 1);
    }
}

bool ScriptedModel::fireFirstMatch(DeviceOutput &output)
{
    for (int i = 0; i < m_rules.size(); ++i) {
        const ScenarioRule &rule = m_rules.at(i);
        // The first matching rule in file order wins, even if a later rule has a longer pattern.
        if (m_used.at(i) || !m_pending.startsWith(rule.pattern))
            continue;
        m_pending.remove(0, rule.pattern.size());
        if (rule.once)
            m_used[i] = true;
        for (const ScenarioReply &reply : rule.replies)
            output.send(reply.bytes, reply.delayMs);
        return true;
    }
    return false;
}

bool ScriptedModel::couldStillMatch() const
{
    for (int i = 0; i < m_rules.size(); ++i) {
        // Only true when the pending bytes are no longer than the pattern; longer unmatched bytes
        // fall through and lose their first byte.
        if (!m_used.at(i) && m_rules.at(i).pattern.startsWith(m_pending))
            return true;
    }
    return false;
}

namespace {
std::unique_ptr<DeviceModel> createScripted(const SimConfig &config, QString *error)
{
    // An unset path, an unreadable file or a parse error each give a message naming the cause and
    // no model.
    if (config.scenarioPath.isEmpty()) {
        *error = QStringLiteral("scripted: set %1 to a scenario file")
                     .arg(QLatin1String(ScenarioVariable));
        return nullptr;
    }
    QFile file(config.scenarioPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("scripted: cannot read %1: %2")
                     .arg(config.scenarioPath, file.errorString());
        return nullptr;
    }
    QList<ScenarioRule> rules;
    QString reason;
    if (!parseScenario(file.readAll(), &rules, &reason)) {
        *error = QStringLiteral("scripted: %1: %2").arg(config.scenarioPath, reason);
        return nullptr;
    }
    return std::make_unique<ScriptedModel>(rules);
}

const ModelRegistration registration({QStringLiteral("scripted"), QStringLiteral("scripted device"),
                                      createScripted});
} // namespace

} // namespace Sim
