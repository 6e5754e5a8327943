/*
 * Builds the report parameter prompt from an AskRequest and hands the answers back. The
 * constructor lays out one row per field at fixed design positions. It creates both a filtering
 * text box and a choice list for every row and hides whichever the field does not use. ReadBack
 * then copies the values into the same request by row index. RunAskDia2 shows the dialog modally
 * and reads back only on OK, and InstallAskDia2 registers RunAskDia2 as the prompt handler.
 */
#include "runtime/qt/report_prompt_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kodavi {

namespace {

// The prompt's design measures, in twips (15 to a pixel on a 96 dpi screen).
constexpr int kTwipsPerPixel = 15;
// Integer division truncates: 800/15 gives 53 pixels, 4000/15 gives 266, 6600/15 gives 440, 50/15
// gives 3 and 400/15 gives 26.
constexpr int kLabelLeft = 800 / kTwipsPerPixel;
constexpr int kBoxLeft = 4000 / kTwipsPerPixel;
constexpr int kWindowWidth = 6600 / kTwipsPerPixel;
constexpr int kRightGap = 50 / kTwipsPerPixel;
constexpr int kBottomGap = 400 / kTwipsPerPixel;

}  // namespace

AskTextBox::AskTextBox(int type, std::string picture, int maxLength, QWidget* parent)
    : QLineEdit(parent), type_(type), picture_(std::move(picture)), maxLength_(maxLength) {
    if (maxLength_ > 0) setMaxLength(maxLength_);
}

void AskTextBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Editing and moving keys (backspace, delete, arrows, Enter, Tab) carry
    // no printable text and pass untouched.
    if (text.isEmpty() || !text.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString accepted;
    for (char32_t c : text.toUcs4()) {
        if (report_prompt::FilterKey(type_, picture_, maxLength_, c))
            accepted += QString::fromUcs4(&c, 1);
    }
    // FilterKey refused every character, so the key is swallowed and the text stays unchanged.
    if (accepted.isEmpty()) {
        event->accept();
        return;
    }
    // When all characters passed, the normal handling runs; otherwise only the accepted subset is
    // inserted in place of the typed text.
    if (accepted == text) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    insert(accepted);
    event->accept();
}

void AskTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

ReportPromptDialog::ReportPromptDialog(const report_prompt::AskRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(request.title));
    setObjectName(QString::fromStdString(request.linkTopic));

    const int n = static_cast<int>(request.fields.size());
    // An unparented line edit that is never shown measures the default row height and the width of
    // 'N' in the current font.
    QLineEdit probe;
    const int rowHeight = probe.sizeHint().height();
    const int letterN = probe.fontMetrics().horizontalAdvance(QLatin1Char('N'));

    QWidget* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        const report_prompt::AskField& field = request.fields[static_cast<std::size_t>(i)];
        // Rows are 1.5 row heights apart after a one-row margin: with rowHeight 22, rows sit at
        // 22, 55 and 88.
        const int top = static_cast<int>((1 + 1.5 * i) * rowHeight);

        auto* label = new QLabel(QString::fromStdString(field.label), this);
        label->setGeometry(kLabelLeft, top, kBoxLeft - kLabelLeft - 4, rowHeight);
        AskLabel.append(label);

        auto* box = new AskTextBox(field.type, field.picture, field.maxLength, this);
        // One letter width per allowed character, plus one spare letter and 8 pixels, capped at
        // the window's right gap. For example, maxLength 10 with an 8-pixel 'N' gives 96, and no
        // box is wider than 440 - 3 - 266 = 171.
        const int wanted = (std::max(field.maxLength, 0) + 1) * letterN + 8;
        box->setGeometry(kBoxLeft, top, std::min(wanted, kWindowWidth - kRightGap - kBoxLeft),
                         rowHeight);
        AskTBox.append(box);

        auto* combo = new QComboBox(this);
        for (const std::string& choice : field.choices)
            combo->addItem(QString::fromStdString(choice));
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        combo->setGeometry(kBoxLeft, top,
                           std::min(combo->sizeHint().width(), kWindowWidth - kRightGap - kBoxLeft),
                           rowHeight);
        AskCombo.append(combo);

        // Both widgets exist for every row, so index i names the same field in AskLabel, AskTBox
        // and AskCombo, which ReadBack relies on.
        QWidget* shown = box;
        if (field.isList) {
            box->hide();
            shown = combo;
        } else {
            box->setText(QString::fromStdString(field.text));
            combo->hide();
        }
        if (previous) QWidget::setTabOrder(previous, shown);
        previous = shown;
    }

    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    const int buttonHeight = okButton->sizeHint().height();
    const int buttonWidth = std::max(okButton->sizeHint().width(), 80);
    // With no fields, lastTop falls back to the first row's top, so the button positions and
    // window height are still computed from one row.
    const int lastTop = static_cast<int>((1 + 1.5 * std::max(n - 1, 0)) * rowHeight);
    const int buttonsTop = lastTop + 2 * rowHeight + buttonHeight / 2;
    okButton->setGeometry(kWindowWidth / 2 - buttonWidth - 8, buttonsTop, buttonWidth, buttonHeight);
    cancelButton->setGeometry(kWindowWidth / 2 + 8, buttonsTop, buttonWidth, buttonHeight);
    if (previous) QWidget::setTabOrder(previous, okButton);
    QWidget::setTabOrder(okButton, cancelButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kWindowWidth, lastTop + 2 * rowHeight + kBottomGap + 2 * buttonHeight);
}

void ReportPromptDialog::ReadBack(report_prompt::AskRequest& request) const {
    // Stops at the shorter of the fields and the boxes; a list with no entries reads back as
    // choice 0 instead of -1.
    for (int i = 0; i < static_cast<int>(request.fields.size()) && i < AskTBox.size(); ++i) {
        report_prompt::AskField& field = request.fields[static_cast<std::size_t>(i)];
        if (field.isList)
            field.choice = std::max(AskCombo[i]->currentIndex(), 0);
        else
            field.text = AskTBox[i]->text().toStdString();
    }
}

bool RunAskDia2(report_prompt::AskRequest& request) {
    // Parented to whatever window is active, which may be none; on Cancel or close the request is
    // left untouched.
    ReportPromptDialog dialog(request, QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ReadBack(request);
    return true;
}

void InstallAskDia2() {
    report_prompt::SetAskHandler(&RunAskDia2);
}

}  // namespace kodavi
