// The frame of one download, erase or update: its progress dialog, the call into the plug-in and
// the warning box that reports a failure.
#include "DeviceOperation.h"

#include "ProgressDlg.h"

#include <QLoggingCategory>
#include <QMessageBox>

#include <exception>

// Messages from Info upward are on by default, so the warnings below get logged; debug output from
// this category stays off unless it is configured.
Q_LOGGING_CATEGORY(lcDeviceOperation, "logbridge.deviceoperation", QtInfoMsg)

struct DeviceOperation::Texts
{
    // Every text is an untranslated source string marked with QT_TRANSLATE_NOOP under the
    // DeviceOperation context, which tr() translates when it is shown; %1 is the display name.
    const char *dialogTitle;
    const char *genericTitle;
    const char *genericText;
    const char *specificTitle;
    const char *exceptionTitle;
    // Placed untranslated as %2 in the exception title.
    const char *code;
    // Only the download keeps its dialog's Cancel button.
    bool cancellable;
};

const DeviceOperation::Texts &DeviceOperation::textsFor(Kind kind)
{
    // Static locals, so the reference stored in m_texts stays valid for the object's whole
    // lifetime.
    static const Texts download = {
        QT_TRANSLATE_NOOP("DeviceOperation", "Download %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Download error"),
        QT_TRANSLATE_NOOP("DeviceOperation",
                          "An error occurred while attempting to download from the %1."),
        QT_TRANSLATE_NOOP("DeviceOperation", "Download error %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Download error %1 %2"),
        "0x387",
        true};
    static const Texts erase = {
        QT_TRANSLATE_NOOP("DeviceOperation", "Erase %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Erase error"),
        QT_TRANSLATE_NOOP("DeviceOperation", "An error occurred while attempting to erase the %1."),
        QT_TRANSLATE_NOOP("DeviceOperation", "Erase error %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Erase error %1 %2"),
        "0x387",
        false};
    static const Texts update = {
        QT_TRANSLATE_NOOP("DeviceOperation", "Update %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Update error"),
        QT_TRANSLATE_NOOP("DeviceOperation",
                          "An error occurred while attempting to update the %1."),
        QT_TRANSLATE_NOOP("DeviceOperation", "Update error %1"),
        QT_TRANSLATE_NOOP("DeviceOperation", "Update error %1 %2"),
        "0x386",
        false};
    switch (kind) {
    case Download:
        return download;
    case Erase:
        return erase;
    // Update, and any value outside the enum, gets the update texts.
    default:
        return update;
    }
}

DeviceOperation::DeviceOperation(Kind kind, QWidget *window, const QString &displayName)
    : m_texts(textsFor(kind))
    , m_window(window)
    , m_displayName(displayName)
{
}

DeviceOperation::~DeviceOperation() = default;

DeviceOperation::Outcome DeviceOperation::run(const QString &port,
                                              const std::function<bool(ProgressDlg *)> &call)
{
    // Each run replaces the dialog of any earlier run.
    m_dialog = std::make_unique<ProgressDlg>(m_window);
    m_dialog->setWindowTitle(tr(m_texts.dialogTitle).arg(m_displayName));
    m_dialog->setLabelText(tr("Intializing %1 on %2...").arg(m_displayName, port));
    if (!m_texts.cancellable)
        m_dialog->setCancelButton(nullptr);
    m_dialog->setValue(0);
    m_dialog->show();
    // Lets the dialog paint before the plug-in call blocks the event loop.
    QCoreApplication::processEvents();

    try {
        return call(m_dialog.get()) ? Succeeded : Failed;
    } catch (const std::exception &error) {
        qCWarning(lcDeviceOperation) << m_displayName << "threw:" << error.what();
    } catch (...) {
        qCWarning(lcDeviceOperation) << m_displayName << "threw an unknown exception";
    }
    // Both catch paths end here; the exception's message is only logged, and the box uses the
    // dialog's error text instead.
    return Threw;
}

void DeviceOperation::hideDialog()
{
    if (m_dialog)
        m_dialog->hide();
}

void DeviceOperation::reportFailure(Outcome outcome) const
{
    // Without a dialog, when no run came first, the generic text is used.
    const QString errorText = m_dialog ? m_dialog->errorText : QString();
    const QString generic = tr(m_texts.genericText).arg(m_displayName);
    if (outcome == Threw) {
        QMessageBox::warning(
            m_window, tr(m_texts.exceptionTitle).arg(m_displayName, QLatin1String(m_texts.code)),
            errorText.isEmpty() ? generic : errorText);
    } else if (outcome == Failed) {
        // Succeeded shows no box.
        if (errorText.isEmpty())
            QMessageBox::warning(m_window, tr(m_texts.genericTitle), generic);
        else
            QMessageBox::warning(m_window, tr(m_texts.specificTitle).arg(m_displayName), errorText);
    }
}
