// A read-only dialog with the device check's findings, one a line, and a button to look again.
#pragma once

#include "DeviceDoctor.h"

#include <QDialog>

class QPlainTextEdit;

class DeviceCheckDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeviceCheckDialog(const DoctorInputs &inputs, QWidget *parent = nullptr);

private:
    void refresh();

    DoctorInputs m_inputs;
    QPlainTextEdit *m_lines;
};
