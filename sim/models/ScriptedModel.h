// A device that answers by a scenario: rules that map what the host sends to the replies.
//
// Scenario text, one rule a line, "#" starts a comment:
//     on <bytes> [reply <bytes> [after <ms>]]... [once]
// <bytes> is any mix of hex pairs (0d 0a) and quoted text ("VER 1.0" with \r \n \t \0 \\ \"
// and \xNN escapes). A rule fires when the host's pending bytes start with its pattern; the
// pattern is consumed and each reply is sent, `after` milliseconds later. Rules are tried in
// order; a "once" rule fires one time only. A rule without replies swallows its pattern. Host
// bytes that no rule can match are dropped one at a time.
#pragma once

#include "DeviceModel.h"

#include <QList>
#include <QString>

namespace Sim {

struct ScenarioReply
{
    QByteArray bytes;
    int delayMs = 0;
};

struct ScenarioRule
{
    QByteArray pattern;
    QList<ScenarioReply> replies;
    bool once = false;
};

// Parses scenario text; on failure returns false with the line and the reason.
bool parseScenario(const QByteArray &text, QList<ScenarioRule> *rules, QString *error);

class ScriptedModel : public DeviceModel
{
public:
    explicit ScriptedModel(const QList<ScenarioRule> &rules);

    void received(const QByteArray &bytes, DeviceOutput &output) override;
    void reset() override;

private:
    bool fireFirstMatch(DeviceOutput &output);
    bool couldStillMatch() const;

    QList<ScenarioRule> m_rules;
    QList<bool> m_used;
    QByteArray m_pending;
};

} // namespace Sim
