// The save options form: default destination, where and how Folder saves are written, default
// sport and the confirmation before saving.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

class UserOptions : public QWidget
{
    Q_OBJECT

public:
    explicit UserOptions(QWidget *parent = nullptr);

    // The sports offered, in the order shown; each is the item's text and data.
    static QStringList sports();

public slots:
    // Writes "SaveTo", "export/folder", "export/format", "DefaultSport" and "ConfirmFileUpload"
    // from the form; an empty folder leaves the stored one as it is.
    void apply();

private:
    void fillSaveTo();
    void fillSports();
    void fillExportFormats();
    void chooseExportFolder();

    QComboBox *m_saveTo;
    QLineEdit *m_exportFolder;
    QComboBox *m_exportFormat;
    QComboBox *m_defaultSport;
    QCheckBox *m_confirmSave;
};
