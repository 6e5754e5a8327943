// AskDia2 — the report parameter dialog
#pragma once
// ReportPromptDialog: the report parameter prompt. One row per field, label on the
// left, a text box or a list of choices on the right, "OK" and "Cancel"
// below.
#include <QDialog>
#include <QLineEdit>
#include <QList>

#include "runtime/screens/report_prompt.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kodavi {

// A text box of the prompt: keys filtered by the field's type, all text
// selected when it gets the focus.
class AskTextBox : public QLineEdit {
    Q_OBJECT
public:
    AskTextBox(int type, std::string picture, int maxLength, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int type_;
    std::string picture_;
    int maxLength_;
};

class ReportPromptDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPromptDialog(const report_prompt::AskRequest& request, QWidget* parent = nullptr);

    // Copies the typed texts and chosen entries into the request's fields.
    void ReadBack(report_prompt::AskRequest& request) const;

    QList<QLabel*> AskLabel;
    QList<AskTextBox*> AskTBox;
    QList<QComboBox*> AskCombo;
    QPushButton* okButton = nullptr;      // "OK", the default button
    QPushButton* cancelButton = nullptr;  // "Cancel"
};

// Shows the prompt modally; true when confirmed with "OK".
bool RunAskDia2(report_prompt::AskRequest& request);

// Makes ReportPromptDialog the prompt of report_prompt::AskParameters.
void InstallAskDia2();

}  // namespace kodavi
