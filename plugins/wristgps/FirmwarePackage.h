// A firmware file for the watch: "255", a two-digit version and two sections (type, length,
// image), checked against the file's size before anything is sent to the watch.
#pragma once

#include <QByteArray>
#include <QString>

class FirmwarePackage
{
public:
    static constexpr int OldestInstallable = 26;

    struct Section
    {
        quint16 type = 0;
        QByteArray image;
        // The file name on the watch's drive: "M255F000.bin" or "M255C000.bin".
        QString fileName() const;
    };

    // Reads a whole file; false when it is no firmware package for the watch, older than
    // OldestInstallable, or its sections do not fill it exactly with the two different types.
    bool read(const QByteArray &file);
    int version() const { return m_version; }
    const Section &section(int index) const { return m_sections[index]; }

private:
    int m_version = 0;
    Section m_sections[2];
};
