// Finding a window's widgets by object name and choosing combo-box entries by text.
#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>

namespace testsupport {

template <class T> T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

// Makes the entry with this text current; false when the box is missing or lacks it.
inline bool choose(QComboBox *box, const QString &text)
{
    const int index = box ? box->findText(text) : -1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

} // namespace testsupport
