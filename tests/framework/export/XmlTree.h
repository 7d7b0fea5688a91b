// An XML document read into a tree, and a check of each element's children against the order
// and counts that a schema's sequences require.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <vector>

struct XmlNode
{
    QString namespaceUri;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<XmlNode> children;

    // The first child of a name, or null.
    const XmlNode *child(const QString &childName) const;
    // Every child of a name, in document order.
    std::vector<const XmlNode *> all(const QString &childName) const;
    // The text of the first child of a name, a null string without one.
    QString childText(const QString &childName) const;
};

// One element of a schema's sequence: its name and how often it may appear.
struct XmlParticle
{
    QString name;
    int minOccurs = 0;
    int maxOccurs = 1; // -1: unbounded
};

// The content of an element kind: its namespace, the sequence of its children, and the
// attributes it must carry. An element whose children the schema leaves open (extensions)
// has open set.
struct XmlElementRule
{
    QString namespaceUri;
    std::vector<XmlParticle> sequence;
    QStringList requiredAttributes;
    bool open = false;
};

class XmlTree
{
public:
    // Reads the document; false, with the reader's message in error, when it is not well formed.
    static bool read(const QByteArray &bytes, XmlNode &root, QString *error);

    // Checks the element and everything below it against the rules (by element name): each
    // element with children needs a rule, its children must follow the rule's sequence in
    // order and within their counts and be in its namespace. Elements below an open element
    // are checked only when a rule names them. Returns the faults found, empty when none.
    static QStringList check(const XmlNode &node, const QMap<QString, XmlElementRule> &rules);
};
