// Rides that the export tests write and read back.
#include "ExportTestRides.h"

#include "CFitParser.h"
#include "SdxTestData.h"

#include <QFile>
#include <QtTest>

#include <charconv>

namespace {
// Names that begin with this prefix are fixture file names; load strips the prefix and reads the
// rest as a FIT file.
const QString FitPrefix = QStringLiteral("fit:");

// Recordings of a bike computer with a power meter, two running watches and a computer whose
// file has many laps.
const QStringList FitFiles = {
    QStringLiteral("Edge810-Vector-2013-08-16-15-35-10.fit"),
    QStringLiteral("activity-small-fenix2-run.fit"),
    QStringLiteral("garmin-fenix-5-run.fit"),
    QStringLiteral("event_timestamp.fit"),
};

// It fails the running test and returns null when the file cannot be opened, when the parser
// reports failure or when it yields no workout.
std::unique_ptr<CSdxWorkout> fromFit(const QString &name)
{
    QFile file(QStringLiteral(LOGBRIDGE_FIT_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // qFail only records the failure and does not leave the test, so the caller still has to
        // check for null.
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(file.fileName())), __FILE__,
                     __LINE__);
        return nullptr;
    }
    std::vector<std::unique_ptr<CSdxWorkout>> workouts;
    QString error;
    if (!CFitParser::ParseFitActivity(file.readAll(), workouts, &error) || workouts.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(name, error)), __FILE__, __LINE__);
        return nullptr;
    }
    // Only the first workout of the file is kept, and any others are dropped.
    return std::move(workouts.front());
}
} // namespace

namespace ExportTestRides {

// The FIT recordings come first and the made-up rides last, and this order is the order of the
// data rows.
QStringList names()
{
    QStringList result;
    for (const QString &file : FitFiles)
        result.append(FitPrefix + file);
    // These three names must match the strings that load compares against.
    result << QStringLiteral("joule-like full") << QStringLiteral("odd values")
           << QStringLiteral("trainer");
    return result;
}

void addRows()
{
    QTest::addColumn<QString>("ride");
    for (const QString &name : names())
        QTest::newRow(qPrintable(name)) << name;
}

std::unique_ptr<CSdxWorkout> load(const QString &name)
{
    // For example, "fit:event_timestamp.fit" loads the file "event_timestamp.fit" from the fixture
    // directory.
    if (name.startsWith(FitPrefix))
        return fromFit(name.mid(FitPrefix.size()));
    if (name == QLatin1String("joule-like full"))
        return SdxTestData::fullWorkout();
    if (name == QLatin1String("odd values"))
        return SdxTestData::wideWorkout();
    if (name == QLatin1String("trainer"))
        return trainerRide();
    // Any name that matches nothing fails the test, so a misspelt row name cannot pass unnoticed.
    QTest::qFail(qPrintable(QStringLiteral("no ride %1").arg(name)), __FILE__, __LINE__);
    return nullptr;
}

std::unique_ptr<CSdxWorkout> trainerRide()
{
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(QDateTime(QDate(2024, 1, 20), QTime(17, 5, 0), Qt::UTC));
    // The 120 samples at the device's 0.5 s interval cover exactly these 60 s, and the laps 0 +
    // 30.5 and 30.5 + 29.5 also end at 60.
    workout->setDuration(60);
    workout->setDistance(512.25);
    workout->setSportType(QStringLiteral("Bike"));
    auto *device = new CSdxDevice(QStringLiteral("70123"), QStringLiteral("Manufacturer 6"),
                                  QStringLiteral("7"));
    device->setInterval(0.5);
    workout->setDevice(device);
    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Warm-up"), 0, 30.5, 250.0));
    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Effort"), 30.5, 29.5));
    workout->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    workout->EventsAppend(CSdxEvent(40, CSdxEvent::Stop));
    workout->EventsAppend(CSdxEvent(45, CSdxEvent::Start));
    for (int i = 0; i < 120; ++i) {
        CSdxSample sample;
        // Power is left out when i % 17 == 5, that is at i = 5, 22, 39, 56, 73, 90 and 107.
        // Otherwise it runs from 180.4 to 269.4; for example, i = 13 gives 180 + 91 % 90 + 0.4 =
        // 181.4.
        if (i % 17 != 5)
            sample.AddValue(SdxChannel::Power, float(180 + (i * 7) % 90) + 0.4f);
        // Heart rate is left out at i = 0, 23, 46, 69, 92 and 115, so the very first sample lacks
        // it; the integer division makes it climb one beat every three samples, up to 159 at i =
        // 119.
        if (i % 23 != 0)
            sample.AddValue(SdxChannel::HeartRate, float(120 + i / 3));
        sample.AddValue(SdxChannel::Cadence, float(85 + i % 10));
        // The speed steps by 0.125 from 8.25 to 8.75, and every step is exact in binary.
        sample.AddValue(SdxChannel::Speed, 8.25f + float(i % 5) * 0.125f);
        sample.AddValue(SdxChannel::Torque, 21.5f);
        sample.AddValue(SdxChannel::Distance, float(i) * 4.25f);
        sample.AddValue(SdxChannel::Temperature, 19.0f);
        sample.AddValue(SdxChannel::PowerShare, 101.0f);
        workout->SamplesAppend(sample);
    }
    return workout;
}

float parseFloat(const QString &text, bool *ok)
{
    // Any character outside Latin-1 becomes '?', which from_chars rejects, so such text gives ok
    // false.
    const QByteArray bytes = text.toLatin1();
    float value = 0;
    // from_chars ignores the locale and accepts no leading '+' or whitespace. It does accept a '-'
    // sign and forms such as "inf" and "nan".
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    *ok = result.ec == std::errc() && result.ptr == bytes.constData() + bytes.size() &&
          !bytes.isEmpty();
    return value;
}

} // namespace ExportTestRides
