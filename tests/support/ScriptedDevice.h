// A sequential device whose every read result is scripted, and whose writes fail once a given
// room is used up: what tests hand to code that reads or writes a QIODevice to show how it
// meets pieces, silence, errors and full disks.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <limits>

namespace testsupport {

class ScriptedDevice : public QIODevice
{
public:
    // A read plan: each read takes the next step. A step of bytes hands out up to what was
    // asked (the rest stays for the next read); the step "T" is a time-out (the read brings
    // nothing) and the step "E" an error (the read fails with errorText()).
    static inline const QByteArray TimeOut = QByteArrayLiteral("T");
    static inline const QByteArray Error = QByteArrayLiteral("E");
    // When the plan is used up: every read times out, or fails.
    enum class AfterPlan { TimeOut, Error };

    // Opens for reading and writing, unbuffered, so that every read reaches the plan.
    explicit ScriptedDevice(const QList<QByteArray> &plan = {},
                            AfterPlan afterPlan = AfterPlan::TimeOut);

    // At most this many bytes a read, whatever was asked.
    void setPiece(qint64 piece) { m_piece = piece; }
    // Writes succeed until this many bytes were written; the next one fails.
    void setWriteRoom(qint64 room) { m_room = room; }
    void setErrorText(const QString &text) { m_errorText = text; }
    QString errorText() const { return m_errorText; }

    bool isSequential() const override { return true; }
    int reads() const { return m_reads; }
    QByteArray written() const { return m_written; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    qint64 fail();

    QList<QByteArray> m_plan;
    AfterPlan m_afterPlan;
    qint64 m_piece = std::numeric_limits<qint64>::max();
    qint64 m_room = std::numeric_limits<qint64>::max();
    QString m_errorText = QStringLiteral("device unplugged");
    QByteArray m_written;
    int m_reads = 0;
};

} // namespace testsupport
