// A named extra value of a sample or a device: either a text or an unsigned 16-bit number.
#pragma once

#include <QString>

class CSdxExtension
{
public:
    CSdxExtension(QString name, QString text)
        : m_name(std::move(name))
        , m_text(std::move(text))
    {
    }
    CSdxExtension(QString name, quint16 value)
        : m_name(std::move(name))
        , m_value(value)
        , m_isNumber(true)
    {
    }

    const QString &name() const { return m_name; }
    bool isNumber() const { return m_isNumber; }
    const QString &text() const { return m_text; }
    quint16 number() const { return m_value; }
    // The value as text, whichever kind it is.
    QString valueText() const { return m_isNumber ? QString::number(m_value) : m_text; }

    bool operator==(const CSdxExtension &other) const
    {
        return m_name == other.m_name && m_isNumber == other.m_isNumber && m_text == other.m_text &&
               m_value == other.m_value;
    }

private:
    QString m_name;
    QString m_text;
    quint16 m_value = 0;
    bool m_isNumber = false;
};
