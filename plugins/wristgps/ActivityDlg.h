// Lists the activities on the watch's drive by start, newest first, and returns the picked ones.
#pragma once

#include <QDialog>

class QTableWidget;

class ActivityDlg : public QDialog
{
    Q_OBJECT

public:
    enum ItemType { StartItem = 0, PathItem = 1 };

    // folder: the drive's "ACTIVITY" folder.
    ActivityDlg(const QString &folder, QWidget *parent = nullptr);
    // The paths of the selected activities, in selection order.
    QStringList selectedPaths() const;
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table;
};
