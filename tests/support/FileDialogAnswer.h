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
        // done() rather than accept(): accept() checks the typed name against the file system
        // and may open a question of its own, which nothing here would answer.
        QMetaObject::invokeMethod(
            files, [files] { static_cast<QDialog *>(files)->done(QDialog::Accepted); },
            Qt::QueuedConnection);
        return true;
    };
}

} // namespace testsupport
