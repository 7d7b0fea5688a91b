// The compact sample and the workout copy: values by channel, extensions, deep copies.
#include "CSdxWorkout.h"

#include <QtTest>

class TestSdxSample : public QObject
{
    Q_OBJECT

private slots:
    void valuesByChannel();
    void orderOfAddingDoesNotMatter();
    void copiesAreDeep();
};

void TestSdxSample::valuesByChannel()
{
    CSdxSample sample;
    // A channel that was never set reads as 0.
    QCOMPARE(sample.Value(SdxChannel::Power), 0.0f);
    sample.AddValue(SdxChannel::Power, 100);
    // Setting a channel again replaces its value, so the count stays 1.
    sample.AddValue(SdxChannel::Power, 250);
    QCOMPARE(sample.ValueCount(), 1);
    QCOMPARE(sample.Value(SdxChannel::Power), 250.0f);

    // Channel -1 and SdxChannel::Count are both ignored, leaving only bit 0 (Power) in the mask.
    sample.AddValue(-1, 5);
    sample.AddValue(SdxChannel::Count, 5);
    QCOMPARE(sample.ChannelMask(), 1u);

    // More channels than fit inline.
    for (int channel = 31; channel >= 1; channel -= 3)
        sample.AddValue(channel, float(channel) + 0.5f);
    QCOMPARE(sample.ValueCount(), 12);
    for (int channel = 31; channel >= 1; channel -= 3)
        QCOMPARE(sample.Value(channel), float(channel) + 0.5f);
    QVERIFY(!sample.HasValue(30));
    QCOMPARE(sample.Value(30), 0.0f);

    sample.RemoveValue(16);
    // Removing channel 30, which was never set, does nothing, so only the removal of 16 lowers the
    // count to 11.
    sample.RemoveValue(30);
    QCOMPARE(sample.ValueCount(), 11);
    QVERIFY(!sample.HasValue(16));
    // The neighbours of the removed channel keep their values.
    QCOMPARE(sample.Value(13), 13.5f);
    QCOMPARE(sample.Value(19), 19.5f);
    QCOMPARE(sample.Value(SdxChannel::Power), 250.0f);
}

void TestSdxSample::orderOfAddingDoesNotMatter()
{
    CSdxSample a;
    a.AddValue(SdxChannel::TimeOffset, 1);
    a.AddValue(SdxChannel::Power, 2);
    a.AddValue(31, 3);
    a.AddValue(SdxChannel::Speed, 4);
    CSdxSample b;
    b.AddValue(SdxChannel::Speed, 4);
    b.AddValue(31, 3);
    b.AddValue(SdxChannel::Power, 2);
    b.AddValue(SdxChannel::TimeOffset, 1);
    // Equality compares values by channel, not by the order in which they were added.
    QVERIFY(a == b);
    b.AddValue(SdxChannel::Speed, 4.5f);
    QVERIFY(a != b);
    b.AddValue(SdxChannel::Speed, 4);
    // Speed is restored first, so only the extension makes the samples unequal.
    b.ExtensionsAppend(CSdxExtension(QStringLiteral("x"), quint16(1)));
    QVERIFY(a != b);
}

void TestSdxSample::copiesAreDeep()
{
    CSdxSample original;
    original.AddValue(SdxChannel::Power, 1);
    // ExtensionsAppend takes a heap pointer here and a value in the lines below.
    original.ExtensionsAppend(new CSdxExtension(QStringLiteral("lap"), quint16(3)));

    CSdxSample copy(original);
    copy.ExtensionsAppend(CSdxExtension(QStringLiteral("note"), QStringLiteral("x")));
    copy.AddValue(SdxChannel::Power, 2);
    // Changes made to the copy do not reach the original.
    QCOMPARE(original.ExtensionsCount(), 1);
    QCOMPARE(original.Value(SdxChannel::Power), 1.0f);

    CSdxSample assigned;
    assigned = copy;
    QVERIFY(assigned == copy);
    copy.ExtensionsAppend(CSdxExtension(QStringLiteral("more"), quint16(4)));
    // assigned keeps lap and note only; the extension appended to copy after the assignment does
    // not reach it.
    QCOMPARE(assigned.ExtensionsCount(), 2);
    QCOMPARE(assigned.ExtensionAt(1).text(), QStringLiteral("x"));

    CSdxWorkout workout;
    // Without a device the name is null, so the queue adds nothing to the comment.
    QVERIFY(workout.device().isNull());
    // With the model left null, device() gives just the make, as checked below.
    workout.setDevice(new CSdxDevice(QStringLiteral("1"), QStringLiteral("Make"), QString()));
    workout.SamplesAppend(original);
    CSdxWorkout workoutCopy(workout);
    QVERIFY(workoutCopy == workout);
    // The copy holds its own device, so changes made through it leave the original alone.
    QVERIFY(workoutCopy.sdxDevice() != workout.sdxDevice());
    workoutCopy.sdxDevice()->setModel(QStringLiteral("Other"));
    workoutCopy.SampleAt(0).ExtensionsAppend(CSdxExtension(QStringLiteral("y"), quint16(9)));
    QCOMPARE(workout.device(), QStringLiteral("Make"));
    QCOMPARE(workout.SampleAt(0).ExtensionsCount(), 1);
    // Changing the copy's device and sample makes the two workouts differ.
    QVERIFY(!(workoutCopy == workout));
}

QTEST_GUILESS_MAIN(TestSdxSample)
#include "tst_sdxsample.moc"
