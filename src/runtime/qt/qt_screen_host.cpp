/*
 * Presents each Screen as a fixed-size child window in the main window's multiple-document area.
 * It also answers the screen layer's requests for dialogs, status text, focus and pointer changes.
 * Each loaded screen has a map entry and a place in an opening-order list; the entry holds the
 * window, the ScreenForm, a pending focus, the centring point and any loop waiting on it.
 * LoadScreen creates the window hidden, ShowScreen sizes and shows it, and UnloadScreen removes it
 * and ends any wait. Activation runs through OnSubWindowActivated, and close boxes become the
 * screen's own close request.
 */
#include "runtime/qt/qt_screen_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/values/clock.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/date_picker.h"

namespace kodavi {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A paper source by its Windows bin code: Qt's order is Windows' own from
// the upper (only) bin to the large-capacity one.
int WindowsBin(QPrinter::PaperSource source) {
    // Sources before Cassette map to their Qt value plus one, for example the first, 0, gives 1.
    // Cassette, FormSource and CustomSource have their own codes, and every other source gives 0.
    switch (source) {
        case QPrinter::Cassette: return 14;
        case QPrinter::FormSource: return 15;
        case QPrinter::CustomSource: return 256;
        default: return source < QPrinter::Cassette ? static_cast<int>(source) + 1 : 0;
    }
}

// The sides by their Windows code; the printer's own choice (DuplexAuto) is
// taken as both sides on the long edge.
int WindowsDuplex(QPrinter::DuplexMode mode) {
    // DuplexLongSide and DuplexAuto both fall to the default, 2.
    switch (mode) {
        case QPrinter::DuplexNone: return 1;
        case QPrinter::DuplexShortSide: return 3;
        default: return 2;
    }
}

// The calendar pop-up: a click (or Enter) on a day chooses it; Escape or a
// click outside dismisses it.
class CalendarPopup : public QWidget {
public:
    // A Qt::Popup window closes on a click outside it; that hides it, and hideEvent then quits the
    // loop ShowCalendar waits in.
    explicit CalendarPopup(QWidget* parent) : QWidget(parent, Qt::Popup) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar = new QCalendarWidget(this);
        calendar->setObjectName("VNMonthView");
        calendar->setGridVisible(true);
        layout->addWidget(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, [this](QDate d) { Choose(d); });
        connect(calendar, &QCalendarWidget::activated, this, [this](QDate d) { Choose(d); });
    }
    // The day is recorded before closing, so the caller can tell a choice from a dismissal by
    // whether chosen is valid.
    void Choose(QDate d) {
        chosen = d;
        close();
    }
    QCalendarWidget* calendar;
    QDate chosen;
    QEventLoop loop;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // Each way the popup goes away passes here: a choice, Escape or a click outside.
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        loop.quit();
    }
};

}  // namespace

// Room a desktop's title bar takes beside the title: icon, the three
// buttons and margins.
constexpr int kTitleBarRoom = 160;

// A screen with no border and no control box gets a frameless child. Any other gets a title bar,
// where CustomizeWindowHint lets the listed hints choose the buttons. Close and system menu come
// only with the control box, so border None with a control box still shows a title and close
// button.
Qt::WindowFlags ScreenWindowFlags(const ViewDef& v) {
    Qt::WindowFlags f = Qt::SubWindow;
    if (v.border == BorderStyle::None && !v.controlBox) return f | Qt::FramelessWindowHint;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (v.controlBox) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (v.minButton) f |= Qt::WindowMinimizeButtonHint;
    if (v.maxButton) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// Resizes of the viewport drive recentring in eventFilter; activation of any child window reaches
// OnSubWindowActivated.
QtScreenHost::QtScreenHost(QMdiArea* area, QObject* parent) : QObject(parent), area_(area) {
    if (area_) {
        connect(area_, &QMdiArea::subWindowActivated, this,
                &QtScreenHost::OnSubWindowActivated);
        area_->viewport()->installEventFilter(this);
    }
}

// Ends every pending WaitForScreen loop so no caller stays blocked on a host being destroyed, and
// stops filtering the windows.
QtScreenHost::~QtScreenHost() {
    for (auto& [screen, entry] : screens_) {
        if (entry.window) entry.window->removeEventFilter(this);
        if (entry.loop) entry.loop->quit();
    }
}

// Labels may be null; text stored before the labels existed is put on them now.
void QtScreenHost::SetStatusLabels(QLabel* panel1, QLabel* panel2, QLabel* panel3) {
    panels_ = {panel1, panel2, panel3};
    for (int i = 0; i < 3; ++i)
        if (panels_[i]) panels_[i]->setText(Q(status_[i]));
}

ScreenForm* QtScreenHost::FormOf(const Screen& screen) const {
    auto it = screens_.find(const_cast<Screen*>(&screen));
    return it == screens_.end() ? nullptr : it->second.form.data();
}

QMdiSubWindow* QtScreenHost::WindowOf(const Screen& screen) const {
    auto it = screens_.find(const_cast<Screen*>(&screen));
    return it == screens_.end() ? nullptr : it->second.window.data();
}

// Linear search over the open screens; null, or a window this host did not make, gives nullptr.
Screen* QtScreenHost::ScreenOf(QMdiSubWindow* window) const {
    if (!window) return nullptr;
    for (const auto& [screen, entry] : screens_)
        if (entry.window == window) return screen;
    return nullptr;
}

QWidget* QtScreenHost::DialogParent() const {
    // The main window, never a child window that may be disabled meanwhile.
    return area_ ? area_->window() : nullptr;
}

// Loading twice replaces the first window; unloading the earlier entry also quits any wait on it.
void QtScreenHost::LoadScreen(Screen& screen) {
    UnloadScreen(screen);  // a window left from an earlier call, if any
    auto* form = new ScreenForm(screen);
    auto* window = new QMdiSubWindow(nullptr, ScreenWindowFlags(screen.View()));
    window->setWidget(form);
    // UnloadScreen deletes the window itself, so Qt must not delete it on close.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(Q(screen.Caption()));
    if (!form->windowIcon().isNull()) window->setWindowIcon(form->windowIcon());
    window->installEventFilter(this);
    if (area_) area_->addSubWindow(window, ScreenWindowFlags(screen.View()));
    // Stays hidden until ShowScreen; focus asked for meanwhile is kept as pendingFocus.
    window->hide();
    Entry entry;
    entry.window = window;
    entry.form = form;
    // Replaces any entry for the same screen; the screen goes to the end of the order
    // CloseAllScreens walks backwards.
    screens_[&screen] = entry;
    order_.push_back(&screen);
}

void QtScreenHost::ShowScreen(Screen& screen) {
    auto it = screens_.find(&screen);
    if (it == screens_.end() || !it->second.window) return;
    QMdiSubWindow* window = it->second.window;
    // The window is locked to the size its form asks for; the main window's arrangements move, but
    // do not resize, windows whose minimum and maximum sizes match.
    window->adjustSize();
    window->setFixedSize(window->sizeHint());
    if (area_ && screen.CentreInMainWindow()) Centre(it->second);
    // The control the screen chose gets the focus as the window appears;
    // otherwise the window would give it to its first control in tab order
    // and the screen would take that for the user's move.
    if (!it->second.pendingFocus.empty() && it->second.form)
        it->second.form->FocusWidget(it->second.pendingFocus);
    window->show();
    if (area_) area_->setActiveSubWindow(window);
    // Also called directly so the screen is activated even without an area; when the signal
    // already did it, active_ matches and nothing repeats.
    OnSubWindowActivated(window);
    // Focus is set again once the window is visible, then forgotten.
    if (!it->second.pendingFocus.empty()) {
        if (it->second.form) it->second.form->FocusWidget(it->second.pendingFocus);
        it->second.pendingFocus.clear();
    }
}

// Example: in an 800×600 work area, a 300×200 window goes to (250, 200); a 900-wide one goes to x
// 0. The spot is kept so a resize can tell whether the window moved since.
void QtScreenHost::Centre(Entry& entry) {
    QMdiSubWindow* window = entry.window;
    if (!area_ || !window) return;
    const QSize inner = area_->viewport()->size();
    // A window larger than the work area starts at its top-left corner,
    // title bar in view; the work area scrolls to the rest.
    window->move(std::max(0, (inner.width() - window->width()) / 2),
                 std::max(0, (inner.height() - window->height()) / 2));
    entry.centredAt = window->pos();
}

// The entry is copied and erased before any Qt call, so activations or nested unloads triggered
// meanwhile no longer see this screen.
void QtScreenHost::UnloadScreen(Screen& screen) {
    auto it = screens_.find(&screen);
    if (it == screens_.end()) return;
    Entry entry = it->second;
    screens_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), &screen), order_.end());
    if (active_ == &screen) active_ = nullptr;
    if (entry.form) entry.form->Detach();
    if (entry.window) {
        entry.window->removeEventFilter(this);
        entry.window->hide();
        if (area_) area_->removeSubWindow(entry.window);
        // deleteLater, because the unload can run inside this window's own close handling through
        // eventFilter and UserClose.
        entry.window->deleteLater();
    }
    // Lets WaitForScreen return; the loop object lives on that caller's stack.
    if (entry.loop) entry.loop->quit();
}

void QtScreenHost::WaitForScreen(Screen& screen) {
    // With DoneEvent set it returns at once; otherwise the caller blocks in a nested loop until
    // UnloadScreen quits it.
    if (screen.DoneEvent) return;
    auto it = screens_.find(&screen);
    if (it == screens_.end()) return;
    QEventLoop loop;
    it->second.loop = &loop;
    loop.exec();
    // An unload quits this loop; anything else (the program quitting) returns
    // with the screen still open and the envelope closes it.
    auto again = screens_.find(&screen);
    // Looked up again because the entry may have been erased or replaced during the loop; the
    // stack loop's address must not remain stored.
    if (again != screens_.end()) again->second.loop = nullptr;
}

void QtScreenHost::SetScreenEnabled(Screen& screen, bool enabled) {
    if (auto* w = WindowOf(screen)) w->setEnabled(enabled);
}

// active_ is used only while its screen is still loaded; otherwise the area's current window
// decides.
Screen* QtScreenHost::ActiveScreen() {
    if (active_ && screens_.count(active_)) return active_;
    if (area_) return ScreenOf(area_->currentSubWindow());
    return nullptr;
}

// Windows of no screen and the already active screen are ignored. The previous screen gets
// Deactivate before the new one gets Activate, and only if it is still loaded.
void QtScreenHost::OnSubWindowActivated(QMdiSubWindow* window) {
    Screen* screen = ScreenOf(window);
    if (!screen || screen == active_) return;
    Screen* previous = active_;
    active_ = screen;
    if (previous && screens_.count(previous)) previous->Deactivate();
    screen->Activate();
}

void QtScreenHost::ActivateScreen(Screen& screen) {
    QMdiSubWindow* window = WindowOf(screen);
    if (!window) return;
    if (area_) area_->setActiveSubWindow(window);
    OnSubWindowActivated(window);
    if (auto* form = FormOf(screen); form && !screen.FocusedControl().empty())
        form->FocusWidget(screen.FocusedControl());
}

void QtScreenHost::ControlChanged(Screen& screen, const std::string& control) {
    if (auto* form = FormOf(screen)) {
        // An empty control name stands for the screen itself, so its caption also goes to the
        // window title.
        form->Apply(control);
        if (control.empty())
            if (auto* w = WindowOf(screen)) w->setWindowTitle(Q(screen.Caption()));
    }
}

void QtScreenHost::FocusControl(Screen& screen, const std::string& control) {
    auto it = screens_.find(&screen);
    if (it == screens_.end()) return;
    // A hidden window cannot take focus, so the name waits for ShowScreen; a later call replaces
    // an earlier pending one.
    if (!it->second.window || !it->second.window->isVisible()) {
        it->second.pendingFocus = control;
        return;
    }
    if (it->second.form) it->second.form->FocusWidget(control);
}

void QtScreenHost::SelectAllText(Screen& screen, const std::string& control) {
    if (auto* form = FormOf(screen)) form->SelectAll(control);
}

void QtScreenHost::RefreshScreen(Screen& screen) {
    if (auto* form = FormOf(screen)) form->repaint();
}

std::optional<ScreenHost::CellEdit> QtScreenHost::TakeCellEdit(Screen& screen,
                                                               const std::string& grid) {
    // Only a line edit or combo box open in the grid's current cell counts; no grid, no current
    // cell or another editor gives nullopt.
    ScreenForm* form = FormOf(screen);
    auto* view = form ? qobject_cast<QAbstractItemView*>(form->Widget(grid)) : nullptr;
    if (!view) return std::nullopt;
    const QModelIndex index = view->currentIndex();
    QWidget* editor = index.isValid() ? view->indexWidget(index) : nullptr;
    if (!editor) return std::nullopt;
    CellEdit edit{index.row(), index.column(), {}};
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        edit.text = line->text().toStdString();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        edit.text = combo->currentText().toStdString();
    else
        return std::nullopt;
    // Closed without writing: the screen writes what was typed itself (an
    // Enter's own late write then finds no editor).
    emit view->itemDelegateForIndex(index)->closeEditor(editor,
                                                        QAbstractItemDelegate::RevertModelCache);
    return edit;
}

bool QtScreenHost::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) {
        // The main window was maximised or resized: the windows still where
        // they were centred move to the new centre; windows the user or an
        // arrangement moved stay.
        for (auto& [screen, entry] : screens_)
            if (entry.window && entry.centredAt && entry.window->pos() == *entry.centredAt)
                Centre(entry);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close) {
        // qobject_cast gives null for anything but a child window, and ScreenOf(null) is null, so
        // other closes pass through.
        auto* window = qobject_cast<QMdiSubWindow*>(watched);
        if (Screen* screen = ScreenOf(window)) {
            // The close box asks the screen; it unloads itself when allowed.
            event->ignore();
            screen->UserClose();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Works on a copy because each close may unload screens and change order_; newest first, skipping
// screens already gone when their turn comes.
void QtScreenHost::CloseAllScreens() {
    std::vector<Screen*> open = order_;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (screens_.count(*it)) (*it)->CloseForMainWindow();
}

// Each added button is paired with its answer. The first added is the default, except with
// YesNoDefaultNo, where the escape button (No) is. For example, YesNoCancel gives Sí, No,
// Cancelar, with Sí as the default and Cancelar as the escape.
MsgAnswer QtScreenHost::Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                const std::string& title) {
    QMessageBox box(DialogParent());
    box.setWindowTitle(Q(title.empty() ? std::string(kAppTitle) : title));
    box.setText(Q(text));
    switch (icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    std::vector<std::pair<QPushButton*, MsgAnswer>> map;
    auto add = [&](const char* caption, QMessageBox::ButtonRole role, MsgAnswer answer) {
        map.emplace_back(box.addButton(QString::fromUtf8(caption), role), answer);
        return map.back().first;
    };
    QPushButton* escape = nullptr;
    switch (buttons) {
        case MsgButtons::Ok: escape = add("Aceptar", QMessageBox::AcceptRole, MsgAnswer::Ok); break;
        case MsgButtons::OkCancel:
            add("Aceptar", QMessageBox::AcceptRole, MsgAnswer::Ok);
            escape = add("Cancelar", QMessageBox::RejectRole, MsgAnswer::Cancel);
            break;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            add("Sí", QMessageBox::YesRole, MsgAnswer::Yes);
            escape = add("No", QMessageBox::NoRole, MsgAnswer::No);
            break;
        case MsgButtons::YesNoCancel:
            add("Sí", QMessageBox::YesRole, MsgAnswer::Yes);
            add("No", QMessageBox::NoRole, MsgAnswer::No);
            escape = add("Cancelar", QMessageBox::RejectRole, MsgAnswer::Cancel);
            break;
        case MsgButtons::RetryCancel:
            add("Reintentar", QMessageBox::AcceptRole, MsgAnswer::Retry);
            escape = add("Cancelar", QMessageBox::RejectRole, MsgAnswer::Cancel);
            break;
    }
    box.setDefaultButton(buttons == MsgButtons::YesNoDefaultNo ? escape : map.front().first);
    box.setEscapeButton(escape);
    // A short message gets a window wide enough for its whole title, beside
    // the title bar's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    // clickedButton is null when the box was closed without a button.
    for (const auto& [button, answer] : map)
        if (box.clickedButton() == button) return answer;
    // Closed without a button: the escape button's answer.
    for (const auto& [button, answer] : map)
        if (button == escape) return answer;
    return map.front().second;
}

std::optional<std::string> QtScreenHost::AskText(const std::string& prompt,
                                                 const std::string& title, bool masked) {
    bool ok = false;
    // Cancel gives nullopt; an accepted empty entry gives an empty string.
    QString text = QInputDialog::getText(DialogParent(), Q(title), Q(prompt),
                                         masked ? QLineEdit::Password : QLineEdit::Normal,
                                         QString(), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

std::optional<std::string> QtScreenHost::ChooseFile(const FileDialogRequest& request) {
    // Each filter takes Qt's form "Label (p1 p2)", joined by ";;"; for example, Texto with *.txt
    // and *.csv gives "Texto (*.txt *.csv)".
    QStringList filters;
    for (const auto& f : request.filters) {
        QStringList patterns;
        for (const auto& p : f.patterns) patterns << Q(p);
        filters << Q(f.label) + " (" + patterns.join(' ') + ")";
    }
    QString file;
    if (request.save) {
        QString start = Q(request.initialFolder);
        // A proposed name is put inside the start folder, or used alone when there is no folder.
        if (!request.proposedName.empty())
            start = start.isEmpty() ? Q(request.proposedName)
                                    : start + "/" + Q(request.proposedName);
        // The dialog asks before an existing file is overwritten.
        file = QFileDialog::getSaveFileName(DialogParent(), Q(request.title), start,
                                            filters.join(";;"));
    } else {
        file = QFileDialog::getOpenFileName(DialogParent(), Q(request.title),
                                            Q(request.initialFolder), filters.join(";;"));
    }
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> QtScreenHost::ChooseFolder(const std::string& initialFolder,
                                                      const std::string& title) {
    QString dir = QFileDialog::getExistingDirectory(DialogParent(), Q(title), Q(initialFolder));
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdString();
}

// Colours travel as 0xRRGGBB: the top byte of initial is masked off and so is the result's alpha,
// so 0xFF336699 opens at 0x336699.
std::optional<uint32_t> QtScreenHost::ChooseColor(uint32_t initial) {
    const QColor color =
        QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFFu), DialogParent());
    if (!color.isValid()) return std::nullopt;
    return static_cast<uint32_t>(color.rgb() & 0xFFFFFFu);
}

std::optional<FontChoice> QtScreenHost::ChooseFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, DialogParent());
    if (!ok) return std::nullopt;
    return FontChoice{.name = font.family().toStdString(),
                      .size = font.pointSizeF(),
                      .bold = font.bold(),
                      .italic = font.italic(),
                      .underline = font.underline(),
                      .strikeOut = font.strikeOut()};
}

std::optional<PrinterChoice> QtScreenHost::ChoosePrinter() {
    // Without any printer the user is told, and no dialog opens.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        MsgBox("No hay ninguna impresora instalada.", MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, DialogParent());
    // A cancelled dialog, or one accepted with no printer name, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || printer.printerName().isEmpty()) return std::nullopt;
    // Paper size, bin and sides are reported in Windows codes through windowsId and the helpers
    // above; quality is the resolution in dots per inch.
    PrinterChoice choice{.name = printer.printerName().toStdString(),
                         .copies = printer.copyCount(),
                         .landscape = printer.pageLayout().orientation() == QPageLayout::Landscape,
                         .color = printer.colorMode() == QPrinter::Color,
                         .duplex = WindowsDuplex(printer.duplex()),
                         .paperSize = printer.pageLayout().pageSize().windowsId(),
                         .paperBin = WindowsBin(printer.paperSource()),
                         .quality = printer.resolution()};
    const QPrinterInfo info(printer);
    for (const QPageSize& size : info.supportedPageSizes())
        choice.paperSizes.push_back(size.windowsId());
    for (int dpi : info.supportedResolutions()) choice.qualities.push_back(dpi);
    choice.takesCopies = printer.supportsMultipleCopies();
    for (QPrinter::ColorMode mode : info.supportedColorModes())
        choice.colorModes.push_back(mode == QPrinter::Color ? 2 : 1);
    for (QPrinter::DuplexMode mode : info.supportedDuplexModes())
        if (mode != QPrinter::DuplexAuto) choice.duplexModes.push_back(WindowsDuplex(mode));
#ifdef Q_OS_WIN
    for (QPrinter::PaperSource source : printer.supportedPaperSources())
        choice.paperBins.push_back(WindowsBin(source));
#else
    // The dialog offers only the printer's own trays.
    choice.paperBins.push_back(choice.paperBin);
#endif
    return choice;
}

std::optional<Date> QtScreenHost::ShowCalendar(Screen& screen, const std::string& control,
                                               Date shown) {
    ScreenForm* form = FormOf(screen);
    QWidget* field = form ? form->Widget(control) : nullptr;
    CalendarPopup popup(DialogParent());
    // An empty date leaves the calendar at its own default page and selection.
    if (!shown.isEmpty()) {
        const QDate d(shown.year(), shown.month(), shown.day());
        popup.calendar->setCurrentPage(d.year(), d.month());
        popup.calendar->setSelectedDate(d);
    }
    popup.adjustSize();
    if (field) {
        const QPoint topLeft = field->mapToGlobal(QPoint(0, 0));
        QScreen* sc = field->screen();
        // Placement is worked out relative to the field's screen; with no screen, a 32768-pixel
        // square from the origin is the room.
        const QRect avail = sc ? sc->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
        auto place = date_picker::CalendarPlacement(
            topLeft.x() - avail.x(), topLeft.y() - avail.y(), field->width(), popup.width(),
            popup.height(), avail.width(), avail.height());
        popup.move(avail.x() + place.left, avail.y() + place.top);
    }
    popup.show();
    popup.calendar->setFocus();
    // exec runs only while the popup is visible, because a quit sent before exec does not end a
    // loop started later.
    if (popup.isVisible()) popup.loop.exec();
    // No valid day means Escape or a click outside; a day Date::fromYMD rejects also gives
    // nullopt.
    if (!popup.chosen.isValid()) return std::nullopt;
    auto d = Date::fromYMD(popup.chosen.year(), popup.chosen.month(), popup.chosen.day());
    if (!d) return std::nullopt;
    return *d;
}

// A viewer set on the host opens the PDF; otherwise the desktop opens the file with its default
// handler.
void QtScreenHost::PreviewReport(const std::string& pdfPath, const std::string& title) {
    if (reportViewer_) {
        reportViewer_(pdfPath, title);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(pdfPath)));
}

// Panels are numbered 1 to 3 and other numbers are ignored; text is kept even without a label, for
// StatusText and a later SetStatusLabels.
void QtScreenHost::SetStatusText(int panel, const std::string& text) {
    if (panel < 1 || panel > 3) return;
    status_[panel - 1] = text;
    if (panels_[panel - 1]) panels_[panel - 1]->setText(Q(text));
}

std::string QtScreenHost::StatusText(int panel) const {
    if (panel < 1 || panel > 3) return {};
    return status_[panel - 1];
}

void QtScreenHost::Beep() { QApplication::beep(); }

void QtScreenHost::ProcessEvents() { QCoreApplication::processEvents(); }

void QtScreenHost::SetBusyPointer(bool busy) {
    // Loads nest (a grid read that loads more rows inside a refresh): the
    // override cursors stack, so every true is matched by one false.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Removes every stacked override at once, whatever the nesting depth.
void QtScreenHost::ShowNormalPointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace kodavi
