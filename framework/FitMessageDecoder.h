// Decodes the record headers, definition messages and data messages of chained FIT files in
// memory, keeping the messages and fields that FitProfile names.
#pragma once

#include "FitActivity.h"
#include "FitProfile.h"

#include <QCoreApplication>
#include <QSet>

#include <array>
#include <vector>

class FitByteReader;

class FitMessageDecoder
{
    Q_DECLARE_TR_FUNCTIONS(FitMessageDecoder)

public:
    // Decodes every chained file of the input into activity. False, with the reason in error,
    // when the input does not start with a FIT file header; whatever goes wrong later is added
    // to the activity's warnings and ends the decoding of that file, or of the chain, keeping
    // every complete message before it.
    bool decode(const uchar *bytes, qsizetype size, FitActivity &activity, QString *error);

private:
    static constexpr int LocalTypes = 16;

    // Where a used field sits within a data message, and how to read it.
    struct FieldPlan
    {
        int offset;
        int size;
        int baseType;
        const FitProfile::Field *field;
    };

    struct Definition
    {
        bool defined = false;
        quint16 global = 0;
        bool bigEndian = false;
        bool kept = false;
        // Bytes of a data message, developer fields included.
        int size = 0;
        int timestampOffset = -1;
        int timestampType = 0;
        std::vector<FieldPlan> fields;
    };

    void decodeFile(const uchar *data, qsizetype size);
    bool readDefinition(FitByteReader &reader, quint8 header);
    bool readDeveloperFields(FitByteReader &reader, Definition &definition);
    // compressedOffset is the five-bit time offset of a compressed-timestamp header, or -1.
    bool readData(FitByteReader &reader, int localType, int compressedOffset);
    void readField(const FieldPlan &plan, const uchar *at, bool bigEndian, FitMessage &message);
    // The time of a data message: its timestamp field when that holds a 32-bit timestamp (which
    // then becomes the base of later compressed timestamps), otherwise its compressed
    // timestamp if it has one.
    std::optional<double> messageTimestamp(const Definition &definition, const uchar *at,
                                           int compressedOffset);
    std::optional<double> compressedTimestamp(int offset);
    void keep(FitMessage &&message);
    void warn(const QString &text);

    FitActivity *m_activity = nullptr;
    int m_file = 0;
    std::array<Definition, LocalTypes> m_definitions;
    quint32 m_lastTimestamp = 0;
    bool m_hasTimestamp = false;
    // The accumulated distance of compressed speed and distance fields, in 1/16 m.
    quint32 m_distanceAccumulator = 0;
    quint32 m_lastDistance = 0;
    // The name field of the field description being read.
    QString m_fieldName;
    // Developer fields described so far, as developer data index * 256 + field number.
    QSet<int> m_describedFields;
};
