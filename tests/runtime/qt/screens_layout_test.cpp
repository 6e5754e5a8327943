// Every text of every screen fits the room its control gives it, measured
// as the style draws it (size hints in the control's own font), off screen
// at 96 logical dots per inch; and the font drawn is the one asked for (or
// its declared stand-in), never one the system picked silently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "acts/act_panel.h"
#include "app/screen_registrations.h"
#include "deeds/qt/deed_panel_program.h"
#include "deeds/deed_panel.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/values/clock.h"
#include "runtime/values/field_text.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

// What a check found: one line per text that does not fit.
struct Findings {
    std::vector<std::string> misfits;
    std::set<std::string> screens;
    int layouts = 0;
    int texts = 0;
};

std::string S(const QString& q) { return q.toStdString(); }

QString StripMnemonic(QString text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

class FormCheck {
public:
    FormCheck(Findings& out, const std::string& screen, const std::string& layout)
        : out_(out), where_(screen + " (" + layout + ")") {
        out_.screens.insert(screen);
        ++out_.layouts;
    }

    void Misfit(const std::string& control, const QString& text, const std::string& why) {
        out_.misfits.push_back(where_ + " " + control + " \"" + S(text) + "\": " + why);
    }

    // The face drawn is the face asked for, or the stand-in declared for it.
    void Face(const std::string& control, QWidget* w, const QString& text) {
        const QString asked = w->font().family();
        const QString expected = QFont::substitute(asked);
        const QString used = QFontInfo(w->font()).family();
        if (used.compare(expected, Qt::CaseInsensitive) != 0)
            Misfit(control, text, "asks for " + S(asked) + ", drawn in " + S(used));
    }

    static std::string Size(QSize need, QSize room) {
        std::ostringstream s;
        s << "needs " << need.width() << "x" << need.height() << ", has " << room.width() << "x"
          << room.height();
        return s.str();
    }

    void Fits(const std::string& control, QWidget* w, const QString& text, QSize need,
              QSize room) {
        ++out_.texts;
        Face(control, w, text);
        if (need.width() > room.width() || need.height() > room.height())
            Misfit(control, text, Size(need, room));
    }

    // Where a caption's text is drawn on the form: its width, placed in the
    // control as its alignment places it.
    static QRect Ink(QWidget* w, QSize need, Qt::Alignment align) {
        const QRect g = w->geometry();
        const int width = std::min(need.width(), g.width());
        int left = g.left();
        if (align & Qt::AlignRight) left = g.right() + 1 - width;
        else if (align & Qt::AlignHCenter) left = g.left() + (g.width() - width) / 2;
        return QRect(left, g.top(), width, std::min(need.height(), g.height()));
    }

    // A caption runs into no other visible control of the form (a wrapped
    // one into no button), and no two buttons overlap.
    void Apart(ScreenForm& form) {
        struct Placed {
            std::string name;
            QRect rect;
            bool caption;
            bool wrapped = false;
        };
        std::vector<Placed> placed;
        for (const ControlDef& def : form.screen().View().controls) {
            QWidget* w = form.Widget(def.name);
            if (!w || !w->isVisibleTo(&form)) continue;
            switch (def.kind) {
                case ControlKind::Frame:
                case ControlKind::Image:
                case ControlKind::Line: continue;
                default: break;
            }
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (label->text().trimmed().isEmpty()) continue;
                QSize need = label->sizeHint();
                bool wrapped = false;
                if (label->wordWrap()) {
                    // Only a text that takes more than one line at its
                    // width: its lines, the label's width across.
                    const int width = w->width();
                    wrapped = label->fontMetrics().horizontalAdvance(label->text()) +
                                  2 * label->margin() > width;
                    if (!wrapped) continue;
                    need = QSize(width, label->heightForWidth(width));
                }
                placed.push_back({def.name, Ink(w, need, label->alignment()), true, wrapped});
            } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                auto* box = static_cast<QAbstractButton*>(w);
                if (box->text().trimmed().isEmpty()) continue;
                placed.push_back({def.name, Ink(w, box->sizeHint(), Qt::AlignLeft), true});
            } else {
                placed.push_back({def.name, w->geometry(), false});
            }
        }
        for (const Placed& a : placed) {
            if (!a.caption) continue;
            for (const Placed& b : placed) {
                const bool button = qobject_cast<QPushButton*>(form.Widget(b.name)) != nullptr;
                if (&a != &b && a.rect.intersects(b.rect) && (!b.caption || &a < &b) &&
                    (!a.wrapped || button))
                    Misfit(a.name, form.Widget(a.name)->property("text").toString(),
                           "runs into " + b.name);
            }
        }
        std::vector<const Placed*> buttons;
        for (const Placed& p : placed)
            if (qobject_cast<QPushButton*>(form.Widget(p.name))) buttons.push_back(&p);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (buttons[i]->rect.intersects(buttons[j]->rect))
                    Misfit(buttons[i]->name,
                           form.Widget(buttons[i]->name)->property("text").toString(),
                           "overlaps button " + buttons[j]->name);
    }

    // `apart`: captions must also keep clear of the other controls (in a
    // real layout; not where every alternative is shown at once).
    void Check(ScreenForm& form, bool apart = true) {
        const Screen& screen = form.screen();
        if (form.logicalDpiX() != 96 || form.logicalDpiY() != 96)
            Misfit("", "", "measured at " + std::to_string(form.logicalDpiX()) + " dpi");
        for (const ControlDef& def : screen.View().controls) {
            QWidget* w = form.Widget(def.name);
            if (!w || !w->isVisibleTo(&form)) continue;
            w->ensurePolished();
            const QSize room = w->size();
            if (auto* label = qobject_cast<QLabel*>(w)) {
                const QString text = label->text();
                if (def.kind != ControlKind::Label || text.trimmed().isEmpty()) continue;
                QSize need = label->sizeHint();
                if (label->wordWrap()) {
                    // Wrapped: the height its lines take at its width, and
                    // no word wider than the label.
                    int widest = 0;
                    const QFontMetrics fm(label->font());
                    for (const QString& word : text.split(QRegularExpression("\\s+")))
                        widest = std::max(widest, fm.horizontalAdvance(word));
                    need = QSize(widest + 2 * label->margin(), label->heightForWidth(room.width()));
                }
                Fits(def.name, w, text, need, room);
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                const QString text = StripMnemonic(button->text());
                if (apart && text.trimmed().isEmpty() && button->icon().isNull()) {
                    ++out_.texts;
                    Misfit(def.name, text, "a button with neither caption nor picture");
                    continue;
                }
                // Without its picture a button shows the caption standing
                // for it: never "..." for the plus, minus or edit picture.
                const QString picture = QString::fromStdString(def.image).toLower();
                if (button->icon().isNull() && text == "..." &&
                    (picture.contains("botonmas") || picture.contains("botonmenos") ||
                     picture.contains("botonedit")))
                    Misfit(def.name, text, "\"...\" stands for the prompt, not for " + def.image);
                if (text.trimmed().isEmpty() || !button->icon().isNull()) continue;
                QStyleOptionButton opt;
                opt.initFrom(button);
                opt.features = button->isDefault() ? QStyleOptionButton::DefaultButton
                                                   : QStyleOptionButton::None;
                // The text itself stays out of the option: the style would
                // add its smallest width for a captioned button, which says
                // nothing about whether the caption fits.
                const QSize content = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
                const QSize withMargins =
                    button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, content, button);
                // Across, the style's margins; up and down, the text inside
                // the button's frame.
                const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
                Fits(def.name, w, text, QSize(withMargins.width(), content.height() + 2 * frame),
                     room);
            } else if (auto* box = qobject_cast<QAbstractButton*>(w);
                       box && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
                const QString text = StripMnemonic(box->text());
                if (text.trimmed().isEmpty()) continue;
                // Across, the indicator, its spacing and the caption (the
                // size hint); up and down, the taller of indicator and text.
                QStyleOptionButton opt;
                opt.initFrom(box);
                const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
                const int indicator = box->style()->pixelMetric(
                    check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, &opt, box);
                Fits(def.name, w, text,
                     QSize(box->sizeHint().width(), std::max(indicator, box->fontMetrics().height())),
                     room);
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                const QString text = StripMnemonic(group->title());
                if (text.trimmed().isEmpty()) continue;
                QStyleOptionGroupBox opt;
                opt.initFrom(group);
                opt.text = group->title();
                opt.lineWidth = 1;
                opt.midLineWidth = 0;
                opt.textAlignment = group->alignment();
                opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                                   QStyle::SC_GroupBoxLabel, group);
                const int textWidth =
                    group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width();
                QSize need(std::max(label.right() + 1, label.left() + textWidth), label.bottom() + 1);
                Fits(def.name, w, text, need, room);
            } else if (auto* table = qobject_cast<QTableView*>(w)) {
                CheckHeader(def.name, table->horizontalHeader());
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                CheckNumberBox(def, edit);
            }
        }
        if (apart) Apart(form);
    }

    // Each visible column's caption, with room for the sort mark a header
    // click puts there.
    void CheckHeader(const std::string& control, QHeaderView* header) {
        QAbstractItemModel* model = header->model();
        if (!model) return;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString text = model->headerData(i, Qt::Horizontal).toString();
            if (text.trimmed().isEmpty()) continue;
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.section = i;
            opt.text = text;
            opt.sortIndicator = QStyleOptionHeader::SortDown;
            opt.textAlignment =
                Qt::Alignment(model->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            opt.orientation = Qt::Horizontal;
            const QSize need =
                header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
            Fits(control + "[" + std::to_string(i) + "]", header, text, need,
                 QSize(header->sectionSize(i), header->height()));
        }
    }

    // A number box shows the widest value its field can hold whole (and a
    // date box a whole date).
    void CheckNumberBox(const ControlDef& def, QLineEdit* edit) {
        std::vector<std::string> values;
        const std::string nines(30, '9');
        const std::string typed = nines.substr(0, 20) + "." + nines.substr(0, 10);
        const auto shown = [&](auto value) {
            return def.picture.empty() ? field_text::FormatNumber(value, "0.##########")
                                       : field_text::FormatNumber(value, def.picture);
        };
        switch (def.type) {
            case InputType::Short:
            case InputType::Long:
            case InputType::Double:
                if (def.digits <= 0) return;
                for (const std::string& t : {typed, "-" + typed})
                    values.push_back(shown(form_helpers::ValDouble(t, def.digits, def.decimals)));
                break;
            case InputType::Currency:
                if (def.digits <= 0) return;
                for (const std::string& t : {typed, "-" + typed})
                    values.push_back(shown(form_helpers::ValCurrency(t, def.digits, def.decimals)));
                break;
            case InputType::Date: values.push_back("00/00/0000"); break;
            default: return;
        }
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        opt.lineWidth = edit->hasFrame()
                            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit)
                            : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        // The contents, less the line edit's own two-pixel side margins.
        const QRect contents =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                .marginsRemoved(edit->textMargins())
                .adjusted(2, 1, -2, -1);
        for (const std::string& v : values) {
            const QString text = QString::fromStdString(v);
            const QSize need(edit->fontMetrics().horizontalAdvance(text) + 1,
                             edit->fontMetrics().height());
            Fits(def.name, edit, text, need, contents.size());
        }
    }

    // The caption fits the title bar of the window the host gives it.
    void CheckCaption(QMdiSubWindow* window, const QString& caption) {
        if (caption.trimmed().isEmpty() || (window->windowFlags() & Qt::FramelessWindowHint))
            return;
        QStyleOptionTitleBar opt;
        opt.initFrom(window);
        opt.text = caption;
        opt.titleBarFlags = window->windowFlags();
        opt.titleBarState = window->windowState();
        opt.subControls = QStyle::SC_All;
        opt.rect = QRect(0, 0, window->width(),
                         window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, window));
        const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar, &opt,
                                                            QStyle::SC_TitleBarLabel, window);
        QFont font = window->font();
        font.setBold(true);
        const int need = QFontMetrics(font).horizontalAdvance(caption);
        Fits("(caption)", window, caption, QSize(need, 0), QSize(label.width(), 0));
    }

private:
    Findings& out_;
    std::string where_;
};


// A screen's window as designed: every control in the state its table
// gives it, in a window of the desktop.
void CheckAsDesigned(Findings& out, const std::string& name, Screen& screen) {
    QMdiArea area;
    area.resize(1366, 768);
    auto* form = new ScreenForm(screen);
    QMdiSubWindow* window = area.addSubWindow(form, ScreenWindowFlags(screen.View()));
    window->setWindowTitle(QString::fromStdString(screen.Caption()));
    window->resize(window->sizeHint());
    FormCheck check(out, name, "as designed");
    check.Check(*form);
    check.CheckCaption(window, window->windowTitle());
    // Controls a screen shows only in some of its states start hidden:
    // each is measured too, all shown at once.
    bool hidden = false;
    for (const ControlDef& def : screen.View().controls)
        if (QWidget* w = form->Widget(def.name); w && !w->isVisibleTo(form)) {
            w->setHidden(false);
            hidden = true;
        }
    if (hidden) FormCheck(out, name, "every control shown").Check(*form, false);
}

// A screen open in the program: checks its window as it stands.
void CheckOpen(Findings& out, QtScreenHost& host, Screen& screen, const std::string& layout) {
    ScreenForm* form = host.FormOf(screen);
    ASSERT_NE(form, nullptr) << screen.Name();
    FormCheck check(out, screen.Name(), layout);
    check.Check(*form);
    QMdiSubWindow* window = host.WindowOf(screen);
    if (window) check.CheckCaption(window, window->windowTitle());
}

// The deed panel in each layout its type gives it, with a deed open.
void CheckDeedPanelTypes(Findings& out) {
    testing::DeedPanelProgram program;
    program.db().Execute("UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?",
               {Value(Money::fromInt(1)), Value(testing::Ymd(2024, 1, 2))});

    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(20000);
    // A message would stop the run: it is closed and reported.
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "message: " << S(box->text());
            box->reject();
        }
    });
    boxWatch.start(50);
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    QTimer::singleShot(0, [&] {
        CheckOpen(out, desktop.host, panel, "a new deed");
        const std::vector<std::string> items = panel.State(DeedPanel::kType).items;
        for (const std::string& item : items) {
            panel.UserFocus(DeedPanel::kType);
            panel.UserType(DeedPanel::kType, item);
            panel.UserClick(DeedPanel::kType);
            panel.UserFocus(DeedPanel::kDeedDate);
            QApplication::processEvents();
            // "Otros Trámites" shows its certification date in place of the due dates.
            EXPECT_EQ(panel.Visible("Lbl_fechacert"), item == "Otros Trámites") << item;
            CheckOpen(out, desktop.host, panel, item);
        }
        desktop.host.CloseAllScreens();
    });
    Money none;
    std::string mode = "A";
    panel.VNObjDsp(none, mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ScreensLayout, EveryTextFits) {
    RegisterProgramScreens();
    InstallGridWidgets();
    Findings out;
    for (const std::string& name : RegisteredScreenNames())
        if (Screen* screen = RegisteredScreen(name)) CheckAsDesigned(out, name, *screen);
    CheckAsDesigned(out, "ActPanel", ScreenInstance<ActPanel>());
    CheckDeedPanelTypes(out);

    std::cout << "checked " << out.screens.size() << " screens, " << out.layouts << " layouts, "
              << out.texts << " texts" << std::endl;
    std::ostringstream all;
    for (const auto& m : out.misfits) all << "\n  " << m;
    EXPECT_TRUE(out.misfits.empty()) << out.misfits.size() << " texts do not fit:" << all.str();
}

}  // namespace
}  // namespace kodavi
