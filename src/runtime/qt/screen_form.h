#pragma once
// The one generic form builder: makes the widgets of a screen from its control
// table (runtime/screens/screen.h) and binds them both ways. The user's actions become
// the screen's User* calls (typing, focus, clicks, keys with key preview,
// right mouse button); the screen's control changes are applied back to the
// widgets through Apply().
#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

class FocusRing;

class ScreenForm : public QWidget {
    Q_OBJECT
public:
    ScreenForm(Screen& screen, QWidget* parent = nullptr);
    ~ScreenForm() override;

    Screen& screen() const { return screen_; }
    // The widget of a control, or nullptr.
    QWidget* Widget(const std::string& control) const;
    // Applies the screen's state of one control to its widget (an empty name:
    // the caption).
    void Apply(const std::string& control);
    // Gives the keyboard focus to a control's widget.
    void FocusWidget(const std::string& control);
    // Selects the whole text of a control's widget: a text box, an editable
    // combo box, or the cell being edited in a grid (again once a mouse
    // press that brought the focus is over, so that it does not undo it).
    void SelectAll(const std::string& control);
    // The screen was unloaded: this form no longer passes anything to it
    // (the screen object may already be running its next call).
    void Detach() { detached_ = true; }

    // Screens with widgets of their own (grids) supply them here: the factory
    // is asked first for every control and may return nullptr to leave it to
    // the builder.
    using WidgetFactory =
        std::function<QWidget*(Screen& screen, const ControlDef& def, QWidget* parent)>;
    static void SetWidgetFactory(WidgetFactory factory);
    // Turns a picture name of the view ("Imagenes\\btnAceptar.jpg") into the
    // path of an existing file, or an empty text when there is none (by
    // default field_text::ImagePath, under the picture folder). A picture
    // button without its picture shows its tooltip as caption.
    using PictureResolver = std::function<std::string(const std::string& name)>;
    static void SetPictureResolver(PictureResolver resolver);
    static std::string ResolvePicture(const std::string& name);

    static constexpr int kTwipsPerPixel = 15;
    static int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Build();
    QWidget* Make(const ControlDef& def);
    void Bind(const ControlDef& def, QWidget* w);
    std::string NameOf(QObject* object) const;
    void OnFocusChanged(QWidget* old, QWidget* now);
    // A window activated or enabled again gave the focus to a control of
    // Qt's choosing: the control the screen keeps takes it back. Whether so.
    // `pressedField` is the field a press went into before its window was
    // active: the focus its activation brings there is the press's own.
    bool TakeBackFocusQtChose(QWidget* now, const std::string& pressedField);
    // The button a press of the left mouse button is bringing the focus to,
    // or nullptr.
    QAbstractButton* LeftPressedButton(QWidget* now, const std::string& name) const;
    // A click of the left button on a button is decided at its press
    // (Screen::UserPressButton) and carried out at its release, whoever
    // takes the release. Whether the press ended with its handling (a
    // window met, or its release came already): its decided click is made,
    // and the press must not reach the button.
    bool OnButtonPress(QAbstractButton* button, const std::string& name);
    void ReleasePressedButton(const std::string& name);
    // Ends a press whose decision met a window and that never reached its
    // button (its window kept it away): the button, if still there, is let
    // up, and the release is made as its press decided.
    void EndPress(QAbstractButton* button, const std::string& name);
    // Runs a call into the screen, showing any error instead of letting it
    // escape into the event loop.
    void Guarded(const std::function<void()>& call);

    Screen& screen_;
    std::map<std::string, QWidget*> widgets_;
    std::map<QObject*, std::string> names_;
    QPixmap background_;
    bool applying_ = false;
    bool detached_ = false;
    // The widget the last focus-in event went to, and its reason.
    const QObject* focusInWidget_ = nullptr;
    Qt::FocusReason focusInReason_ = Qt::OtherFocusReason;
    FocusRing* focusRing_ = nullptr;
    // The button whose press's focus move the screen has just decided, until
    // the press reaches it.
    QPointer<QAbstractButton> pressLeft_;
    // Whether a window opened while that press's focus move was decided.
    bool pressMetWindow_ = false;
    // A left release is being handled by the button it went to.
    bool releasingLeft_ = false;
    // The field a press went into before the focus reached it, until the
    // next focus change (whose move is then the press's).
    std::string pressAwaitingFocus_;
    // The button a left press went down on, until its release.
    std::string pressedButton_;
    bool Live() const { return !detached_ && screen_.Loaded(); }
};

}  // namespace kodavi
