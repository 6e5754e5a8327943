#pragma once
// The base of every screen of the program.
//
// A screen is a plain object: it keeps the state of its controls (text,
// enabled, visible, locked ...) by control name, its mode and its guard flags,
// and runs its routines. What it looks like is a table of controls (ViewDef)
// from which the Qt form builder makes the widgets; what the user does comes in
// through the User* calls (the Qt binding or a test script make them). The
// screen reaches the user only through the current ScreenHost.
//
// The call-and-wait protocol: a screen's public entry VNObjDsp(params...)
// calls Envelope(copyIn, copyOut). The envelope disables the calling window,
// loads the screen, copies the parameters in, runs the start routine, shows
// the window and waits until the screen is unloaded; then the caller is
// enabled again and the results are copied back into the by-reference
// parameters. A call while the screen is already running returns at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screens/screen_mode.h"

namespace kodavi {

class ScreenHost;

// ---------------------------------------------------------------------------
// The declarative view
// ---------------------------------------------------------------------------

enum class ControlKind {
    Label,
    TextBox,
    ComboBox,
    CheckBox,
    OptionButton,
    Button,   // a command button; shows `image` instead of the caption when given
    ListBox,
    Frame,
    Image,
    Line,
    Grid,     // placeholder: the grid screens put their own widget there
};

// How typed text is read back when the control loses the focus.
enum class InputType { Text, Short, Long, Currency, Double, Date };

enum class Align { Left, Center, Right };

// Window frame, numbered as the design tools number them.
enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

inline constexpr uint32_t kNoColor = 0xFFFFFFFFu;
constexpr uint32_t Rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// One control of a screen. Geometry in twips (15 twips per pixel), relative to
// the window's inner area.
struct ControlDef {
    std::string name{};
    ControlKind kind = ControlKind::Label;
    std::string caption{};  // label text, button caption, a text box's initial text
    int left = 0, top = 0, width = 0, height = 0;
    int tabIndex = -1;    // place in the tab order; -1: never takes the focus by Tab
    int maxLength = 0;    // text boxes; 0: no limit
    InputType type = InputType::Text;
    int digits = 0;       // Short/Long: digits; Currency/Double: whole length
    int decimals = 0;
    std::string picture{};  // display picture ("###0", "dd/mm/yyyy"); empty: as typed
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Escape presses it
    std::string image{};       // picture file (looked up in the picture folder)
    bool enabled = true;
    bool visible = true;
    bool locked = false;
    bool multiline = false;
    bool selectOnFocus = false;  // text boxes: the whole text is selected when the box takes the focus
    bool border = true;
    bool transparent = false;
    bool wordWrap = true;
    Align align = Align::Left;
    std::string font{};        // empty: the default font
    double fontSize = 0;     // points; 0: the default size
    bool bold = false;
    bool underline = false;
    uint32_t foreColor = kNoColor;
    uint32_t backColor = kNoColor;
    std::vector<std::string> items{};  // combo and list boxes
    std::string tooltip{};
};

// A screen's window: design rectangle of its inner area in twips, frame and
// controls.
struct ViewDef {
    std::string caption{};
    int left = 0, top = 0, width = 0, height = 0;
    BorderStyle border = BorderStyle::FixedSingle;
    bool controlBox = true;
    bool minButton = false;
    bool maxButton = false;
    std::string icon{};        // picture file of the window icon
    std::string background{};  // picture stretched over the inner area
    uint32_t backColor = kNoColor;
    std::vector<ControlDef> controls{};

    const ControlDef* Find(const std::string& name) const;
};

// The live state of one control, owned by the screen.
struct ControlState {
    std::string text;  // label caption, text box text, combo text, button caption
    // The part of a one-line label's text (offset and length in bytes) that
    // the view shortens, ending it in "…", when the text is wider than the
    // label, so that the rest shows whole; length 0: none.
    size_t shortenFrom = 0, shortenLength = 0;
    bool enabled = true;
    bool visible = true;
    bool locked = false;
    bool tabStop = true;         // Tab stops at it (when it has a place in the tab order)
    bool checked = false;        // check and option buttons
    bool masked = false;         // text box shows every character as "*"
    bool bold = false;           // bold type (starts as the control's own)
    std::string tooltip;         // starts as the control's own
    uint32_t foreColor = kNoColor;
    std::vector<std::string> items;
    int listIndex = -1;
};

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

// The families of screens; they differ in the envelope's small choices
// (initial focus, what Enter does, which menu they contribute).
enum class ScreenKind {
    RecordEntry,  // one row of one table (Enter goes to the default button)
    List,         // work-with lists (Enter confirms)
    Prompt,       // selection prompts (Enter goes to the default button)
    Panel,        // work panels (Enter confirms)
    Dialog,       // small dialogs: install no menu bar (Enter confirms)
};

// How leaving the focused control for another one ended (the rule of the
// control left decides it; see Screen::LeaveFor).
enum class LeaveOutcome {
    Reached,  // the focus reached the control: no rule kept it
    Warned,   // a rule warned and sent the focus back (ReturnFocusAfterWarning)
    MovedOn,  // a rule accepted the value and led the focus on (MoveFocusOn)
    Kept,     // a rule refused: it kept the focus or sent it to another field
    Stopped,  // a rule asked a question or opened a window (StopLeavingClick)
};

// Whether a button's click follows the leave made for it: a rule that only
// warned or led the focus on lets it run; one that refused, sent the focus
// to another field, asked or opened a window stops it. The one decision of
// every road to a click: a press and its release, a click, Enter, the
// menu's confirm.
constexpr bool ClickFollows(LeaveOutcome outcome) {
    return outcome == LeaveOutcome::Reached || outcome == LeaveOutcome::Warned ||
           outcome == LeaveOutcome::MovedOn;
}

// Why a window is being closed.
enum class UnloadMode {
    CloseBox = 0,           // the window's close box or the default menu's "Cerrar"
    Code = 1,               // the screen's own routines
    MainWindowClosing = 4,  // the main window is closing: overrides the busy state
};

// What the menu and shell code are told about a screen's life.
enum class ScreenEvent { Loaded, Shown, Activated, Deactivated, Unloaded };

// Which menu bar a screen installs when it is shown and activated.
enum class MenuStyle { Application, Default, None };

// Key codes as the key handlers receive them (the platform's virtual keys) and
// the shift state bits.
namespace keys {
inline constexpr int Back = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18,
                     Escape = 27, F1 = 112, F5 = 116;
inline constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
}  // namespace keys

// Program-wide hooks the shell fills in at start-up (menus, object count).
// Unset hooks do nothing.
struct ShellHooks {
    // Menu contribution when a screen is loaded, shown, activated ...
    std::function<void(class Screen&, ScreenEvent)> screenEvent;
    // Application commands a screen does not handle itself.
    std::function<void(class Screen&, const std::string& id)> dispatchMenu;
    // Keys the screens pass on to the application key handler.
    std::function<void(class Screen&, int keyCode, int shift)> appKey;
    // Count of open screens: +1 when a screen loads, -1 when it unloads.
    std::function<void(int delta)> addObjectRef;
};
ShellHooks& Shell();

class Screen {
public:
    Screen(std::string name, ScreenKind kind);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& Name() const { return name_; }
    ScreenKind Kind() const { return kind_; }
    // The controls, caption and design rectangle.
    virtual const ViewDef& View() const = 0;
    virtual MenuStyle Menu() const;
    // The screen's own menu entries (added under "Vn_actions" where it exists).
    virtual std::vector<std::string> OwnMenuEntries() const { return {}; }
    // Room kept for the screen's entries in the menu bar it installs (as
    // many as it adds, unless the screen asks for more).
    virtual int ReservedMenuEntries() const { return static_cast<int>(OwnMenuEntries().size()); }
    // Whether the window is placed centred in the main window when shown.
    virtual bool CentreInMainWindow() const { return true; }

    // --- Guard flags (see the class comment) ---------------------------------
    bool IsRunning = false;       // shown and not unloaded; a second call returns at once
    bool IsLoading = false;       // from the start of the call until the start routine ran
    bool CloseRequested = false;  // handlers unload the screen at their end when set
    bool IsBusy = false;          // a close is refused while set
    bool InEvent = false;         // re-entry guard of button, key and menu handlers
    // Whether an action of the user on this screen is still running, or one of
    // its own rules that no action started (its start, the rules of its first
    // focus move, what it does in view of the user as it opens, its activation:
    // see RulesRun): the rules it set off (a field's leave or change, a
    // button's, key's, grid's or menu command's handler) and whatever they
    // opened, until they return. What the user does meanwhile reaches the
    // screen only through a window that closed inside the action (a key typed
    // ahead behind the answer to a rule's question, delivered once the question
    // has closed and before the rule returns) and is dropped: it would start a
    // handler, a confirmation say, on values the rule has not settled yet.
    // Every User* call is refused while this is set, except while a screen this
    // one called is still open: the envelope then governs the caller's input as
    // it always has (a disabled caller takes none; the main menu panel, never
    // disabled, keeps its menu).
    bool Acting() const { return acting_ > 0; }
    Screen* CallerForm = nullptr; // the window that was active when the call began
    bool DoneEvent = false;       // set by the unload; ends the caller's wait

    // The screen's mode (insert, update, delete, display; empty for screens
    // without one).
    ScreenMode Vn_mode;

    // --- Controls ------------------------------------------------------------
    bool HasControl(const std::string& name) const;
    const ControlState& State(const std::string& name) const;  // throws for an unknown name
    const std::string& Text(const std::string& name) const;
    void SetText(const std::string& name, const std::string& text);
    // A one-line label's text in three parts, of which the view may shorten
    // the middle one to keep the line within the label; Text() reads the
    // whole of it.
    void SetShortenableText(const std::string& name, const std::string& head,
                            const std::string& part, const std::string& tail);
    bool Enabled(const std::string& name) const;
    void SetEnabled(const std::string& name, bool enabled);
    bool Visible(const std::string& name) const;
    void SetVisible(const std::string& name, bool visible);
    bool Locked(const std::string& name) const;
    void SetLocked(const std::string& name, bool locked);
    // Out of the tab order, a control still takes the focus by a click.
    bool TabStop(const std::string& name) const;
    void SetTabStop(const std::string& name, bool tabStop);
    bool Checked(const std::string& name) const;
    void SetChecked(const std::string& name, bool checked);
    void SetMasked(const std::string& name, bool masked);
    void SetForeColor(const std::string& name, uint32_t color);
    bool Bold(const std::string& name) const;
    void SetBold(const std::string& name, bool bold);
    const std::string& ToolTip(const std::string& name) const;
    void SetToolTip(const std::string& name, const std::string& tooltip);
    void SetItems(const std::string& name, std::vector<std::string> items);
    // Selects the entry at a position of a combo or list box (-1: none); the
    // control's text becomes the entry's.
    void SetListIndex(const std::string& name, int index);
    // Window caption (starts as the view's caption at every load).
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // --- Focus ---------------------------------------------------------------
    const std::string& FocusedControl() const { return focused_; }
    // Whether a typed letter goes into the focused control as text: an
    // enabled, unlocked text box (the combo boxes are drop-down lists; a
    // grid screen adds a grid whose current cell can be entered). The
    // application's letter shortcuts leave such a control alone.
    virtual bool TakesTypedText() const;
    // How many characters a control takes (0: no limit): its own maximum
    // length; a screen whose boxes edit table fields gives the field's.
    virtual int MaxLength(const std::string& control) const;
    // Whether a control can take the focus now (visible, enabled, not a label).
    bool CanFocus(const std::string& name) const;
    // Focus on the first control of the list that can take it, else on the
    // last visible, enabled button.
    void SetFocusTo(const std::vector<std::string>& names);
    // Focus on the next control in tab order that can take it, when the
    // focused one (or, with none, the first in tab order) cannot.
    void SetInitialFocus();
    // Focus on one control. A control that is hidden or disabled passes the
    // focus to the form's last text, combo or check box when that one can
    // take it and does not come after it in tab order; on a form without such
    // boxes a visible, disabled control is briefly enabled to take it.
    void FocusControl(const std::string& name);
    // Locks every text box and combo box (display mode); grids are untouched.
    void LockControls();
    // Selects the whole text of a text box (of a grid: of its active cell)
    // in its window, as when the user selects it.
    void SelectAllText(const std::string& control);
    // Moves the focus as the Tab key does (Shift+Tab: backward): in a grid
    // with enterable cells to the next (previous) cell, else to the next
    // control in tab order that can take the focus, round the window.
    void SendTab(bool backward = false);
    // Whether a control of the window has the focus.
    bool HasActiveControl() const { return !focused_.empty(); }

    // --- Window --------------------------------------------------------------
    bool FormEnabled() const { return formEnabled_; }
    void SetFormEnabled(bool enabled);
    bool Loaded() const { return loaded_; }
    bool Shown() const { return shown_; }

    // --- What the user does (the Qt binding and test scripts call these) -----
    // Typing replaces the control's text (cut to its maximum length); ignored
    // while the control or the window is disabled, or the control locked.
    void UserType(const std::string& control, const std::string& text);
    // The focus moves into a control (Tab, click): the control that had it
    // loses it first (its typed value is read back and its rule runs).
    void UserFocus(const std::string& control);
    // A click on a control. On a button (also Enter and the menu's confirm,
    // which click the confirm button) the focus moves to it first, so the
    // field being left runs its rule, and the button's work runs when
    // ClickFollows that rule's outcome.
    void UserClick(const std::string& control);
    // A click of the mouse's left button on a button is a press and a
    // release, decided once, at the press, as UserClick decides: the press
    // moves the focus to the button (the field being left runs its rule)
    // and the rule's outcome decides whether the release clicks.
    void UserPressButton(const std::string& button);
    // A press on a button that the focus did not reach: what ran as the
    // press moved the focus (a grid cell's commit refusing its value) sent
    // it elsewhere. Its release clicks nothing, as after a refusal.
    void UserPressNotReached(const std::string& button);
    // The release of the press on the same button: clicks it once when its
    // press let it. It leaves no field and runs no rule (the press did); a
    // release without a press clicks nothing, nor does one after the user
    // typed, moved the focus or clicked since the press (its decision judged
    // the values of its moment, and no rule has seen the new ones). A
    // window that opened while the press was decided ends the press: the
    // view then makes this call itself once the window is answered.
    void UserReleaseButton(const std::string& button);
    void UserDoubleClick(const std::string& control);
    // A key reaches the window first (key preview), then the default or cancel
    // button for Enter or Escape.
    void UserKey(int keyCode, int shift = 0);
    void UserMouseDown(const std::string& control, int button);
    // The window's close box.
    void UserClose();
    // A menu or toolbar command while this screen is active.
    void UserMenu(const std::string& id);
    // One of the default menu's standard commands (VNMoveMnu).
    void UserMenuCommand(int index);

    // --- Calls from the host and the shell -----------------------------------
    // The window became the active child: record-entry screens show their
    // mode's name in status panel 1, lists clear it; panels 2 and 3 are
    // cleared.
    void Activate();
    void Deactivate();  // another window became active
    // Unload as the main window closes (ignores the busy state).
    void CloseForMainWindow() { Unload(UnloadMode::MainWindowClosing); }

    // --- The generated public members ----------------------------------------
    // Menu command: the screen's own entries, else the application dispatcher.
    virtual void VNDspMnu(const std::string& id);
    // Standard commands of the default menu: 7 confirms, as Enter does (a
    // click on the confirm button where EnterClicksConfirm(), else
    // Vn_Enter_exec).
    virtual void VNMoveMnu(int index);
    // The confirm action (Enter, the confirm button, the standard command 7).
    virtual void Vn_Enter_exec() {}

protected:
    // A run of the screen's rules, counted as running (see Acting) until it
    // ends. Every user's action opens one, once it is taken (below). The rules
    // that no action of the user started open one themselves: the screen's
    // start, the rules of its window's first focus move and what it does in
    // view of the user as it opens (OnShown), and its activation. The showing
    // of the window and the focus move itself are not in it: what the window
    // system does in answer (the focus it gives a control, a grid framing its
    // first cell) is not the user's input and reaches the screen. What the user
    // does meanwhile (a key or click typed ahead, behind the answer to a
    // question they ask; the close box) is then dropped as it is inside an
    // action: nothing starts inside them and nothing unloads the screen under
    // them. A run is never refused: its rules have already been started. A new
    // call of the screen (its window loaded again inside a run that had
    // unloaded it) starts with none running.
    class RulesRun {
    public:
        explicit RulesRun(Screen& screen);
        ~RulesRun();
        RulesRun(const RulesRun&) = delete;
        RulesRun& operator=(const RulesRun&) = delete;

    private:
        Screen& screen_;
        unsigned callAtStart_;
    };
    // One action of the user on the screen (see Acting): every User* call,
    // the grids' among them, opens one first and does nothing when it is
    // not Taken(), another action or run of the screen's rules still
    // going on.
    class UserAction {
    public:
        explicit UserAction(Screen& screen);
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;
        bool Taken() const { return run_.has_value(); }

    private:
        std::optional<RulesRun> run_;
    };
    // What UserType does, for a screen's own rule that types for the user
    // (it runs inside the user's action, where UserType is refused).
    void TypeInto(const std::string& control, const std::string& text);
    // What the user does between a press of a button and its release
    // (typing, moving the focus, a click elsewhere) voids the press: its
    // release clicks nothing.
    void ForgetPress();
    // The call-and-wait envelope; returns 0. copyIn runs after the window is
    // loaded and before the start routine, copyOut after the unload.
    int16_t Envelope(const std::function<void()>& copyIn = {},
                     const std::function<void()>& copyOut = {});
    // Loads, starts and shows the window and returns at once, disabling no
    // window (the about box).
    int16_t ShowWithoutWaiting(const std::function<void()>& copyIn = {});

    // Sets every screen variable to 0 or empty (run at every call).
    virtual void vn_Init_all() {}
    // The start routine, run once per call before the window is shown. To
    // close the screen before it is shown, set CloseRequested (the envelope
    // then unloads it and the call returns at once); Unload() is refused
    // while loading.
    virtual void Start() {}
    // The screen's own unload steps (close cursors, final answers). Runs after
    // IsRunning is cleared and before the caller is enabled again.
    virtual void OnUnload() {}
    // A click on a control, inside the handler guard. Return true when the
    // screen handled it; otherwise the standard buttons do their part
    // (Btn_enter runs Vn_Enter_exec, Btn_cancel unloads the screen, Btn_help
    // and Btn_select do nothing).
    virtual bool OnClick(const std::string& /*control*/) { return false; }
    virtual void OnDoubleClick(const std::string& /*control*/) {}
    // Key preview, inside the handler guard. Return true when the key was
    // consumed (the default and cancel buttons then do not see it). The base
    // ignores Shift/Ctrl/Alt alone and F1, passes other keys to the
    // application key handler when PassesKeysToApp(), and for Enter without
    // Shift runs Vn_Enter_exec on lists, and on panels and dialogs unless
    // EnterClicksConfirm(): then Enter is a click on ConfirmButton().
    virtual bool OnKeyDown(int keyCode, int shift);
    virtual bool PassesKeysToApp() const { return true; }
    // The button whose click Enter and the menu's confirm (command 7) make:
    // by default the window's default button, whatever its name; empty when
    // it has none. A screen whose confirm button is not its default button
    // names it here.
    virtual std::string ConfirmButton() const;
    // Whether Enter and the menu's confirm do what a left click on
    // ConfirmButton() does (the focus moves to it, so the field being left
    // runs its rules, and a rule that keeps the focus stops the
    // confirmation): on a panel, dialog or record entry, while that button
    // is enabled and visible. A record entry's line grid keeps its own
    // Enter (the line is confirmed and the focus stays in the grid).
    virtual bool EnterClicksConfirm() const;
    // For a field rule that warns without refusing the value: the focus goes
    // back to `control`, yet the button whose click left the field still
    // runs.
    void ReturnFocusAfterWarning(const std::string& control);
    // For a field rule that accepts the value and leads the user on to the
    // next thing to fill: the focus goes to `control`, yet the button whose
    // click (or Enter) left the field still runs. A plain SetFocusTo from a
    // rule stops that click, as a refusal does.
    void MoveFocusOn(const std::string& control);
    // For a field rule that asked the user something or opened a window:
    // the click (or Enter, or the release of a press) whose focus move left
    // the field does not run, whatever the answer; the focus stays where the
    // rule left it and the user confirms again.
    void StopLeavingClick();
public:
    // Whether the screen agrees to close now: asked before it is closed by
    // its own buttons, keys or close box, and before the program ends while
    // it is open (UnloadMode::MainWindowClosing; it is then closed without
    // asking again). A screen holding work not yet saved asks the user
    // (busy meanwhile, so no second close starts); false keeps it open (and
    // the program running).
    virtual bool MayClose(UnloadMode /*mode*/) { return true; }
protected:
    // Whether a text box selects its whole text when it takes the focus: the
    // boxes marked selectOnFocus, or every text box of the screen when it
    // says so here.
    virtual bool SelectsTextOnFocus() const { return false; }
    // The Tab key inside a control (SendTab): return true when the control
    // moved within itself (a grid to its next cell).
    virtual bool TabWithin(const std::string& /*control*/, bool /*backward*/) { return false; }
    virtual void OnGotFocus(const std::string& /*control*/) {}
    // After the control's text has been read back through the reader of its
    // field type (numbers clamped with a beep).
    virtual void OnLostFocus(const std::string& /*control*/) {}
    virtual void OnMouseDown(const std::string& /*control*/, int /*button*/) {}
    virtual void OnChange(const std::string& /*control*/) {}
    virtual void OnActivate() {}
    // Runs once the call-and-wait has shown the window and placed the
    // focus, before the wait (a screen that must act in view of the user).
    virtual void OnShown() {}
    // Reads a typed value back into the control's text on leaving it. For a
    // text box of a numeric input type with its digits set, the base reads
    // the text through the bounded reader of its type (form_helpers: clamped
    // with a beep, unreadable text 0) and shows the value by the control's
    // picture (field_text::FormatNumber; no picture: the plain number).
    virtual void StoreTyped(const std::string& control);

    // Every button, key and menu handler has this shape: the work runs unless
    // another handler of this screen is running; at the end the screen is
    // unloaded when a close was requested.
    void RunHandler(const std::function<void()>& work);
    // Ask to close (QueryUnload) and, when allowed, unload. Returns whether
    // the screen was unloaded. A close by the user or the screen itself
    // (not the main window's) first asks MayClose.
    bool Unload(UnloadMode mode = UnloadMode::Code);
    // Unloads at the end of a handler when a close was requested.
    void CloseIfRequested();
    // Runs the work (a called screen, a question) with IsBusy set, so the
    // window refuses to close meanwhile; the flag is put back as it was, also
    // when the work throws.
    void WhileBusy(const std::function<void()>& work);

    ScreenHost& Host() const;

private:
    void ResetControls();
    void Notify(const std::string& control);
    ControlState& Ctl(const std::string& name);
    // Sets one property of a control and tells the host when it changed.
    template <class T>
    void Assign(const std::string& name, T ControlState::*property, T value) {
        auto& c = Ctl(name);
        if (c.*property == value) return;
        c.*property = std::move(value);
        Notify(name);
    }
    void DoUnload();
    void MoveFocus(const std::string& control);
    // Moves the focus to `control` as the user does, so the control being
    // left runs its rule, and says how that ended: the one place the leave
    // before a click is judged.
    LeaveOutcome LeaveFor(const std::string& control);
    // A rule's word on how the leave ends; a question or window outranks
    // any other.
    void MarkLeave(LeaveOutcome outcome);
    // A close a leave's rule requested is carried out (a leave runs outside
    // the handler guard that would do it).
    void CloseIfALeaveRequestedIt();
    bool Prepare(bool disableCaller);
    // Runs the start routine (as the screen's own rules, RulesRun); a close
    // it asked for is carried out before the window is shown. Returns
    // whether the window is to be shown.
    bool RunStart();
    // The window's first focus, once it is shown: on the first control in
    // tab order, or where SetInitialFocus puts it. The rules that move runs
    // are the screen's own (RulesRun); what the window system does in
    // answer to it is not the user's input and reaches the screen.
    void PlaceFirstFocus(bool atTheFirstInTabOrder);
    // A click as the user makes it (UserClick, Enter and the menu's confirm
    // inside their own action).
    void ClickAsUser(const std::string& control);
    void ClickButton(const std::string& control);
    std::string FirstInTabOrder(bool unlockedOnly, int fromTabIndex) const;

    std::string name_;
    ScreenKind kind_;
    std::map<std::string, ControlState> controls_;
    std::string caption_;
    std::string focused_;
    bool formEnabled_ = true;
    bool loaded_ = false;
    bool shown_ = false;
    bool counted_ = false;     // counted in the open-screen count
    bool unloading_ = false;
    std::string pendingFocus_;  // control receiving the focus while the old one's rule runs
    bool firstMoves_ = false;   // the next focus move is the window's first (PlaceFirstFocus)
    // What the rule of the control being left said of its outcome (a
    // warning, a move on, a question), while LeaveFor runs.
    std::optional<LeaveOutcome> leaveMark_;
    // The button a press went down on, and whether its release clicks.
    struct PressedButton {
        std::string button;
        bool clicks = false;
    };
    std::optional<PressedButton> pressed_;
    int acting_ = 0;      // user actions running (see Acting)
    int calledOpen_ = 0;  // screens open that this one called (its CallerForm)
    // The caller is told its called screen has closed.
    void ReleaseCaller();
    unsigned call_ = 0;   // counts the calls of the screen (see UserAction)
    ScreenHost* host_ = nullptr;  // the host of the current call
};

// The one object of each screen class, as the program's screens are: a second
// call of the same screen while it runs reaches the same object and returns
// at once.
template <class S>
S& ScreenInstance() {
    static S instance;
    return instance;
}

}  // namespace kodavi
