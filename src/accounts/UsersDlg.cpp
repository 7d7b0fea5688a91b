// "Manage User Accounts": the list of web-service accounts, with add, edit, delete and the SSL
// switch of the web service.
#include "UsersDlg.h"

#include "AccountFolders.h"
#include "CUserCredsDlg.h"
#include "DataFolder.h"
#include "ProgramSettings.h"
#include "ServiceBranding.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Column names of the user table, shared by the record reads, header text and column lookups.
const QString UserNameField = QStringLiteral("username");
const QString PasswordField = QStringLiteral("password");
} // namespace

// The data folder is taken at construction; setDataFolder can replace it before any name is
// applied.
UsersDlg::UsersDlg(QSqlTableModel *model, int currentRow, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_tableView(new QTableView(this))
    , m_add(new QToolButton(this))
    , m_delete(new QToolButton(this))
    , m_useSSL(new QCheckBox(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok, this))
    , m_dataFolder(DataFolder::path())
{
    setObjectName(QStringLiteral("dlgUsers"));
    setWindowTitle(tr("Manage User Accounts"));
    setWindowIcon(ServiceBranding::applicationIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_add->setObjectName(QStringLiteral("tbAdd"));
    m_add->setText(tr("Add"));
    m_add->setToolTip(tr("Add/Create a new user account."));
    m_delete->setObjectName(QStringLiteral("tbDelete"));
    m_delete->setText(tr("Delete"));
    m_delete->setToolTip(tr("Remove/Delete the selected user account."));
    m_useSSL->setObjectName(QStringLiteral("chkUseSSL"));
    m_useSSL->setText(tr("Use Secure Sockets (SSL) communication to server"));
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_add);
    tools->addWidget(m_delete);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tableView);
    layout->addLayout(tools);
    layout->addWidget(m_useSSL);
    layout->addWidget(m_buttonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Edits reach the file only through the account dialog and an explicit submit.
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Only the username column gets a readable header, since the other columns are hidden.
    m_model->setHeaderData(m_model->fieldIndex(UserNameField), Qt::Horizontal, tr("Username"));
    m_tableView->setModel(m_model);
    // userid and password are hidden from view but stay in the model; the double-click handler
    // reads the password from the record.
    m_tableView->setColumnHidden(m_model->fieldIndex(QStringLiteral("userid")), true);
    m_tableView->setColumnHidden(m_model->fieldIndex(PasswordField), true);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // No in-place editing, so names and passwords change only through the account dialog.
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setMinimumSize(320, 180);
    // Selects the main window's account, limited to the existing rows, and sets the Delete
    // button's state.
    refresh(currentRow);

    // Set before toggled is connected, so this first check does not write the setting back.
    m_useSSL->setChecked(ProgramSettings::useSsl());

    // insertRow emits primeInsert, which gives the new row its placeholder name.
    connect(m_model, &QSqlTableModel::primeInsert, this, &UsersDlg::primeNewUser);
    connect(m_add, &QToolButton::clicked, this, &UsersDlg::addUser);
    connect(m_delete, &QToolButton::clicked, this, &UsersDlg::deleteUser);
    connect(m_useSSL, &QCheckBox::toggled, this, &UsersDlg::onUseSSLChanged);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Hooks on_tableView_doubleClicked through the object name "tableView".
    QMetaObject::connectSlotsByName(this);
}

int UsersDlg::currentRow() const
{
    // An invalid current index gives row -1.
    return m_tableView->currentIndex().row();
}

void UsersDlg::on_tableView_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const QSqlRecord record = m_model->record(row);
    // With editing set, the name field is locked, so the name that comes back is the stored one.
    // applyUserName still rewrites it and updates the folders.
    CUserCredsDlg dialog(this, true);
    dialog.setUsername(record.value(UserNameField).toString());
    dialog.setPassword(record.value(PasswordField).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // setField writes to whichever row is current, so the clicked row is made current first.
    selectRow(row);
    if (applyUserName(dialog.username()))
        passwordChanged(dialog.password());
}

void UsersDlg::onUseSSLChanged()
{
    // Written as soon as the box is toggled, so closing the dialog does not undo it.
    ProgramSettings::setUseSsl(m_useSSL->isChecked());
}

void UsersDlg::addUser()
{
    CUserCredsDlg dialog(this, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new row goes after all existing accounts.
    const int row = m_model->rowCount();
    // Under manual submit, the row stays pending in the model until setField submits it.
    if (!m_model->insertRow(row))
        return;
    selectRow(row);
    // Without the name stored, the row is gone again; the password must not go to another row.
    if (applyUserName(dialog.username()))
        passwordChanged(dialog.password());
}

void UsersDlg::deleteUser()
{
    const int row = currentRow();
    // The last remaining account can never be deleted, and nothing happens when no row is
    // selected.
    if (m_model->rowCount() <= 1 || row < 0)
        return;
    // Only marks the row; submitAll is what removes it from the database.
    m_model->removeRow(row);
    if (!m_model->submitAll()) {
        showSaveError();
    }
    // Selects the row that moved into the deleted one's place, or the new last row. For example,
    // deleting row 2 of 3 leaves 2 rows, and qBound(0, 2, 1) selects row 1.
    refresh(row);
}

void UsersDlg::primeNewUser(int row, QSqlRecord &record)
{
    Q_UNUSED(row)
    record.setValue(UserNameField, tr("new user"));
}

void UsersDlg::userNameChanged(const QString &name)
{
    // The result is dropped, because a failed save has already been shown.
    applyUserName(name);
}

void UsersDlg::passwordChanged(const QString &password)
{
    setField(PasswordField, password);
}

bool UsersDlg::applyUserName(const QString &name)
{
    // When the name is not stored, nothing else happens; the account folders are left alone.
    if (!setField(UserNameField, name))
        return false;
    const int current = currentRow();
    QStringList others;
    // Gathers the names of all other accounts; the current row is skipped because its name is the
    // new one.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (row != current)
            others.append(m_model->record(row).value(UserNameField).toString());
    }
    AccountFolders::matchNameCase(m_dataFolder, name, others);
    return true;
}

bool UsersDlg::setField(const QString &field, const QString &text)
{
    const int row = currentRow();
    if (row < 0)
        return false;
    // Every column of the record is written back through setData, not just the changed field, so a
    // freshly inserted row gets all its values at once.
    QSqlRecord record = m_model->record(row);
    record.setValue(field, text);
    for (int column = 0; column < record.count(); ++column)
        m_model->setData(m_model->index(row, column), record.value(column), Qt::EditRole);
    // Submits every pending change, including a row inserted by addUser that was not stored yet.
    const bool saved = m_model->submitAll();
    if (!saved) {
        showSaveError();
    }
    // Rereading the table resets the model and clears the view's selection, so the row is selected
    // again whether or not the save worked.
    refresh(row);
    return saved;
}

void UsersDlg::showSaveError()
{
    QMessageBox::warning(this, tr("Error saving"),
                         tr("Failed to save results.<br>%1").arg(m_model->lastError().text()));
    // Drops every unsaved change, including an inserted row, so a failed add leaves no placeholder
    // account behind.
    m_model->revertAll();
}

void UsersDlg::refresh(int row)
{
    m_model->select();
    // With no rows, qBound gives 0 and selectRow ignores it. Otherwise row is limited to the last
    // existing row.
    selectRow(qBound(0, row, m_model->rowCount() - 1));
    // The same rule as deleteUser: at least two accounts must remain.
    m_delete->setEnabled(m_model->rowCount() > 1);
}

void UsersDlg::selectRow(int row)
{
    // Rows outside the table are ignored, so callers may pass -1.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current index goes on the username column because the other columns are hidden.
    m_tableView->setCurrentIndex(m_model->index(row, m_model->fieldIndex(UserNameField)));
    m_tableView->selectRow(row);
}
