// A handler for ModalDriver::otherDialog that answers a file dialog with the given file.
#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>

#include <functional>

namespace testsupport {

inline std::function<bool(QWidget *)> chooseFile(const QString &path)
{
    return [path](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return false;
        // selectFile() moves to the file's folder but leaves the name field alone while that
        // field has the focus, which it may or may not have yet: set the name directly.
        files->selectFile(path);
        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        // done() rather than accept(): accept() checks the typed name against the file system
        // and may open a question of its own, which nothing here would answer.
        QMetaObject::invokeMethod(
            files, [files] { static_cast<QDialog *>(files)->done(QDialog::Accepted); },
            Qt::QueuedConnection);
        return true;
    };
}

} // namespace testsupport
