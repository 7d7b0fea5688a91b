// An empty home folder for one test: HOME and the XDG folders point into a temporary folder,
// and the settings store starts empty, so that nothing a test does reaches the real home.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

class ApplicationDatabase;

namespace testsupport {

class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // The program's data folder in this home: the documents folder's "Velantro/Logbridge".
    QString dataFolder() const;
    QString dataPath(const QString &relative) const;

private:
    QTemporaryDir m_folder;
};

using Account = QPair<QString, QString>;

// Sets up a data folder as an earlier start leaves it: "queued" and "saved", the application
// database and the accounts, as (name, password), in order. False when a step failed.
bool prepareDataFolder(ApplicationDatabase &database, const QString &folder,
                       const QList<Account> &accounts);

} // namespace testsupport
