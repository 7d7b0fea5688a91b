/*
 * Prepares a data folder for first use: it creates the folder and its queued and saved
 * sub-folders, then the application database, then stores the first account. Each failure is shown
 * in a box over m_parent. Only a failed database creation makes run return false, so a folder or
 * account problem still lets the program go on.
 */
#include "FirstRunSetup.h"

#include "ApplicationDatabase.h"
#include "QueueFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace {
// Looks the text up in the FirstRunSetup translation context, so these messages are translated as
// that class's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("FirstRunSetup", text);
}
} // namespace

bool FirstRunSetup::run(const QString &userName, const QString &password)
{
    QDir folder(m_dataFolder);
    if (!folder.mkpath(QStringLiteral(".")))
        QMessageBox::critical(m_parent, tr("Unable to continue"),
                              tr("Unable to create directories for the application's files."));
    QueueFolders::makeFolder(m_dataFolder, QueueFolders::queuedName());
    QueueFolders::makeFolder(m_dataFolder, QueueFolders::savedName());

    if (!m_database.createDatabase(m_dataFolder)) {
        QMessageBox::critical(m_parent, tr("Unable to continue"),
                              tr("Unable to create application database."));
        return false;
    }
    // createDatabase fills this path when it kept an old database file under another name; the
    // warning tells the user where that file now lives.
    if (!m_database.movedAsidePath().isEmpty()) {
        QMessageBox::warning(
            m_parent, tr("Application database replaced"),
            tr("The application database could not be opened. It was kept as \"%1\" and a new "
               "one was created; accounts and settings start afresh.")
                .arg(QDir::toNativeSeparators(m_database.movedAsidePath())));
    }

    // An empty name stores the translated "unknown" with no password, even if a password was
    // given.
    const bool named = !userName.isEmpty();
    if (!m_database.setUser(named ? userName : tr("unknown"), named ? password : QString()))
        QMessageBox::warning(
            m_parent, tr("Unable to add user"),
            tr("Unable to add the user.  Please try again using the configuration menus."));
    return true;
}
