// A handler for ModalDriver::otherDialog that answers a file dialog with the given file.
#pragma once

#include <QFileDialog>
#include <QMetaObject>

#include <functional>

namespace testsupport {

inline std::function<bool(QWidget *)> chooseFile(const QString &path)
{
    return [path](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return false;
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
        return true;
    };
}

} // namespace testsupport
