// Writes the seed corpora of the fuzz targets, small inputs made by the project's own writers
// and test fixtures: make_seeds <folder> fills <folder>/<target>/.
#include "CPacket.h"
#include "CSdxWorkout.h"
#include "CrankfiveFixtures.h"
#include "FitFileBuilder.h"
#include "Gzip.h"
#include "JouleFixtures.h"
#include "RawPacketFile.h"
#include "SdxWriter.h"
#include "SrmFixtures.h"
#include "SrmRawFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
// Set once in main from the command-line argument; every path writeSeed builds is relative to it.
QDir root;

// Creates <root>/<target> as needed and writes the seed there. A failure to open, or a short
// write, ends the program with status 1; seeds already written stay on disk.
void writeSeed(const QString &target, const QString &name, const QByteArray &bytes)
{
    root.mkpath(target);
    QFile file(root.filePath(target + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
}

// Writes the packets into an in-memory buffer through CPacket::SerializePackets and returns the
// bytes written.
QByteArray serialised(const std::vector<CPacket> &packets, RawFileType type)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CPacket::SerializePackets(&buffer, packets, type);
    return buffer.data();
}

// Two short rides with every kind of content the SDX writer knows.
QByteArray sdxFile()
{
    // The vector owns the workouts; the writer later gets only borrowed pointers collected from
    // it.
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    for (int ride = 0; ride < 2; ++ride) {
        auto workout = std::make_unique<CSdxWorkout>();
        // The two rides start a day apart and are otherwise built alike.
        workout->setTime(QDateTime(QDate(2024, 4, 2 + ride), QTime(7, 30), Qt::UTC));
        workout->setSportType(QStringLiteral("Bike"));
        workout->setDuration(20);
        workout->setDistance(150.5);
        workout->setAthleteName(QStringLiteral("Ann"));
        auto *device = new CSdxDevice(QStringLiteral("SN-1"), QStringLiteral("Velantro"),
                                      QStringLiteral("Seed"));
        device->setInterval(1.0);
        device->ExtensionsAppend(CSdxExtension(QStringLiteral("firmware"), QStringLiteral("1.2")));
        workout->setDevice(device);
        workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap 1"), 0, 10, 75.0));
        workout->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
        workout->summary().addMinMaxAvg(QStringLiteral("Power"), 0, 300, 150);
        workout->setFigure(QStringLiteral("Work"), 12.5);
        // Ten samples with time offsets 0, 2, up to 18 and distances 0 up to 135.45, so the seed
        // passes requireTimesRunForward.
        for (int i = 0; i < 10; ++i) {
            CSdxSample sample;
            sample.AddValue(SdxChannel::TimeOffset, float(i * 2));
            sample.AddValue(SdxChannel::Power, float(100 + i * 10));
            sample.AddValue(SdxChannel::HeartRate, float(120 + i));
            sample.AddValue(SdxChannel::Distance, float(i * 15.05));
            // Only the fourth sample carries an extension, so the file mixes samples with and
            // without one.
            if (i == 3)
                sample.ExtensionsAppend(CSdxExtension(QStringLiteral("lap"), quint16(1)));
            workout->SamplesAppend(sample);
        }
        workouts.push_back(std::move(workout));
    }
    QList<const CSdxWorkout *> list;
    for (const auto &workout : workouts)
        list.append(workout.get());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SdxWriter().write(&buffer, list, QStringLiteral("seed"));
    return buffer.data();
}

// A HubMeter raw file of format code: settings, time and data records.
QByteArray hubMeterFile(quint8 formatCode, const QByteArray &records)
{
    // The format code sits between the fixed leading bytes and two fixed bytes, and the records
    // follow them.
    return QByteArray::fromHex("1201180300") + "WVU" + char(formatCode) +
           QByteArray::fromHex("0100") + records;
}

QByteArray hubMeterRides()
{
    const QByteArray settings = QByteArray::fromHex("400830010000");
    const QByteArray start = QByteArray::fromHex("600c070f0800");
    const QByteArray later = QByteArray::fromHex("600c070f0a00");
    const QByteArray data = QByteArray::fromHex("831123f45a96");
    // After the settings record, 20 data records follow the first time record and 5 follow the
    // second; 0x63 matches the seed's file name.
    return hubMeterFile(0x63, settings + start + data.repeated(20) + later + data.repeated(5));
}

QByteArray hubMeter80Ride()
{
    // Only one time record and 20 data records, written with format code 0x80.
    return hubMeterFile(0x80, QByteArray::fromHex("000f30010000") +
                                  QByteArray::fromHex("100c070f0800") +
                                  QByteArray::fromHex("4110c8c85a8c").repeated(20));
}

QByteArray jouleGpsFile()
{
    using namespace joule::test;
    using namespace Joule;
    const QDateTime start(QDate(2024, 4, 2), QTime(7, 30), Qt::LocalTime);
    QByteArray record = gpsRecord();
    joule::test::put<quint64>(record, 24, 1000);
    // An Identify packet first, then a header page, a page holding two records and a last page
    // holding one.
    std::vector<CPacket> packets{
        CPacket(Command::Identify,
                JoulePacket::build(Command::Identify, QByteArray("\x13\x15\0\0\0", 5))),
        CPacket(Command::Page, gpsHeader(start, 2, "ANN", 512)),
        CPacket(Command::Page, page(1, record + record)),
        CPacket(Command::Page, page(LastPage, record))};
    return serialised(packets, {27, 0});
}

QByteArray joule10File()
{
    using namespace joule::test;
    using namespace Joule;
    const QDateTime start(QDate(2024, 4, 2), QTime(7, 30), Qt::LocalTime);
    // The time record goes first, followed by five data records whose second value is 0, 10, 20,
    // 30 and 40.
    QList<QByteArray> records{joule10TimeRecord(start)};
    for (int i = 0; i < 5; ++i)
        records.append(joule10Record(0, quint32(i * 10)));
    // The header gets the number of records, here 6: the time record plus five data records.
    QByteArray header = joule10Header(start, 5, quint16(records.size()));
    // Only the first 600 bytes of the header go into its page packet.
    std::vector<CPacket> packets{CPacket(Command::Page, header.left(600)),
                                 CPacket(Command::Page, joule10Page(LastPage, records, 512))};
    return serialised(packets, {28, 0});
}

QByteArray cranksixFile(bool powerControl7)
{
    using namespace cranksix::test;
    // Two training files, the first with 20 records and the second with 12, end up in one raw
    // file.
    QList<QByteArray> frames = trainingFile(0, 1000, records(20));
    frames += trainingFile(3600, 500, records(12));
    // The writer takes a path, so the bytes go through a temporary file that is read back and then
    // removed.
    const QString path = QDir::temp().filePath(QStringLiteral("make_seeds_cranksix.raw"));
    cranksix::SrmRawFile::write(path, packets(frames), powerControl7);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // QFile::remove closes the open file before deleting it, so the bytes already read are
    // unaffected.
    file.remove();
    return bytes;
}

QByteArray crankfiveFile()
{
    using namespace crankfive::test;
    using namespace crankfive;
    // A wake packet first, then three block packets whose time differs only in the last argument,
    // 0 to 2.
    std::vector<CPacket> packets{CPacket(WakePacket, plainValue('O', 11300))};
    for (int i = 0; i < 3; ++i)
        packets.emplace_back(BlockPacket, block(at(2024, 4, 2, 8, i)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RawPacketFile::write(&buffer, packets);
    return buffer.data();
}

QByteArray fitFile()
{
    FitFileBuilder builder;
    // Three message definitions, each followed by its data: one record for the first, ten for the
    // second and one for the third.
    builder.define(0, 0, {{0, 1, 0x00}, {1, 2, 0x84}, {4, 4, 0x86}})
        .data(0, FitFileBuilder::u8(4) + FitFileBuilder::u16(1) + FitFileBuilder::u32(1e9))
        .define(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {7, 2, 0x84}, {5, 4, 0x86}});
    // The ten records step their first three values by one each and the last by 500, for example
    // 0, 500 up to 4500.
    for (int i = 0; i < 10; ++i)
        builder.data(
            1, FitFileBuilder::u32(quint32(1e9 + i)) + FitFileBuilder::u8(quint8(120 + i)) +
                   FitFileBuilder::u16(quint16(200 + i)) + FitFileBuilder::u32(quint32(i * 500)));
    builder.define(2, 18, {{2, 4, 0x86}, {7, 4, 0x86}, {5, 1, 0x00}})
        .data(2, FitFileBuilder::u32(1e9) + FitFileBuilder::u32(10000) + FitFileBuilder::u8(2));
    return builder.file();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2 before any seed is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    root = QDir(QString::fromLocal8Bit(argv[1]));

    // Inputs used by more than one target are built once and shared, so those targets start from
    // identical bytes.
    const QByteArray sdx = sdxFile();
    const QByteArray sdxGz = Gzip::compress(sdx);
    const QByteArray rides = hubMeterRides();
    const QByteArray joule = jouleGpsFile();
    const QByteArray srm6 = cranksixFile(false);
    const QByteArray srm5 = crankfiveFile();

    writeSeed(QStringLiteral("sdx_reader"), QStringLiteral("two-rides.sdx"), sdx);
    writeSeed(QStringLiteral("gzip_inflate"), QStringLiteral("two-rides.sdx.gz"), sdxGz);
    // Two gzip members split at byte 300, so gzip_inflate starts from a file with more than one
    // member.
    writeSeed(QStringLiteral("gzip_inflate"), QStringLiteral("two-members.gz"),
              Gzip::compress(sdx.left(300)) + Gzip::compress(sdx.mid(300)));
    // qCompress puts a 4-byte length before a zlib stream; dropping it leaves a bare zlib stream,
    // which the one-shot check in gzip_inflate also accepts.
    writeSeed(QStringLiteral("gzip_inflate"), QStringLiteral("zlib-stream.z"),
              qCompress(sdx).mid(4));
    writeSeed(QStringLiteral("hubmeter_import"), QStringLiteral("format-63.raw"), rides);
    writeSeed(QStringLiteral("hubmeter_import"), QStringLiteral("format-80.raw"), hubMeter80Ride());
    writeSeed(QStringLiteral("joule_import"), QStringLiteral("gps.raw"), joule);
    writeSeed(QStringLiteral("joule_import"), QStringLiteral("joule10.raw"), joule10File());
    writeSeed(QStringLiteral("cranksix_import"), QStringLiteral("powercontrol6.raw"), srm6);
    writeSeed(QStringLiteral("cranksix_import"), QStringLiteral("powercontrol7.raw"),
              cranksixFile(true));
    writeSeed(QStringLiteral("crankfive_import"), QStringLiteral("powercontrol5.raw"), srm5);
    // The same bytes as the import seeds, so packet_file starts from files that the importers
    // already accept.
    writeSeed(QStringLiteral("packet_file"), QStringLiteral("joule-gps.raw"), joule);
    writeSeed(QStringLiteral("packet_file"), QStringLiteral("powercontrol6.raw"), srm6);
    writeSeed(QStringLiteral("fit_decoder"), QStringLiteral("ten-records.fit"), fitFile());
    // The converter's first byte picks the suffix: 0 .sdx, 1 .raw, 2 .sdx.gz, 3 .raw.gz.
    writeSeed(QStringLiteral("converter"), QStringLiteral("sdx"), '\0' + sdx);
    writeSeed(QStringLiteral("converter"), QStringLiteral("hubmeter-raw"), '\1' + rides);
    writeSeed(QStringLiteral("converter"), QStringLiteral("sdx-gz"), '\2' + sdxGz);
    writeSeed(QStringLiteral("converter"), QStringLiteral("crankfive-raw-gz"),
              '\3' + Gzip::compress(srm5));
    return 0;
}
