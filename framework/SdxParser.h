// Reads an SDX file into a document of workouts.
#pragma once

#include "CSdxDocument.h"

#include <QString>

class QIODevice;

class SdxParser
{
public:
    // The device must be open for reading; the parser does not take ownership.
    explicit SdxParser(QIODevice *device);

    // True when the whole input was a valid SDX file; on false the document is empty and
    // errorString() says why.
    bool parse();
    CSdxDocument &document() { return m_document; }
    QString errorString() const { return m_error; }

private:
    QIODevice *m_device;
    CSdxDocument m_document;
    QString m_error;
};
