// The frame of one download, erase or update: its progress dialog, the call into the plug-in and
// the warning box that reports a failure.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class ProgressDlg;
class QWidget;

class DeviceOperation
{
    Q_DECLARE_TR_FUNCTIONS(DeviceOperation)

public:
    enum Kind { Download, Erase, Update };
    enum Outcome { Succeeded, Failed, Threw };

    // displayName names the device in the dialog and in the boxes.
    DeviceOperation(Kind kind, QWidget *window, const QString &displayName);
    ~DeviceOperation();
    DeviceOperation(const DeviceOperation &) = delete;
    DeviceOperation &operator=(const DeviceOperation &) = delete;

    // Shows the progress dialog for the port and calls the plug-in with it as context; anything
    // the plug-in throws is caught here. The dialog stays open for the caller's own reports.
    Outcome run(const QString &port, const std::function<bool(ProgressDlg *)> &call);
    ProgressDlg *dialog() const { return m_dialog.get(); }
    void hideDialog();
    // The warning box for a failed or thrown outcome: the plug-in's first error message, or the
    // operation's general text when the plug-in gave none.
    void reportFailure(Outcome outcome) const;

private:
    struct Texts;
    static const Texts &textsFor(Kind kind);

    const Texts &m_texts;
    QWidget *m_window;
    QString m_displayName;
    std::unique_ptr<ProgressDlg> m_dialog;
};
