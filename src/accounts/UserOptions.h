// The save options form: default destination, default sport and the confirmation before saving.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;

class UserOptions : public QWidget
{
    Q_OBJECT

public:
    explicit UserOptions(QWidget *parent = nullptr);

    // The sports offered, in the order shown; each is the item's text and data.
    static QStringList sports();

public slots:
    // Writes "SaveTo", "DefaultSport" and "ConfirmFileUpload" from the form.
    void apply();

private:
    void fillSaveTo();
    void fillSports();

    QComboBox *m_saveTo;
    QComboBox *m_defaultSport;
    QCheckBox *m_confirmSave;
};
