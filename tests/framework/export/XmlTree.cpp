// An XML document read into a tree, and a check of it against a schema's sequences.
#include "XmlTree.h"

#include <QXmlStreamReader>

// This is a linear search; the pointer points into children and is invalidated if that vector
// changes.
const XmlNode *XmlNode::child(const QString &childName) const
{
    for (const XmlNode &node : children) {
        if (node.name == childName)
            return &node;
    }
    return nullptr;
}

std::vector<const XmlNode *> XmlNode::all(const QString &childName) const
{
    std::vector<const XmlNode *> result;
    for (const XmlNode &node : children) {
        if (node.name == childName)
            result.push_back(&node);
    }
    return result;
}

QString XmlNode::childText(const QString &childName) const
{
    const XmlNode *node = child(childName);
    // The text stays null until characters are appended, so an element without text also yields a
    // null string.
    return node ? node->text : QString();
}

// Each open element is kept as a pointer in "open". Appending a child can reallocate only the
// parent's children, whose earlier entries are already closed, so the pointers on the stack stay
// valid.
bool XmlTree::read(const QByteArray &bytes, XmlNode &root, QString *error)
{
    QXmlStreamReader reader(bytes);
    std::vector<XmlNode *> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlNode *node = nullptr;
            // The first start element fills root itself, and each later element is appended to the
            // innermost open one.
            if (open.empty()) {
                node = &root;
                haveRoot = true;
            } else {
                open.back()->children.emplace_back();
                node = &open.back()->children.back();
            }
            node->namespaceUri = reader.namespaceUri().toString();
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            open.push_back(node);
            break;
        }
        case QXmlStreamReader::Characters:
            // Whitespace-only runs are dropped, so indentation does not become text. Text runs on
            // both sides of a child are joined into the parent's text.
            if (!open.empty() && !reader.isWhitespace())
                open.back()->text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        default:
            break;
        }
    }
    // On failure root may already hold a partial tree; error is written only when false is
    // returned.
    if (reader.hasError() || !haveRoot) {
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("no root element");
        return false;
    }
    return true;
}

QStringList XmlTree::check(const XmlNode &node, const QMap<QString, XmlElementRule> &rules)
{
    QStringList faults;
    const auto rule = rules.constFind(node.name);
    // An element without a rule passes only as a leaf, and the children of such an element are not
    // checked.
    if (rule == rules.constEnd()) {
        if (!node.children.empty())
            faults.append(QStringLiteral("%1 has children but no rule").arg(node.name));
        return faults;
    }
    if (node.namespaceUri != rule->namespaceUri)
        faults.append(QStringLiteral("%1 is in namespace %2").arg(node.name, node.namespaceUri));
    for (const QString &attribute : rule->requiredAttributes) {
        if (!node.attributes.hasAttribute(attribute))
            faults.append(QStringLiteral("%1 lacks the attribute %2").arg(node.name, attribute));
    }
    // Below an open element, order, counts and namespaces are not checked, only children that have
    // their own rule.
    if (rule->open) {
        for (const XmlNode &child : node.children) {
            if (rules.contains(child.name))
                faults += check(child, rules);
        }
        return faults;
    }

    // Matching is greedy and only moves forward. For example, with sequence a, b, the children a,
    // b, a leave the last a without a place, and the element's check stops there without checking
    // counts.
    size_t position = 0;
    std::vector<int> counts(rule->sequence.size(), 0);
    for (const XmlNode &child : node.children) {
        while (position < rule->sequence.size() && rule->sequence[position].name != child.name)
            ++position;
        if (position == rule->sequence.size()) {
            faults.append(QStringLiteral("%1 out of place in %2").arg(child.name, node.name));
            return faults;
        }
        if (child.namespaceUri != rule->namespaceUri)
            faults.append(QStringLiteral("%1 in %2 is in namespace %3")
                              .arg(child.name, node.name, child.namespaceUri));
        ++counts[position];
        faults += check(child, rules);
    }
    for (size_t i = 0; i < rule->sequence.size(); ++i) {
        const XmlParticle &particle = rule->sequence[i];
        // A maxOccurs of -1 leaves the upper bound out. A missing required child reports like "trk
        // holds 0 name".
        if (counts[i] < particle.minOccurs ||
            (particle.maxOccurs >= 0 && counts[i] > particle.maxOccurs))
            faults.append(
                QStringLiteral("%1 holds %2 %3").arg(node.name).arg(counts[i]).arg(particle.name));
    }
    return faults;
}
