// Workouts with known contents shared by the SDX tests and the fixture they read.
#include "SdxTestData.h"

#include <limits>

namespace SdxTestData {

std::unique_ptr<CSdxWorkout> fullWorkout()
{
    auto workout = std::make_unique<CSdxWorkout>();
    // The time carries 987 milliseconds, so a writer that drops or rounds the sub-second part
    // shows up in the round trip.
    workout->setTime(QDateTime(QDate(2023, 7, 14), QTime(5, 43, 21, 987), Qt::UTC));
    // 3725.125 has an exact binary fraction (0.125 is 1/8), so it can be compared exactly after it
    // is written and read back.
    workout->setDuration(3725.125);
    workout->setDistance(42195.5);
    workout->setAthleteName(QStringLiteral("Zoë Ångström"));
    workout->setAthleteWeight(61.3);
    workout->setSportType(QStringLiteral("Mtn Bike"));
    // The comment holds every XML special character, plus LF, CRLF and a tab, so escaping and
    // line-ending handling are both exercised.
    workout->setComment(
        QStringLiteral("Hills & <valleys> \"quoted\" 'single'\nsecond line\r\n\tend"));
    workout->setNotes(QStringLiteral("Notes: 温度 ≥ 30 °C, emoji \U0001F6B4"));
    workout->setWorkoutPrefix(QStringLiteral("zoe_"));
    workout->setWorkoutSuffix(QStringLiteral("_hills"));

    auto *device = new CSdxDevice(QStringLiteral("SN-0042"), QStringLiteral("CycleOps"),
                                  QStringLiteral("Joule GPS"));
    device->setInterval(1.0);
    device->ExtensionsAppend(
        CSdxExtension(QStringLiteral("firmware"), QStringLiteral("2.1 <beta>")));
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("wheel"), quint16(2096)));
    // 65535 is the largest quint16, the edge of the unsigned value an extension can hold.
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("max"), quint16(65535)));
    // A null QString value checks how an extension with no text is written.
    device->ExtensionsAppend(CSdxExtension(QStringLiteral("empty"), QString()));
    workout->setDevice(device);

    // The two laps meet at 600.25, and 600.25 + 3124.875 = 3725.125 gives the workout's duration;
    // only the first lap is given a distance.
    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap 1"), 0, 600.25, 5000.0));
    workout->SegmentsAppend(CSdxSegment(QStringLiteral("Lap & 2"), 600.25, 3124.875));
    workout->EventsAppend(CSdxEvent(0, CSdxEvent::Start));
    // The stop at 1800.5 and the restart at 1830.0 make a pause of 29.5 s.
    workout->EventsAppend(CSdxEvent(1800.5, CSdxEvent::Stop));
    workout->EventsAppend(CSdxEvent(1830.0, CSdxEvent::Start));
    workout->summary().addMinMaxAvg(QStringLiteral("Power"), 0, 812, 231.4);
    // The average 0.1 has no exact binary form, so a reader has to compare it with a tolerance or
    // read back the same printed text.
    workout->summary().addMinMaxAvg(QStringLiteral("Heart rate"), 92, 181, 0.1);

    // There are five samples, with time offsets 0 to 4 and power going 250, 251.5 … 256; position
    // is the same in each sample.
    for (int i = 0; i < 5; ++i) {
        CSdxSample sample;
        sample.AddValue(SdxChannel::TimeOffset, float(i));
        sample.AddValue(SdxChannel::Power, 250.0f + float(i) * 1.5f);
        sample.AddValue(SdxChannel::HeartRate, 140.0f + float(i));
        sample.AddValue(SdxChannel::Cadence, 90.0f);
        sample.AddValue(SdxChannel::Speed, 8.3f + float(i) * 0.01f);
        sample.AddValue(SdxChannel::Distance, float(i) * 8.3f);
        sample.AddValue(SdxChannel::Latitude, 47.376887f);
        sample.AddValue(SdxChannel::Longitude, 8.541694f);
        workout->SamplesAppend(sample);
    }
    return workout;
}

std::unique_ptr<CSdxWorkout> wideWorkout()
{
    auto workout = std::make_unique<CSdxWorkout>();
    workout->setTime(QDateTime(QDate(2023, 7, 15), QTime(18, 0, 0, 1), Qt::UTC));
    workout->setDuration(2.5);
    workout->setSportType(QStringLiteral("Run"));
    workout->setDevice(new CSdxDevice(QStringLiteral("w1"), QStringLiteral("Timex"), QString()));

    CSdxSample odd;
    odd.AddValue(SdxChannel::TimeOffset, 0.0f);
    odd.AddValue(SdxChannel::Power, 0.1f);
    // 1e-7 and 3.4e38 need exponent notation, and 3.4e38 lies just below the float maximum set on
    // Torque.
    odd.AddValue(SdxChannel::HeartRate, 1e-7f);
    odd.AddValue(SdxChannel::Cadence, 3.4e38f);
    odd.AddValue(SdxChannel::Speed, -2.75f);
    odd.AddValue(SdxChannel::Torque, std::numeric_limits<float>::max());
    odd.AddValue(SdxChannel::Elevation, -0.0001f);
    // 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is 16777216.
    odd.AddValue(SdxChannel::Distance, 16777217.0f);
    // min() is the smallest positive normal float and denorm_min() the smallest subnormal, so a
    // writer must print them without flushing them to zero.
    odd.AddValue(SdxChannel::Latitude, std::numeric_limits<float>::min());
    odd.AddValue(SdxChannel::Longitude, std::numeric_limits<float>::denorm_min());
    odd.AddValue(SdxChannel::Temperature, -40.0f);
    odd.AddValue(SdxChannel::PowerShare, 0.3333333f);
    // This channel is given by a raw number, not a named SdxChannel constant.
    odd.AddValue(31, 123456.789f);
    odd.ExtensionsAppend(CSdxExtension(QStringLiteral("lap"), quint16(1)));
    odd.ExtensionsAppend(CSdxExtension(QStringLiteral("note"), QStringLiteral("a&b<c>\"d\"")));
    workout->SamplesAppend(odd);

    // A sample with no values and no extensions goes between the others.
    CSdxSample empty;
    workout->SamplesAppend(empty);

    CSdxSample last;
    // The last time offset, 2.5, equals the workout's duration.
    last.AddValue(SdxChannel::TimeOffset, 2.5f);
    last.AddValue(30, -1e-30f);
    // This extension goes through the pointer overload of ExtensionsAppend; the first sample uses
    // the by-value form.
    last.ExtensionsAppend(new CSdxExtension(QStringLiteral("zero"), quint16(0)));
    workout->SamplesAppend(last);
    return workout;
}

std::unique_ptr<CSdxWorkout> bareWorkout()
{
    auto workout = std::make_unique<CSdxWorkout>();
    // The negative duration is the only field set; everything else keeps the model's defaults.
    workout->setDuration(-1.0);
    return workout;
}

} // namespace SdxTestData
