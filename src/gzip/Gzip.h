// gzip streams over QIODevice: inflating one or more members with a bound on what comes out,
// and deflating into one member with a fixed header.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QIODevice;

class Gzip
{
    Q_DECLARE_TR_FUNCTIONS(Gzip)

public:
    // Inflates every gzip (or zlib) member that source holds, one after the other, into
    // target. False with the reason when the data is corrupt or ends inside a member, when more
    // than limit bytes would come out, or when a device fails; target then holds what came out
    // before. overLimit, when given, tells whether the limit was the reason.
    static bool inflate(QIODevice &source, QIODevice &target, qint64 limit, QString *error,
                        bool *overLimit = nullptr);

    // Deflates the rest of source at the best compression into one gzip member: the header
    // 1F 8B 08 00, time 0, extra flags 02, system 0B, the raw deflate data, then the CRC-32 and
    // the size modulo 2^32, little endian. False with the reason when a device fails.
    static bool deflate(QIODevice &source, QIODevice &target, QString *error);

    // The bytes as one gzip member; empty when they could not be compressed.
    static QByteArray compress(const QByteArray &bytes);
};
