// The program's main window: the account, device and port boxes and the workout queue.
#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QSqlQueryModel;
class VLAppContext;

namespace Ui {
class MainWindow;
}

class CMainWindowImpl : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainWindowImpl(QWidget *parent = nullptr);
    ~CMainWindowImpl() override;

    // False when the data folder or the application database could not be set up.
    bool isInitialised() const { return m_initialised; }
    // The save destination new workouts get: the forced one when set, else the options'.
    int defaultDestination() const { return m_defaultDestination; }
    int forcedDestination() const { return m_forcedDestination; }

public slots:
    // Arguments of this start or of a later one, joined with "|".
    void handleMessage(const QString &message);
    void onUserChanged(int index);
    void onDeviceChanged(int index);
    void onPortsChanged(int index);
    void onActionRefreshPorts();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool openOrCreateDatabase();
    void setUpForm();
    void fillBoxes(int userIndex);
    void storeSelections(int userIndex = -1);
    void applyOptions();
    void updateControls();

    VLAppContext &m_context;
    QString m_dataFolder;
    std::unique_ptr<Ui::MainWindow> m_ui;
    QSqlQueryModel *m_users;
    QLabel *m_hintLabel = nullptr;
    QLabel *m_queuedCount = nullptr;
    int m_defaultDestination = 1;
    int m_forcedDestination = 0;
    QString m_defaultSport;
    bool m_initialised = false;
};
