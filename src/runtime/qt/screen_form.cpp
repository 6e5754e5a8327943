#include "runtime/qt/screen_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QAbstractItemView>
#include <algorithm>
#include <exception>

#include "runtime/qt/form_style.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_files.h"

namespace kodavi {

namespace {

ScreenForm::WidgetFactory& Factory() {
    static ScreenForm::WidgetFactory factory;
    return factory;
}

ScreenForm::PictureResolver& Resolver() {
    static ScreenForm::PictureResolver resolver = [](const std::string& name) {
        return program_files::ImagePath(name);
    };
    return resolver;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A one-line label's line within its width: when the whole text is wider,
// the part the screen marked loses its end, which "…" stands for, and the
// rest shows whole.
QString LineWithin(const QLabel& label, const ControlState& st) {
    const QString whole = Q(st.text);
    const QFontMetrics metrics = label.fontMetrics();
    const int room = label.contentsRect().width() - 2 * label.margin();
    if (st.shortenLength == 0 || metrics.horizontalAdvance(whole) <= room) return whole;
    const size_t from = std::min(st.shortenFrom, st.text.size());
    const size_t to = std::min(from + st.shortenLength, st.text.size());
    const QString head = Q(st.text.substr(0, from)), part = Q(st.text.substr(from, to - from)),
                  tail = Q(st.text.substr(to));
    // Letters drawn side by side may take a pixel more than measured apart.
    for (int partRoom = room - metrics.horizontalAdvance(head + tail);; --partRoom) {
        const QString line =
            head + metrics.elidedText(part, Qt::ElideRight, std::max(0, partRoom)) + tail;
        if (partRoom <= 0 || metrics.horizontalAdvance(line) <= room) return line;
    }
}

QString ColourName(uint32_t c) {
    return QString("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// The platform's virtual key code of a Qt key, 0 for keys the screens never
// look at.
int VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return keys::F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return keys::Enter;
        case Qt::Key_Escape: return keys::Escape;
        case Qt::Key_Shift: return keys::Shift;
        case Qt::Key_Control: return keys::Control;
        case Qt::Key_Alt: return keys::Alt;
        case Qt::Key_Backspace: return keys::Back;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        // The keys of arithmetic, as the platform numbers them (the shifted
        // ones on the digit that carries them).
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Equal: return 187;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Period: return 190;
        case Qt::Key_Percent: return '5';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        default: return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= keys::ShiftMask;
    if (m & Qt::ControlModifier) s |= keys::CtrlMask;
    if (m & Qt::AltModifier) s |= keys::AltMask;
    return s;
}

int MouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

Qt::Alignment Alignment(Align a, bool vcenter) {
    Qt::Alignment h = a == Align::Center  ? Qt::AlignHCenter
                      : a == Align::Right ? Qt::AlignRight
                                          : Qt::AlignLeft;
    return h | (vcenter ? Qt::AlignVCenter : Qt::AlignTop);
}

QString StyleFor(const ControlDef& def, const ControlState& st) {
    QString css;
    const bool toggle = def.kind == ControlKind::CheckBox || def.kind == ControlKind::OptionButton;
    // A check box's or option button's colour is its caption's only
    // (ToggleColours): in the style sheet it would paint the tick too, and a
    // white tick in a white box reads as a box greyed out.
    if (st.foreColor != kNoColor && !toggle) css += "color: " + ColourName(st.foreColor) + ";";
    if (st.bold != def.bold) css += st.bold ? "font-weight: bold;" : "font-weight: normal;";
    // A check box or option button takes no background in its style sheet
    // (it is see-through over its form anyway): any background there, even
    // "transparent", paints its box too, and on the dark forms an unticked
    // box could not be seen at all.
    if (!toggle && def.backColor != kNoColor)
        css += "background-color: " + ColourName(def.backColor) + ";";
    else if (!toggle && def.transparent)
        css += "background: transparent;";
    if (!def.border && def.kind == ControlKind::TextBox) css += "border: none;";
    // A box the user cannot type into shows it: the form's grey instead of
    // the white of a box that takes typing.
    if (st.locked && def.kind == ControlKind::TextBox && def.backColor == kNoColor &&
        !def.transparent)
        css += "background-color: palette(window);";
    // A masked box shows "*" for every character, whatever the style's own
    // password character is.
    if (st.masked && def.kind == ControlKind::TextBox) css += "lineedit-password-character: 42;";
    return css;
}

// Scroll bars with a handle darker than their groove. The plain style
// paints the handle nearly white on a grey groove, so the grey part, the
// empty groove, reads as the handle: a list at its top looked scrolled to
// its end.
class ScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        if (!(bar->subControls & SC_ScrollBarSlider) || bar->minimum == bar->maximum) return;
        const QRect handle =
            subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
        if (handle.isEmpty()) return;
        QColor fill = bar->palette.color(QPalette::Mid);
        if (bar->activeSubControls & SC_ScrollBarSlider)
            fill = fill.darker(bar->state & State_Sunken ? 125 : 110);
        if (!(bar->state & State_Enabled)) fill = bar->palette.color(QPalette::Midlight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(fill.darker(120));
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(handle).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->restore();
    }
};

void UseClearScrollBars(QAbstractScrollArea* area) {
    static QPointer<ScrollBarStyle> style;
    if (!style) {
        style = new ScrollBarStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}

bool IsNumeric(InputType t) {
    return t == InputType::Short || t == InputType::Long || t == InputType::Currency ||
           t == InputType::Double;
}

// The caption of a check box or option button in the control's colour; the
// box and its tick keep the style's own.
void ToggleColours(QWidget* w, uint32_t fore) {
    QPalette pal = w->palette();
    const QColor caption = fore == kNoColor ? QApplication::palette(w).color(QPalette::WindowText)
                                            : QColor(ColourName(fore));
    if (pal.color(QPalette::WindowText) == caption) return;
    pal.setColor(QPalette::Active, QPalette::WindowText, caption);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, caption);
    w->setPalette(pal);
}

}  // namespace

// A ring around the control that has the keyboard focus, drawn over the
// form in a colour that shows on its light and dark backgrounds alike; the
// styles' own focus marks are faint, and on the dark forms nearly invisible.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* form) : QWidget(form) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void Around(QWidget* control) {
        if (!control || !control->isVisible()) {
            hide();
            return;
        }
        setGeometry(control->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        raise();
        show();
        update();
    }
    static constexpr int kWidth = 2;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(255, 128, 0), kWidth));
        p.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0,
                                           -kWidth / 2.0));
    }
};

namespace {

// Whether the focus came by the user's own move: a click, Tab or Shift+Tab,
// a shortcut. Every other reason is the window system's (a window activated
// again, a popup or a menu closing).
bool UsersFocusReason(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Notes whether a window opened while it lives: a message box, a question,
// another screen's window in the desktop (a tooltip is no window the user
// answers).
class WindowOpenedWatch : public QObject {
public:
    explicit WindowOpenedWatch(QWidget* form) : form_(form) { qApp->installEventFilter(this); }
    ~WindowOpenedWatch() override { qApp->removeEventFilter(this); }
    WindowOpenedWatch(const WindowOpenedWatch&) = delete;
    WindowOpenedWatch& operator=(const WindowOpenedWatch&) = delete;
    bool Opened() const { return opened_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w == form_ || w->isAncestorOf(form_)) return false;
        if ((w->isWindow() && w->windowType() != Qt::ToolTip) || qobject_cast<QMdiSubWindow*>(w))
            opened_ = true;
        return false;
    }

private:
    QWidget* form_;
    bool opened_ = false;
};

}  // namespace

void ScreenForm::SetWidgetFactory(WidgetFactory factory) { Factory() = std::move(factory); }

void ScreenForm::SetPictureResolver(PictureResolver resolver) { Resolver() = std::move(resolver); }

std::string ScreenForm::ResolvePicture(const std::string& name) {
    if (name.empty() || !Resolver()) return {};
    return Resolver()(name);
}

ScreenForm::ScreenForm(Screen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName(Q(screen.Name()));
    Build();
    connect(qApp, &QApplication::focusChanged, this, &ScreenForm::OnFocusChanged);
}

ScreenForm::~ScreenForm() {
    // Destroying a shown window moves the focus: the base class would
    // otherwise deliver that to this half-destroyed form.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QWidget* ScreenForm::Widget(const std::string& control) const {
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second;
}

void ScreenForm::Build() {
    const ViewDef& v = screen_.View();
    setFixedSize(Px(v.width), Px(v.height));
    setFont(FormFont());
    setWindowTitle(Q(screen_.Caption()));
    if (auto icon = ResolvePicture(v.icon); !icon.empty()) setWindowIcon(QIcon(Q(icon)));
    if (auto bg = ResolvePicture(v.background); !bg.empty()) background_.load(Q(bg));
    setAutoFillBackground(false);

    std::vector<const ControlDef*> tabOrder;
    for (const auto& def : v.controls) {
        QWidget* w = nullptr;
        if (Factory()) w = Factory()(screen_, def, this);
        if (!w) w = Make(def);
        w->setParent(this);
        w->setObjectName(Q(def.name));
        w->setGeometry(Px(def.left), Px(def.top), std::max(1, Px(def.width)),
                       std::max(1, Px(def.height)));
        if (!def.tooltip.empty() && def.kind != ControlKind::Button) w->setToolTip(Q(def.tooltip));
        widgets_[def.name] = w;
        names_[w] = def.name;
        w->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            names_[area->viewport()] = def.name;
            area->viewport()->installEventFilter(this);
            UseClearScrollBars(area);
        }
        if (def.font.size() || def.fontSize > 0 || def.bold || def.underline) {
            QFont f = w->font();
            if (!def.font.empty()) f.setFamily(Q(def.font));
            if (def.fontSize > 0) f.setPointSizeF(def.fontSize);
            f.setBold(def.bold);
            f.setUnderline(def.underline);
            w->setFont(f);
        }
        Bind(def, w);
        if (def.tabIndex >= 0) tabOrder.push_back(&def);
    }
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(widgets_[tabOrder[i - 1]->name], widgets_[tabOrder[i]->name]);
    for (const auto& def : v.controls) Apply(def.name);
    focusRing_ = new FocusRing(this);
}

QWidget* ScreenForm::Make(const ControlDef& def) {
    switch (def.kind) {
        case ControlKind::Label: {
            auto* l = new QLabel(this);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(def.wordWrap);
            l->setAlignment(Alignment(def.align, false));
            l->setFocusPolicy(Qt::NoFocus);
            return l;
        }
        case ControlKind::TextBox: {
            if (def.multiline) {
                auto* e = new QPlainTextEdit(this);
                e->setTabChangesFocus(true);
                // A box one line high scrolls with the cursor; scroll arrows
                // there would only look like a spin box.
                if (def.height < 2 * 285) {
                    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                }
                return e;
            }
            auto* e = new QLineEdit(this);
            if (const int length = screen_.MaxLength(def.name); length > 0) e->setMaxLength(length);
            e->setAlignment(Alignment(def.align, true));
            e->setFrame(def.border);
            if (IsNumeric(def.type))
                e->setValidator(
                    new QRegularExpressionValidator(QRegularExpression("[0-9.,\\-]*"), e));
            if (def.type == InputType::Date) e->setContextMenuPolicy(Qt::PreventContextMenu);
            return e;
        }
        case ControlKind::ComboBox: {
            auto* c = new QComboBox(this);
            if (def.type == InputType::Date) c->setContextMenuPolicy(Qt::PreventContextMenu);
            return c;
        }
        case ControlKind::CheckBox: return new QCheckBox(this);
        case ControlKind::OptionButton: return new QRadioButton(this);
        case ControlKind::Button: {
            auto* b = new QPushButton(this);
            b->setAutoDefault(false);
            if (auto pic = ResolvePicture(def.image); !pic.empty()) {
                QPixmap pm(Q(pic));
                if (!pm.isNull()) {
                    b->setIcon(QIcon(pm));
                    b->setIconSize(QSize(Px(def.width), Px(def.height)));
                    b->setFlat(true);
                    b->setProperty("kodaviPicture", true);
                }
            }
            if (!def.tooltip.empty()) b->setToolTip(Q(def.tooltip));
            return b;
        }
        case ControlKind::ListBox: return new QListWidget(this);
        case ControlKind::Frame: return new QGroupBox(Q(def.caption), this);
        case ControlKind::Image: {
            auto* l = new QLabel(this);
            l->setScaledContents(true);
            l->setFocusPolicy(Qt::NoFocus);
            if (auto pic = ResolvePicture(def.image); !pic.empty()) l->setPixmap(QPixmap(Q(pic)));
            return l;
        }
        case ControlKind::Line: {
            auto* f = new QFrame(this);
            f->setFrameShape(def.width >= def.height ? QFrame::HLine : QFrame::VLine);
            f->setFocusPolicy(Qt::NoFocus);
            return f;
        }
        case ControlKind::Grid:
        default: {
            auto* f = new QFrame(this);
            f->setFrameShape(QFrame::StyledPanel);
            return f;
        }
    }
}

void ScreenForm::Bind(const ControlDef& def, QWidget* w) {
    const std::string name = def.name;
    if (def.tabIndex < 0 && w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textEdited, this, [this, name, e](const QString& text) {
            Guarded([&] { screen_.UserType(name, text.toStdString()); });
            if (Live() && e->text().toStdString() != screen_.Text(name))
                Apply(name);
        });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        connect(p, &QPlainTextEdit::textChanged, this, [this, name, p] {
            if (applying_) return;
            // A multi-line box has no length limit of its own: what goes
            // beyond the length is taken back where it was typed or pasted,
            // as a one-line box refuses it, never cut from the end.
            if (const int length = screen_.MaxLength(name);
                length > 0 && p->toPlainText().size() > length) {
                QTextCursor cursor = p->textCursor();
                const int over = p->toPlainText().size() - length;
                const int from = std::max(0, cursor.position() - over);
                cursor.setPosition(from);
                cursor.setPosition(from + over, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();  // textChanged again, within the length
                p->setTextCursor(cursor);
                return;
            }
            Guarded([&] { screen_.UserType(name, p->toPlainText().toStdString()); });
            // What the screen kept is shown again.
            if (Live() && p->toPlainText().toStdString() != screen_.Text(name)) Apply(name);
        });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::activated, this, [this, name, c](int index) {
            Guarded([&] { screen_.UserType(name, c->itemText(index).toStdString()); });
            Guarded([&] { screen_.UserClick(name); });
            if (Live()) Apply(name);
        });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::currentTextChanged, this, [this, name](const QString& text) {
            if (applying_) return;
            Guarded([&] { screen_.UserType(name, text.toStdString()); });
        });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const bool button = def.kind == ControlKind::Button;
        connect(b, &QAbstractButton::clicked, this, [this, name, button] {
            // The release of a left press was decided at the press; any
            // other click (Space, a check box) decides here, and a press
            // whose release never came has no say in it.
            if (button && pressedButton_ == name && releasingLeft_) {
                ReleasePressedButton(name);
                return;
            }
            if (pressedButton_ == name) pressedButton_.clear();
            Guarded([&] { screen_.UserClick(name); });
            if (Live()) Apply(name);
        });
    }
}

void ScreenForm::Apply(const std::string& control) {
    if (detached_) return;
    if (control.empty()) {
        setWindowTitle(Q(screen_.Caption()));
        return;
    }
    QWidget* w = Widget(control);
    const ControlDef* def = screen_.View().Find(control);
    if (!w || !def || !screen_.HasControl(control)) return;
    const ControlState& st = screen_.State(control);
    applying_ = true;
    w->setHidden(!st.visible);
    w->setEnabled(st.enabled);
    // A control taken out of the tab order keeps the focus it takes by a click.
    if (def->tabIndex >= 0 && w->focusPolicy() != Qt::NoFocus) {
        if (!w->property("kodaviTabFocus").isValid())
            w->setProperty("kodaviTabFocus", static_cast<int>(w->focusPolicy()));
        w->setFocusPolicy(st.tabStop ? static_cast<Qt::FocusPolicy>(
                                           w->property("kodaviTabFocus").toInt())
                                     : Qt::ClickFocus);
    }
    const QString text = Q(st.text);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (def->kind == ControlKind::Label) l->setText(def->wordWrap ? text : LineWithin(*l, st));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // What the screen shows by its picture may be longer than what may
        // be typed ("1050.500" in a box of 6): it is shown whole, never cut.
        // (Setting a length puts the caret at the end: only when it changes.)
        if (const int length = screen_.MaxLength(control),
            limit = std::max<int>(length, text.size());
            length > 0 && e->maxLength() != limit)
            e->setMaxLength(limit);
        if (e->text() != text) {
            // A screen that turns typed letters into capitals changes only
            // their case: typing goes on where the caret was.
            const bool caseOnly = e->text().compare(text, Qt::CaseInsensitive) == 0;
            const int caret = e->cursorPosition();
            e->setText(text);
            if (caseOnly) e->setCursorPosition(caret);
            // A text longer than its box shows its beginning, not its end.
            else if (!e->hasFocus()) e->setCursorPosition(0);
        }
        e->setReadOnly(st.locked);
        e->setEchoMode(st.masked ? QLineEdit::Password : QLineEdit::Normal);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QString shown = text;
        shown.replace("\r\n", "\n");
        if (p->toPlainText() != shown) {
            p->setPlainText(shown);
            // Typing goes on after the text, as in a one-line box.
            p->moveCursor(QTextCursor::End);
        }
        p->setReadOnly(st.locked);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (const auto& i : st.items) items << Q(i);
        QStringList current;
        for (int i = 0; i < c->count(); ++i) current << c->itemText(i);
        if (items != current) {
            c->clear();
            c->addItems(items);
        }
        c->setCurrentIndex(st.listIndex >= 0 ? st.listIndex : c->findText(text));
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        QStringList items;
        for (const auto& i : st.items) items << Q(i);
        QStringList current;
        for (int i = 0; i < lw->count(); ++i) current << lw->item(i)->text();
        if (items != current) {
            lw->clear();
            lw->addItems(items);
        }
        if (st.listIndex >= 0) lw->setCurrentRow(st.listIndex);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (auto* cb = qobject_cast<QCheckBox*>(w)) cb->setChecked(st.checked);
        if (auto* rb = qobject_cast<QRadioButton*>(w)) rb->setChecked(st.checked);
        if (def->kind == ControlKind::CheckBox || def->kind == ControlKind::OptionButton)
            ToggleColours(w, st.foreColor);
        if (!b->property("kodaviPicture").toBool())
            b->setText(text.isEmpty() && def->kind == ControlKind::Button ? Q(def->tooltip) : text);
    }
    if (w->toolTip() != Q(st.tooltip)) w->setToolTip(Q(st.tooltip));
    const QString css = StyleFor(*def, st);
    if (w->styleSheet() != css) w->setStyleSheet(css);
    // The ring follows its control when the control is shown or hidden.
    if (focusRing_ && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())))
        focusRing_->Around(w);
    applying_ = false;
}

void ScreenForm::FocusWidget(const std::string& control) {
    QWidget* w = Widget(control);
    if (!w || w->hasFocus()) return;
    applying_ = true;
    w->setFocus(Qt::OtherFocusReason);
    applying_ = false;
}

void ScreenForm::SelectAll(const std::string& control) {
    QWidget* w = Widget(control);
    if (!w) return;
    QPointer<QWidget> target = w;
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // The editor open in the grid, if any.
        QWidget* editor = QApplication::focusWidget();
        target = editor && view->isAncestorOf(editor) ? editor : nullptr;
    }
    auto select = [target] {
        if (!target) return;
        if (auto* e = qobject_cast<QLineEdit*>(target.data())) e->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(target.data())) p->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(target.data()); c && c->lineEdit())
            c->lineEdit()->selectAll();
    };
    select();
    // A mouse press that brought the focus places the caret once it is
    // handled: the selection is made again after it.
    if (QApplication::mouseButtons() != Qt::NoButton) QTimer::singleShot(0, this, select);
}

std::string ScreenForm::NameOf(QObject* object) const {
    for (QObject* o = object; o && o != this; o = o->parent()) {
        auto it = names_.find(o);
        if (it != names_.end()) return it->second;
    }
    return {};
}

void ScreenForm::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (focusRing_ && !detached_) {
        const bool ours = now && (now == this || isAncestorOf(now));
        focusRing_->Around(ours ? Widget(NameOf(now)) : nullptr);
    }
    if (applying_ || !now || !Live()) return;
    if (now != this && !isAncestorOf(now)) return;
    const std::string name = NameOf(now);
    const std::string pressedField = std::exchange(pressAwaitingFocus_, {});
    if (name.empty() || name == screen_.FocusedControl()) return;
    if (TakeBackFocusQtChose(now, pressedField)) return;
    if (QAbstractButton* button = LeftPressedButton(now, name)) {
        // The press's leave decides its release (see OnButtonPress).
        WindowOpenedWatch watch(this);
        Guarded([&] { screen_.UserPressButton(name); });
        pressLeft_ = button;
        pressMetWindow_ = watch.Opened();
        // A press its window kept from reaching the button still ends.
        if (pressMetWindow_)
            QTimer::singleShot(0, this, [this, guard = QPointer<QAbstractButton>(button), name] {
                if (!guard || pressLeft_ != guard) return;
                pressLeft_ = nullptr;
                pressMetWindow_ = false;
                pressedButton_ = name;
                EndPress(guard, name);
            });
    } else {
        Guarded([&] { screen_.UserFocus(name); });
    }
    // A refused move puts the focus back where the screen keeps it.
    if (screen_.Loaded() && !screen_.FocusedControl().empty() &&
        screen_.FocusedControl() != name)
        FocusWidget(screen_.FocusedControl());
}

bool ScreenForm::TakeBackFocusQtChose(QWidget* now, const std::string& pressedField) {
    // A window activated or enabled again (a message box closing, another
    // window giving the activation back) hands the focus to a control of
    // its own choosing. No user moved it, so no field is left: the control
    // the screen keeps takes it back (the next click or key then goes where
    // it is aimed instead of into the rule of the control Qt chose).
    if (focusInWidget_ != now || UsersFocusReason(focusInReason_)) return false;
    // A click into a field of a window not yet active gets its focus only
    // when the window is activated: that one is the user's move.
    if (!pressedField.empty() && NameOf(now) == pressedField) return false;
    QWidget* kept = Widget(screen_.FocusedControl());
    if (!kept || !kept->isVisible() || !kept->isEnabled() || kept->focusPolicy() == Qt::NoFocus)
        return false;
    FocusWidget(screen_.FocusedControl());
    return true;
}

QAbstractButton* ScreenForm::LeftPressedButton(QWidget* now, const std::string& name) const {
    if (focusInWidget_ != now || focusInReason_ != Qt::MouseFocusReason) return nullptr;
    if (QGuiApplication::mouseButtons() != Qt::LeftButton) return nullptr;
    const ControlDef* def = screen_.View().Find(name);
    if (!def || def->kind != ControlKind::Button) return nullptr;
    return qobject_cast<QAbstractButton*>(now);
}

bool ScreenForm::OnButtonPress(QAbstractButton* button, const std::string& name) {
    // The press reaches the button once its focus move is over. When that
    // move did not come to the screen as this press's, the press is decided
    // now: the button had the focus already, takes none, or its window was
    // not the active one (the window then only notes the button as the
    // control to focus); but when the focus was sent to another control of
    // this form before it reached the button (a grid cell's commit refusing
    // its value), the release clicks nothing. The window's own note is read,
    // not the application's focus: a window that opened meanwhile may have
    // left no window active yet.
    bool metWindow = pressLeft_ == button && pressMetWindow_;
    if (pressLeft_ != button) {
        QWidget* kept = window()->focusWidget();
        const bool sentElsewhere = kept && kept != button && isAncestorOf(kept) &&
                                   screen_.FocusedControl() != name &&
                                   (button->focusPolicy() & Qt::ClickFocus);
        WindowOpenedWatch watch(this);
        if (sentElsewhere)
            Guarded([&] { screen_.UserPressNotReached(name); });
        else
            Guarded([&] { screen_.UserPressButton(name); });
        metWindow = watch.Opened();
    }
    pressLeft_ = nullptr;
    pressMetWindow_ = false;
    pressedButton_ = name;
    // A press still held, whose decision opened no window, is ended by its
    // release, on the button.
    if (!metWindow && (QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
    // A window opened while the press was decided (a rule's message or
    // question, a grid's message, another screen) took the release, or
    // lets it go astray once it is answered; or the release came already.
    // When the release came is the window system's affair (before the
    // window opened, while it was up, after it was answered, or not yet):
    // whatever the order, the press ends here, with its own handling. Its
    // decided click is made now, once, and the button never goes down, so
    // nothing that runs next (the next click, a timer) finds the press
    // pending or the button drawn pressed; the real release, whenever it
    // comes, finds no press and clicks nothing.
    ReleasePressedButton(name);
    return true;
}

void ScreenForm::EndPress(QAbstractButton* button, const std::string& name) {
    if (button) {
        // Up, and its own press ended too (a release away from it clicks
        // nothing): a later move of the mouse with the button held would
        // draw it pressed again, though the window took the real release.
        button->setDown(false);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    }
    ReleasePressedButton(name);
}

void ScreenForm::ReleasePressedButton(const std::string& name) {
    if (pressedButton_ != name) return;
    pressedButton_.clear();
    Guarded([&] { screen_.UserReleaseButton(name); });
    if (Live()) Apply(name);
}

bool ScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Why the focus is coming (it arrives before focusChanged).
        focusInWidget_ = watched;
        focusInReason_ = static_cast<QFocusEvent*>(event)->reason();
    }
    if (!Live()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            const int vk = VirtualKey(ke->key());
            if (vk == 0 || vk == keys::Tab) break;
            Guarded([&] { screen_.UserKey(vk, ShiftState(ke->modifiers())); });
            // Enter and Escape belong to the screen (its confirm, default and
            // cancel buttons), never to the widget.
            if (vk == keys::Enter || vk == keys::Escape) return true;
            if (!Live()) return true;
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const std::string name = NameOf(watched);
            if (name.empty()) break;
            const ControlDef* def = screen_.View().Find(name);
            // A press into a field the focus has not reached yet (its window
            // is not active): the focus the activation brings it is the
            // press's.
            if (QWidget* w = Widget(name); w && def && def->kind != ControlKind::Button &&
                                           !w->hasFocus() &&
                                           !w->isAncestorOf(QApplication::focusWidget()))
                pressAwaitingFocus_ = name;
            const int button = MouseButton(me->button());
            Guarded([&] { screen_.UserMouseDown(name, button); });
            if (button == 2 && def && def->type == InputType::Date) return true;
            // A press ended with its handling never reaches the button.
            if (auto* b = qobject_cast<QAbstractButton*>(watched);
                b && button == 1 && def && def->kind == ControlKind::Button && Live() &&
                OnButtonPress(b, name))
                return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const std::string name = NameOf(watched);
            const ControlDef* def = name.empty() ? nullptr : screen_.View().Find(name);
            if (me->button() == Qt::LeftButton && !pressedButton_.empty()) {
                // A release off the button clicks nothing: once the button
                // has handled it, its press is over either way.
                releasingLeft_ = true;
                QTimer::singleShot(0, this, [this, pressed = pressedButton_] {
                    releasingLeft_ = false;
                    if (pressedButton_ == pressed) pressedButton_.clear();
                });
            }
            if (def && me->button() == Qt::LeftButton &&
                (def->kind == ControlKind::Label || def->kind == ControlKind::Image) &&
                static_cast<QWidget*>(watched)->rect().contains(me->position().toPoint()))
                Guarded([&] { screen_.UserClick(name); });
            break;
        }
        case QEvent::MouseButtonDblClick: {
            // The second press of a double click comes as this event: on a
            // button it is a press like the first, decided at once.
            auto* me = static_cast<QMouseEvent*>(event);
            const std::string name = NameOf(watched);
            if (name.empty()) break;
            const ControlDef* def = screen_.View().Find(name);
            const bool ended = [&] {
                auto* b = qobject_cast<QAbstractButton*>(watched);
                return b && me->button() == Qt::LeftButton && def &&
                       def->kind == ControlKind::Button && OnButtonPress(b, name);
            }();
            Guarded([&] { screen_.UserDoubleClick(name); });
            if (ended) return true;
            break;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background_.isNull()) {
        painter.drawPixmap(rect(), background_);
    } else if (screen_.View().backColor != kNoColor) {
        painter.fillRect(rect(), QColor(ColourName(screen_.View().backColor)));
    }
}

void ScreenForm::Guarded(const std::function<void()>& call) {
    if (!Live()) return;
    try {
        call();
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::Ok, MsgIcon::Critical);
    } catch (...) {
        MsgBox("Error inesperado", MsgButtons::Ok, MsgIcon::Critical);
    }
}

}  // namespace kodavi
