// "Manage User Accounts": the list of web-service accounts, with add, edit, delete and the SSL
// switch of the web service.
#pragma once

#include <QDialog>
#include <QModelIndex>

class QCheckBox;
class QDialogButtonBox;
class QSqlRecord;
class QSqlTableModel;
class QTableView;
class QToolButton;

class UsersDlg : public QDialog
{
    Q_OBJECT

public:
    // model is the accounts table model of the application database (the caller keeps owning
    // it); currentRow is the row of the account chosen in the main window.
    UsersDlg(QSqlTableModel *model, int currentRow, QWidget *parent = nullptr);

    // The data folder whose account folders follow a new account's capitals; the program's
    // data folder unless set.
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    QString dataFolder() const { return m_dataFolder; }

    // The row of the selected account, -1 when none is.
    int currentRow() const;

public slots:
    void on_tableView_doubleClicked(const QModelIndex &index);
    void onUseSSLChanged();
    void addUser();
    void deleteUser();
    void primeNewUser(int row, QSqlRecord &record);
    void userNameChanged(const QString &name);
    void passwordChanged(const QString &password);

private:
    // Sets one field of the current row, writes the row back and submits; a failed submit is
    // shown and undone. False when nothing was stored.
    bool setField(const QString &field, const QString &text);
    bool applyUserName(const QString &name);
    // Shows why the submit failed and drops the changes that were not stored.
    void showSaveError();
    // Reads the table again and selects row, or the last row when fewer remain.
    void refresh(int row);
    void selectRow(int row);

    QSqlTableModel *m_model;
    QTableView *m_tableView;
    QToolButton *m_add;
    QToolButton *m_delete;
    QCheckBox *m_useSSL;
    QDialogButtonBox *m_buttonBox;
    QString m_dataFolder;
};
