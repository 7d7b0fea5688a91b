// The program's own persistent state in "application.dat": accounts, devices, settings.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;
class QSqlTableModel;

// Every call clears errorString() first; a call that fails leaves the reason there (the SQLite
// error, or why the file or folder could not be used).
class ApplicationDatabase
{
public:
    using Settings = QMap<QString, QString>;

    ApplicationDatabase();
    ~ApplicationDatabase();
    ApplicationDatabase(const ApplicationDatabase &) = delete;
    ApplicationDatabase &operator=(const ApplicationDatabase &) = delete;

    static QString connectionName();
    static QString fileName();

    // The named connection, opened when it is not open yet.
    QSqlDatabase database();
    // Why the last call failed; empty after a call that did not.
    QString errorString() const { return m_error; }

    // Opens the "application.dat" in folder and upgrades it; false when there is none or it
    // does not open.
    bool openDatabase(const QString &folder);
    // Creates a new "application.dat" with the full schema; false when a working database is
    // already there or the schema cannot be made. An existing file that does not open as a
    // database is never deleted: it is moved aside and its new path is kept in
    // movedAsidePath() so that the caller can tell the user.
    bool createDatabase(const QString &folder);
    QString movedAsidePath() const { return m_movedAsidePath; }

    bool getUsers(QSqlQueryModel *model);
    // An editable model on table "user" that writes only when submitted; the caller owns it.
    QSqlTableModel *createUsersTableModel();
    // The stored password and the stored spelling of a name; empty for a user that is not
    // there, which is no failure.
    QString userPassword(const QString &userName);
    QString findUserNoCase(const QString &userName);
    bool setUser(const QString &userName, const QString &password);
    void deleteAllUsers();
    bool setDevice(int deviceId, const QString &manufacturer, const QString &model);
    int getVersion(const QString &objectName);
    bool setVersion(const QString &objectName, int version);
    void loadSettings(const QString &section, Settings &values);
    bool saveSettings(const QString &section, const Settings &values);

    // The identity keys of the rides saved or uploaded under each account (WorkoutKey). A key
    // remembered twice is kept once.
    bool rememberSavedRide(const QString &userName, const QString &rideKey);
    bool isRideSaved(const QString &userName, const QString &rideKey);

    // The transform that turned version-1 stored passwords into plain text.
    static QString convertVersion1Password(const QString &stored);

private:
    // The connection, opened when it is not open yet; errorString() says why it is not open.
    QSqlDatabase connection();
    // Where "application.dat" in folder is; empty, with the reason, when the folder does not
    // exist or there is no SQLite driver.
    QString pathIn(const QString &folder);
    // The one column that statement selects for userName; empty when there is no such row.
    QString readUserColumn(const QString &statement, const QString &userName);

    QString m_movedAsidePath;
    QString m_error;
};
