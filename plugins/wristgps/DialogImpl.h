// The watch's settings dialog: every tab of the settings record, import and export of settings
// files, setting the watch's clock, and saving back to the watch.
#pragma once

#include "SettingsBindings.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class WristGpsDevice;

class DialogImpl : public QDialog
{
    Q_OBJECT

public:
    DialogImpl(WristGpsDevice *device, QWidget *parent = nullptr);
    ~DialogImpl() override;

    // Reads the settings off the watch; the dialog is shown only after this succeeded.
    bool load();
    // Fills every control from the settings holder, in the record's own units.
    void fillControls();
    // Collects the controls into the settings holder and writes it to the watch.
    bool save();
    // The holder's record with the user's changes, leaving the holder as it is.
    SettingsRecord collected() const;

    bool importSettings(const QString &path);
    bool exportSettings(const QString &path);

    int firmwareVersion() const { return m_firmwareVersion; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *timeTab();
    QWidget *handsFreeTab();
    QWidget *intervalTab();
    QWidget *unitsTab();
    QWidget *sensorsTab();
    QWidget *userTab();
    QWidget *displayTab();
    QWidget *recoveryTab();
    QWidget *nutritionTab();
    QWidget *alarmTab();
    QWidget *zonesTab();
    QWidget *watchTab();
    QWidget *languageTab();

    QComboBox *addCombo(QWidget *page, const QString &name, const QStringList &items);
    void unitsChanged();
    void onImport();
    void onExport();
    void onSetDateTime();
    void showIncompleteNotice();
    QList<SettingsBinding *> bindings() const;

    WristGpsDevice *m_device;
    QTabWidget *m_tabs;
    QLabel *m_version = nullptr;
    QComboBox *m_timeFormat = nullptr;
    QList<QComboBox *> m_unitCombos;
    std::vector<std::unique_ptr<SettingsBinding>> m_bindings;
    // Bindings that are widgets of the dialog, owned by it.
    QList<SettingsBinding *> m_widgetBindings;
    int m_firmwareVersion = 0;
    bool m_filled = false;
    bool m_showingRecord = false;
};
