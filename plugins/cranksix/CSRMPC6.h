// The request/reply engine of the PowerControl VI/7 link: firmware version, training-file
// count, headers and data blocks with one retry each, the download of every training file and
// the erase of the memory. Every reply that passes the sync test is kept whole, in order.
#pragma once

#include "CSRM6Frame.h"
#include "ISRMTransport.h"
#include "SrmRecords.h"

#include "CPacket.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <vector>

namespace cranksix {

enum class SrmResult {
    Failed = 0, // no transport, a short write, no reply, a reply without the sync bytes
    Success = 1,
    InvalidChecksum = 2,
    WrongResponse = 3,   // the reply echoes another command
    ShortResponse = 4,   // fewer bytes than the request needs
    EraseUnconfirmed = 5 // every status poll of an erase said it was still running
};

class CSRMPC6
{
    Q_DECLARE_TR_FUNCTIONS(CSRMPC6)

public:
    // Reply buffers and the least a reply must hold.
    static constexpr int NumberReplyBuffer = 16;
    static constexpr int NumberReplyMinimum = 9;
    static constexpr int HeaderReplyBuffer = 54;
    static constexpr int HeaderReplyMinimum = 50;
    static constexpr int BlockReplyBuffer = 264;
    static constexpr int BlockReplyMinimum = 264;
    static constexpr int EraseStatusSize = 9;
    static constexpr int ErasePolls = 60;

    // Neither is owned; the transport may be null (every exchange then fails).
    CSRMPC6(ISRMReporter *device, ISRMTransport *transport);

    SrmResult SendCommand(const CSRM6Frame &frame);
    SrmResult ReceiveResponse(char *buffer, int size, int *count);
    SrmResult Transact(const CSRM6Frame &request, char *buffer, int size, int *count);

    SrmResult GetFirmwareVersion(quint16 *revision);
    SrmResult GetTrainingFileCount(qint16 *count);
    SrmResult GetTrainingFileHeader(TrainingFileHeader *header);
    SrmResult GetDataBlock(DataBlock *block);
    SrmResult EraseMemory();
    SrmResult DownloadTrainingFiles();

    // Why the last exchange failed, in the user's words, given the result it ended with.
    QString failureReason(SrmResult result) const;
    // Whether an "Error:" line was reported, which then says what went wrong.
    bool reportedError() const { return m_reportedError; }

    // Every accepted reply, joined in arrival order.
    QByteArray receivedBytes() const;
    // One raw packet a reply (type 0; the reply's length as 32-bit little-endian, then its
    // bytes): a payload that happens to hold the sync bytes stays inside its reply.
    std::vector<CPacket> packets() const;

private:
    // How the last read went below the frame checks.
    enum class Link { Answered, Silent, Broken, Unsynced };

    // Transact without reports: a damaged reply is logged, so that a retry that recovers
    // leaves no error behind.
    SrmResult exchange(const CSRM6Frame &request, char *buffer, int size, int *count);
    // Reports a damaged reply of an exchange that no retry follows; returns the result.
    SrmResult reportFinal(SrmResult result);
    void reportError(const QString &text);
    // With `retryFollows` a damaged reply is only logged: another attempt follows a failure.
    SrmResult getNumber(SrmCommand command, quint16 *number, bool retryFollows = false);
    SrmResult firmwareVersion(quint16 *revision, bool retryFollows);
    // The request, and its retry once when it fails; the reply must hold `minimum` bytes.
    SrmResult transactWithRetry(SrmCommand request, SrmCommand retry, char *buffer, int size,
                                int minimum);
    bool cancelled();

    ISRMReporter *m_device;
    ISRMTransport *m_transport;
    QList<QByteArray> m_replies;
    Link m_link = Link::Answered;
    bool m_reportedError = false;
};

} // namespace cranksix
