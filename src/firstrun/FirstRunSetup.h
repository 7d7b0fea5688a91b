// Prepares a new data folder: its sub-folders, the application database and the first account.
#pragma once

#include <QString>

class ApplicationDatabase;
class QWidget;

class FirstRunSetup
{
public:
    FirstRunSetup(ApplicationDatabase &database, const QString &dataFolder, QWidget *parent)
        : m_database(database)
        , m_dataFolder(dataFolder)
        , m_parent(parent)
    {
    }

    // Runs the steps with an account of the given name (the translated "unknown" when empty);
    // failures are shown to the user. False when no database could be created.
    bool run(const QString &userName = QString(), const QString &password = QString());

private:
    ApplicationDatabase &m_database;
    QString m_dataFolder;
    QWidget *m_parent;
};
