/*
 * Implements the base screen: per-control state kept by name and seeded from the view definition,
 * focus and tab moves that run the leave and enter rules of controls, the load, show, wait and
 * unload sequence, and the entry points for user actions. All window-system work goes through a
 * ScreenHost: the one Prepare set, else the current host, else a null host. Each user entry point
 * takes a UserAction, which goes ahead only when no screen rule is running or a screen called from
 * this one is open. Envelope and ShowWithoutWaiting run Prepare, the start routine, then show;
 * Unload and DoUnload take the screen down and hand control back to its caller.
 */
#include "runtime/screens/screen.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "runtime/screens/screen_host.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/utf8.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"

namespace kodavi {

namespace {

// Used when no host is installed (a tool run without a display): nothing is
// drawn and a screen that would wait is closed at once.
class NullHost final : public ScreenHost {
  public:
    void LoadScreen(Screen&) override {}
    void ShowScreen(Screen&) override {}
    void UnloadScreen(Screen&) override {}
    void WaitForScreen(Screen& screen) override {
        // A screen that is not done is closed at once, so Envelope does not wait on a window that
        // can never be shown.
        if (!screen.DoneEvent) {
            std::cerr << "Kodavi: sin pantalla para mostrar " << screen.Name() << '\n';
            screen.CloseForMainWindow();
        }
    }
    void SetScreenEnabled(Screen&, bool) override {}
    Screen* ActiveScreen() override { return nullptr; }
    void ActivateScreen(Screen&) override {}
    void ControlChanged(Screen&, const std::string&) override {}
    void FocusControl(Screen&, const std::string&) override {}
    MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& title) override {
        // Messages still go to MsgBox; every other question returns no answer, as if cancelled.
        return MsgBox(text, buttons, icon, title);
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<Date> ShowCalendar(Screen&, const std::string&, Date) override {
        return std::nullopt;
    }
    void PreviewReport(const std::string&, const std::string&) override {}
    void SetStatusText(int, const std::string&) override {}
    std::string StatusText(int) const override { return {}; }
    void Beep() override {}
    void ProcessEvents() override {}
};

ScreenHost& FallbackHost() {
    // One instance for the whole process.
    static NullHost host;
    return host;
}

std::string Upper(std::string s) {
    // Byte by byte; used in Prepare to compare screen names without regard to case.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool TakesFocus(ControlKind kind) {
    // Labels, frames, images and lines never take the focus; any other kind may, if visible and
    // enabled.
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Image:
        case ControlKind::Line:
            return false;
        default:
            return true;
    }
}

}  // namespace

ShellHooks& Shell() {
    // Any hook may be unset, so each one is checked before it is called.
    static ShellHooks hooks;
    return hooks;
}

const ControlDef* ViewDef::Find(const std::string& name) const {
    for (const auto& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

Screen::Screen(std::string name, ScreenKind kind) : name_(std::move(name)), kind_(kind) {}

Screen::~Screen() {
    // The menu bar keeps plain pointers to the screens it shows and serves.
    MenuBarModel& bar = AppMenuBar();
    if (bar.EventsForm() == this) bar.SetEventsForm(nullptr);
    if (bar.UserForm() == this) bar.SetUserForm(nullptr);
}

MenuStyle Screen::Menu() const {
    // Dialogs have no menu.
    return kind_ == ScreenKind::Dialog ? MenuStyle::None : MenuStyle::Application;
}

ScreenHost& Screen::Host() const {
    // The host Prepare set wins, then the current host, then the null host.
    if (host_) return *host_;
    if (auto* h = CurrentScreenHost()) return *h;
    return FallbackHost();
}

// --- Controls ----------------------------------------------------------------

void Screen::ResetControls() {
    // Rebuilds all state from the view definition and drops runtime changes; members not copied
    // here (tabStop, checked, masked, listIndex) take ControlState's defaults.
    controls_.clear();
    const ViewDef& view = View();
    for (const auto& def : view.controls) {
        ControlState st;
        st.text = def.caption;
        st.enabled = def.enabled;
        st.visible = def.visible;
        st.locked = def.locked;
        st.foreColor = def.foreColor;
        st.bold = def.bold;
        st.tooltip = def.tooltip;
        st.items = def.items;
        controls_.emplace(def.name, std::move(st));
    }
    caption_ = view.caption;
    focused_.clear();
    pendingFocus_.clear();
    leaveMark_.reset();
    pressed_.reset();
}

bool Screen::HasControl(const std::string& name) const {
    // Before the state exists, the answer comes from the view, so asking creates no state.
    if (controls_.empty()) return View().Find(name) != nullptr;
    return controls_.count(name) != 0;
}

ControlState& Screen::Ctl(const std::string& name) {
    // State is created lazily on first access; an unknown name throws, naming both the control and
    // the screen.
    if (controls_.empty()) ResetControls();
    auto it = controls_.find(name);
    if (it == controls_.end())
        throw std::out_of_range("Control desconocido " + name + " en " + name_);
    return it->second;
}

const ControlState& Screen::State(const std::string& name) const {
    // Const access goes through Ctl, so it too may create the state map on first use.
    return const_cast<Screen*>(this)->Ctl(name);
}

const std::string& Screen::Text(const std::string& name) const { return State(name).text; }
bool Screen::Enabled(const std::string& name) const { return State(name).enabled; }
bool Screen::Visible(const std::string& name) const { return State(name).visible; }
bool Screen::Locked(const std::string& name) const { return State(name).locked; }

bool Screen::TabStop(const std::string& name) const { return State(name).tabStop; }

bool Screen::TakesTypedText() const {
    // Only an enabled, visible, unlocked text box with the focus takes typed text.
    const ControlDef* def = focused_.empty() ? nullptr : View().Find(focused_);
    // The combo boxes are drop-down lists (none is editable): a letter there
    // picks no text of its own.
    if (!def || def->kind != ControlKind::TextBox) return false;
    const ControlState& c = State(focused_);
    return c.enabled && c.visible && !c.locked;
}
bool Screen::Checked(const std::string& name) const { return State(name).checked; }

void Screen::Notify(const std::string& control) {
    // The host hears of changes only while the screen is loaded; an empty name stands for the
    // caption.
    if (loaded_) Host().ControlChanged(*this, control);
}

void Screen::SetText(const std::string& name, const std::string& text) {
    auto& c = Ctl(name);
    // A text that was set as shortenable is always rewritten, even when equal, so its shortening
    // marks are cleared.
    if (c.text == text && c.shortenLength == 0) return;
    c.text = text;
    c.shortenFrom = c.shortenLength = 0;
    Notify(name);
}

void Screen::SetShortenableText(const std::string& name, const std::string& head,
                                const std::string& part, const std::string& tail) {
    auto& c = Ctl(name);
    std::string text = head + part + tail;
    // head "Cliente: " (9 bytes) and part "Norte" give shortenFrom 9 and shortenLength 5, the byte
    // range of the part that may be shortened.
    if (c.text == text && c.shortenFrom == head.size() && c.shortenLength == part.size()) return;
    c.text = std::move(text);
    c.shortenFrom = head.size();
    c.shortenLength = part.size();
    Notify(name);
}

void Screen::SetEnabled(const std::string& name, bool enabled) {
    Assign<bool>(name, &ControlState::enabled, enabled);
}

void Screen::SetVisible(const std::string& name, bool visible) {
    Assign<bool>(name, &ControlState::visible, visible);
}

void Screen::SetLocked(const std::string& name, bool locked) {
    Assign<bool>(name, &ControlState::locked, locked);
}

void Screen::SetTabStop(const std::string& name, bool tabStop) {
    Assign<bool>(name, &ControlState::tabStop, tabStop);
}

void Screen::SetChecked(const std::string& name, bool checked) {
    Assign<bool>(name, &ControlState::checked, checked);
}

void Screen::SetMasked(const std::string& name, bool masked) {
    Assign<bool>(name, &ControlState::masked, masked);
}

void Screen::SetForeColor(const std::string& name, uint32_t color) {
    Assign<uint32_t>(name, &ControlState::foreColor, color);
}

bool Screen::Bold(const std::string& name) const { return State(name).bold; }

void Screen::SetBold(const std::string& name, bool bold) { Assign<bool>(name, &ControlState::bold, bold); }

const std::string& Screen::ToolTip(const std::string& name) const { return State(name).tooltip; }

void Screen::SetToolTip(const std::string& name, const std::string& tooltip) {
    Assign<std::string>(name, &ControlState::tooltip, tooltip);
}

void Screen::SetItems(const std::string& name, std::vector<std::string> items) {
    auto& c = Ctl(name);
    // A new list drops the selection but leaves the text as it was.
    c.items = std::move(items);
    c.listIndex = -1;
    Notify(name);
}

void Screen::SetListIndex(const std::string& name, int index) {
    auto& c = Ctl(name);
    // An out-of-range index clears the selection and the text; index 5 on 3 items gives -1 and "".
    if (index < 0 || index >= static_cast<int>(c.items.size())) index = -1;
    std::string text = index >= 0 ? c.items[static_cast<size_t>(index)] : std::string();
    if (c.listIndex == index && c.text == text) return;
    c.listIndex = index;
    c.text = std::move(text);
    Notify(name);
}

void Screen::SetCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    Notify(std::string());
}

// --- Focus -------------------------------------------------------------------

bool Screen::CanFocus(const std::string& name) const {
    // A locked control can still take the focus; only kind, visibility and enablement count.
    const ControlDef* def = View().Find(name);
    if (!def || !TakesFocus(def->kind)) return false;
    const auto& c = State(name);
    return c.visible && c.enabled;
}

std::string Screen::FirstInTabOrder(bool unlockedOnly, int fromTabIndex) const {
    const ControlDef* best = nullptr;
    for (const auto& def : View().controls) {
        // Controls with a negative tab index or one below fromTabIndex are never chosen. Among the
        // rest, the lowest tab index wins, and ties go to the first in view order.
        if (def.tabIndex < 0 || def.tabIndex < fromTabIndex) continue;
        if (def.kind == ControlKind::Image || !CanFocus(def.name)) continue;
        if (unlockedOnly && State(def.name).locked) continue;
        if (!best || def.tabIndex < best->tabIndex) best = &def;
    }
    return best ? best->name : std::string();
}

void Screen::SetFocusTo(const std::vector<std::string>& names) {
    // The first listed name that exists and can take the focus gets it.
    for (const auto& n : names) {
        if (HasControl(n) && CanFocus(n)) {
            MoveFocus(n);
            return;
        }
    }
    // No field can take it: the last visible, enabled button keeps the focus.
    std::string last;
    for (const auto& def : View().controls)
        if (def.kind == ControlKind::Button && CanFocus(def.name)) last = def.name;
    if (!last.empty()) MoveFocus(last);
}

void Screen::FocusControl(const std::string& name) {
    if (!HasControl(name)) return;
    // A visible, enabled control takes the focus directly.
    if (Visible(name) && Enabled(name)) {
        MoveFocus(name);
        return;
    }
    const ControlDef* target = View().Find(name);
    const ControlDef* lastBox = nullptr;
    // Otherwise the focus goes to the last text, combo or check box in view order, and only if
    // that box can take it and does not come after the target in tab order; else the focus stays
    // where it is.
    for (const auto& def : View().controls) {
        if (def.kind == ControlKind::TextBox || def.kind == ControlKind::ComboBox ||
            def.kind == ControlKind::CheckBox)
            lastBox = &def;
    }
    if (lastBox) {
        if (Visible(lastBox->name) && Enabled(lastBox->name) && target &&
            lastBox->tabIndex <= target->tabIndex)
            MoveFocus(lastBox->name);
        return;
    }
    // With no boxes on the screen, a visible but disabled target is enabled just long enough to
    // take the focus, then disabled again.
    if (Visible(name)) {
        SetEnabled(name, true);
        MoveFocus(name);
        SetEnabled(name, false);
    }
}

void Screen::LockControls() {
    // Only text and combo boxes are locked; check boxes and buttons stay as they are.
    for (const auto& def : View().controls)
        if (def.kind == ControlKind::TextBox || def.kind == ControlKind::ComboBox)
            SetLocked(def.name, true);
}

void Screen::SelectAllText(const std::string& control) {
    if (loaded_ && HasControl(control)) Host().SelectAllText(*this, control);
}

void Screen::SendTab(bool backward) {
    if (!loaded_) return;
    // The focused control may handle the tab itself, as a grid moves between its cells.
    if (!focused_.empty() && TabWithin(focused_, backward)) return;
    // The controls that Tab stops at, in tab order.
    std::vector<const ControlDef*> stops;
    for (const auto& def : View().controls)
        if (def.tabIndex >= 0 && State(def.name).tabStop && CanFocus(def.name))
            stops.push_back(&def);
    if (stops.empty()) return;
    // A stable sort keeps the view order among controls with equal tab indexes.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ControlDef* a, const ControlDef* b) { return a->tabIndex < b->tabIndex; });
    const ControlDef* current = focused_.empty() ? nullptr : View().Find(focused_);
    const int n = static_cast<int>(stops.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (stops[static_cast<size_t>(i)] == current) at = i;
    int next;
    if (at >= 0) {
        // Wraps around: with 4 stops, forward from index 3 gives 0 and backward from index 0 gives
        // 3.
        next = (at + (backward ? n - 1 : 1)) % n;
    } else if (current) {
        // From a control that Tab does not stop at: the first stop after it.
        next = backward ? n - 1 : 0;
        for (int i = 0; i < n; ++i) {
            const int t = stops[static_cast<size_t>(i)]->tabIndex;
            // Forward takes the first stop with a larger tab index, backward the last with a
            // smaller one; with stops at 2, 5 and 9 and the current control at 6, forward gives 9
            // and backward gives 5.
            if (backward ? t < current->tabIndex : t > current->tabIndex) {
                next = i;
                if (!backward) break;
            }
        }
    } else {
        next = backward ? n - 1 : 0;
    }
    MoveFocus(stops[static_cast<size_t>(next)]->name);
}

void Screen::SetInitialFocus() {
    // Keeps the current focus, or failing that the first control in tab order.
    std::string active = focused_;
    if (active.empty()) active = FirstInTabOrder(false, 0);
    if (active.empty()) return;
    if (CanFocus(active) && !Locked(active)) {
        MoveFocus(active);
        return;
    }
    const ControlDef* def = View().Find(active);
    // A control that cannot take the focus, or is locked, gives way to the first unlocked
    // focusable control at or after its tab index; SetFocusTo then falls back to the buttons.
    std::string next = FirstInTabOrder(true, def ? std::max(def->tabIndex, 0) : 0);
    SetFocusTo({next.empty() ? active : next});
}

void Screen::MoveFocus(const std::string& control) {
    // Focusing the control that already has the focus only asks the host again and runs no rules.
    if (control == focused_) {
        if (loaded_) Host().FocusControl(*this, control);
        return;
    }
    const std::string old = focused_;
    focused_ = control;
    // The rules of a window's first focus move (the first field's) are the
    // screen's own; they run once the window system has answered the move.
    const bool firstMove = std::exchange(firstMoves_, false);
    if (loaded_) Host().FocusControl(*this, control);
    std::optional<RulesRun> firstRules;
    if (firstMove) firstRules.emplace(*this);
    // A rule that sends the focus back while the old control is being left
    // must not run the rule of the control that was only about to get it.
    if (!old.empty() && old != pendingFocus_ && HasControl(old)) {
        const std::string savedPending = pendingFocus_;
        pendingFocus_ = control;
        // The typed number is reformatted before the leave rule runs, so the rule sees the stored
        // form.
        StoreTyped(old);
        OnLostFocus(old);
        pendingFocus_ = savedPending;
        // When the leave rule moved the focus elsewhere, the enter rule of this control is not
        // run.
        if (focused_ != control) return;
    }
    OnGotFocus(control);
    if (focused_ != control || !loaded_) return;
    if (const ControlDef* def = View().Find(control);
        def && def->kind == ControlKind::TextBox && (def->selectOnFocus || SelectsTextOnFocus()))
        SelectAllText(control);
}

void Screen::StoreTyped(const std::string& control) {
    const ControlDef* def = View().Find(control);
    // Only numeric text boxes with digits set are reformatted; any other control keeps its text.
    if (!def || def->kind != ControlKind::TextBox || def->digits <= 0) return;
    const std::string text = Text(control);
    std::string shown;
    switch (def->type) {
        case InputType::Short:
        case InputType::Long: {
            const double v = def->type == InputType::Short
                                 ? form_helpers::ValShort(text, def->digits, def->decimals)
                                 : form_helpers::ValLong(text, def->digits, def->decimals);
            // Without a picture, a Short or Long value is truncated to a whole number, so 12.7
            // shows as "12".
            shown = def->picture.empty() ? std::to_string(static_cast<long>(v))
                                         : field_text::FormatNumber(v, def->picture);
            break;
        }
        case InputType::Currency: {
            const Money v = form_helpers::ValCurrency(text, def->digits, def->decimals);
            shown =
                def->picture.empty() ? v.toString() : field_text::FormatNumber(v, def->picture);
            break;
        }
        case InputType::Double: {
            const double v = form_helpers::ValDouble(text, def->digits, def->decimals);
            shown = def->picture.empty() ? field_text::FormatNumber(v, "0.##########")
                                         : field_text::FormatNumber(v, def->picture);
            break;
        }
        default:
            return;
    }
    SetText(control, shown);
}

// --- Window ------------------------------------------------------------------

void Screen::SetFormEnabled(bool enabled) {
    formEnabled_ = enabled;
    // The flag is kept while unloaded; the host is told only while the screen is loaded.
    if (loaded_) Host().SetScreenEnabled(*this, enabled);
}

// --- The envelope --------------------------------------------------------------

bool Screen::Prepare(bool waiting) {
    ScreenHost& host = CurrentScreenHost() ? *CurrentScreenHost() : FallbackHost();
    // The host is fixed for the whole run, until Envelope clears it.
    host_ = &host;

    // The caller: the active child window, disabled unless it is the main
    // window, the main menu panel or another copy of this screen.
    ReleaseCaller();
    if (waiting) {
        Screen* active = host.ActiveScreen();
        if (active && active != this) {
            CallerForm = active;
            // calledOpen_ counts the screens called from the active one; while it is above zero,
            // UserAction lets input reach that caller even while its rules run.
            ++active->calledOpen_;
            const std::string upper = Upper(active->Name());
            // The two shell names are compared without regard to case; another copy of this screen
            // is matched by exact name.
            if (upper != "MAINFORM" && upper != "VN_MENU" && active->Name() != name_)
                active->SetFormEnabled(false);
        }
    }

    IsLoading = true;
    IsRunning = false;
    CloseRequested = false;
    IsBusy = false;
    InEvent = false;
    // Each run gets a new call number, so a RulesRun left from an earlier run cannot decrement
    // acting_ in this one.
    ++call_;
    acting_ = 0;
    firstMoves_ = false;
    calledOpen_ = 0;
    DoneEvent = false;
    Vn_mode = ScreenMode();
    vn_Init_all();

    ResetControls();
    formEnabled_ = true;
    shown_ = false;
    loaded_ = true;
    unloading_ = false;
    host.LoadScreen(*this);
    // Only waiting screens hold a shell object reference; DoUnload releases it.
    counted_ = waiting;
    if (counted_ && Shell().addObjectRef) Shell().addObjectRef(+1);
    if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Loaded);
    return true;
}

bool Screen::RunStart() {
    {
        // The start routine is the screen's own rule: the user's input
        // behind the answer to a question it asks is dropped.
        RulesRun rules(*this);
        Start();
    }
    // Returns true when the screen stays open; when the start routine set CloseRequested, the
    // screen is unloaded at once and never shown.
    if (!CloseRequested) IsRunning = true;
    IsLoading = false;
    if (!CloseRequested) return true;
    // The start routine asked to close before the window was shown.
    IsRunning = true;
    DoUnload();
    return false;
}

void Screen::PlaceFirstFocus(bool atTheFirstInTabOrder) {
    // What the window system does as the window takes the focus reaches the
    // screen as the user's move would (a grid framing its first cell, the
    // control the window gives the focus to): it is no input of the user.
    // The rules the focus move runs are the screen's own (see MoveFocus).
    firstMoves_ = true;
    if (atTheFirstInTabOrder) {
        std::string first = FirstInTabOrder(false, 0);
        if (!first.empty()) MoveFocus(first);
    } else {
        SetInitialFocus();
    }
    // Cleared even when no move happened, so a later move by the user is not treated as the
    // screen's own.
    firstMoves_ = false;
}

int16_t Screen::Envelope(const std::function<void()>& copyIn,
                         const std::function<void()>& copyOut) {
    // Returns 0 whatever happens; a screen already loading, running, or loaded and not done is not
    // opened again.
    if (IsRunning || IsLoading || (loaded_ && !DoneEvent)) return 0;
    Prepare(true);
    ScreenHost& host = *host_;
    if (copyIn) copyIn();

    if (RunStart()) {
        shown_ = true;
        host.ShowScreen(*this);
        if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Shown);
        // Lists, prompts and dialogs use SetInitialFocus; other kinds go to the first control in
        // tab order, and only when nothing has the focus yet.
        if (kind_ == ScreenKind::List || kind_ == ScreenKind::Prompt ||
            kind_ == ScreenKind::Dialog) {
            PlaceFirstFocus(false);
        } else if (focused_.empty()) {
            PlaceFirstFocus(true);
        }
        // What the screen does in view of the user before it waits (a
        // deletion asked as it opens) is its own rule too.
        RulesRun rules(*this);
        if (!CloseRequested && loaded_ && !DoneEvent) OnShown();
        CloseIfRequested();
    }

    host.WaitForScreen(*this);
    if (!DoneEvent) {
        // A host must not return before the unload; close rather than hang on.
        Unload(UnloadMode::MainWindowClosing);
    }
    // copyOut runs even after a forced unload.
    if (copyOut) copyOut();
    host_ = nullptr;
    return 0;
}

int16_t Screen::ShowWithoutWaiting(const std::function<void()>& copyIn) {
    // A screen already open is only brought forward. A screen opened this way disables no caller
    // and holds no shell reference.
    if (IsRunning || IsLoading || (loaded_ && !DoneEvent)) {
        if (loaded_ && !DoneEvent) Host().ActivateScreen(*this);
        return 0;
    }
    Prepare(false);
    if (copyIn) copyIn();
    if (!RunStart()) return 0;
    shown_ = true;
    Host().ShowScreen(*this);
    if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Shown);
    PlaceFirstFocus(false);
    return 0;
}

bool Screen::Unload(UnloadMode mode) {
    // Returns true only when the screen was unloaded; a screen not loaded, already done, or
    // unloading now is left alone.
    if (!loaded_ || DoneEvent || unloading_) return false;
    // Closing the main window clears the busy flag so that work in progress cannot block it.
    if (mode == UnloadMode::MainWindowClosing) IsBusy = false;
    // While loading, the start routine's close is carried out by the envelope.
    if (IsLoading && mode == UnloadMode::Code) return false;
    // A screen that is busy or not running stays open, and any pending close request is dropped.
    if (IsRunning && !IsBusy) {
        if (mode != UnloadMode::MainWindowClosing) {
            // MayClose may refuse the close, or may itself have unloaded the screen, so both
            // loaded_ and DoneEvent are checked again afterwards.
            if (!MayClose(mode) || !loaded_ || DoneEvent) {
                CloseRequested = false;
                return false;
            }
        }
        // Closing the main window skips MayClose and drops the caller link first, so the caller is
        // neither re-enabled nor activated.
        if (mode == UnloadMode::MainWindowClosing) ReleaseCaller();
        CloseRequested = true;
        DoUnload();
        return true;
    }
    CloseRequested = false;
    return false;
}

void Screen::DoUnload() {
    // OnUnload runs while the screen still counts as loaded; the host unloads it afterwards, and
    // the caller is re-enabled and activated only if it is still loaded.
    unloading_ = true;
    ScreenHost& host = Host();
    IsRunning = false;
    for (int panel = 1; panel <= 3; ++panel) host.SetStatusText(panel, "");
    OnUnload();
    loaded_ = false;
    shown_ = false;
    host.UnloadScreen(*this);
    if (CallerForm) {
        Screen* caller = CallerForm;
        ReleaseCaller();
        if (caller->loaded_) {
            caller->SetFormEnabled(true);
            host.ActivateScreen(*caller);
        }
    }
    DoneEvent = true;
    focused_.clear();
    unloading_ = false;
    if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Unloaded);
    if (counted_) {
        // counted_ is cleared first, so the reference is released only once.
        counted_ = false;
        if (Shell().addObjectRef) Shell().addObjectRef(-1);
    }
}

Screen::RulesRun::RulesRun(Screen& screen) : screen_(screen), callAtStart_(screen.call_) {
    // acting_ counts the screen rules running, nested or not; UserAction refuses input while it is
    // above zero.
    ++screen_.acting_;
}

Screen::RulesRun::~RulesRun() {
    // Prepare resets acting_ and bumps call_, so a guard from an earlier run leaves the new count
    // alone.
    if (screen_.call_ == callAtStart_) --screen_.acting_;
}

Screen::UserAction::UserAction(Screen& screen) {
    // The RulesRun held for the action makes the rules it triggers block other input until the
    // action ends.
    if (screen.acting_ == 0 || screen.calledOpen_ > 0) run_.emplace(screen);
}

void Screen::ReleaseCaller() {
    if (!CallerForm) return;
    // Undoes the count Prepare added to the caller.
    if (CallerForm->calledOpen_ > 0) --CallerForm->calledOpen_;
    CallerForm = nullptr;
}

void Screen::CloseIfRequested() {
    // Not while loading: RunStart carries out a close asked for by the start routine.
    if (CloseRequested && loaded_ && !DoneEvent && !IsLoading) Unload(UnloadMode::Code);
}

void Screen::WhileBusy(const std::function<void()>& work) {
    // Restores the earlier value, so nested calls leave the outer one busy; an exception restores
    // it before rethrowing. While busy, Unload refuses to close the screen.
    const bool wasBusy = IsBusy;
    IsBusy = true;
    try {
        work();
    } catch (...) {
        IsBusy = wasBusy;
        throw;
    }
    IsBusy = wasBusy;
}

void Screen::RunHandler(const std::function<void()>& work) {
    // A handler started inside another event is skipped, but a close it was waiting on is still
    // carried out.
    if (!InEvent) {
        InEvent = true;
        try {
            work();
        } catch (...) {
            InEvent = false;
            throw;
        }
        InEvent = false;
    }
    CloseIfRequested();
}

// --- Activation ----------------------------------------------------------------

void Screen::Activate() {
    if (!loaded_) return;
    ScreenHost& host = Host();
    if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Activated);
    // A window that waits for the user never shows the busy pointer.
    host.ShowNormalPointer();
    // A record-entry screen shows its mode in panel 1; a list clears it; any other kind leaves
    // panel 1 as it was.
    if (kind_ == ScreenKind::RecordEntry) host.SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    if (kind_ == ScreenKind::List) host.SetStatusText(1, "");
    host.SetStatusText(2, "");
    host.SetStatusText(3, "");
    RulesRun rules(*this);
    OnActivate();
    // Only a list carries out a close asked for during activation.
    if (kind_ == ScreenKind::List) CloseIfRequested();
}

void Screen::Deactivate() {
    if (!loaded_) return;
    ScreenHost& host = Host();
    for (int panel = 1; panel <= 3; ++panel) host.SetStatusText(panel, "");
    if (Shell().screenEvent) Shell().screenEvent(*this, ScreenEvent::Deactivated);
}

// --- What the user does ------------------------------------------------------------

int Screen::MaxLength(const std::string& control) const {
    const ControlDef* def = View().Find(control);
    // 0 when the control has no definition.
    return def ? def->maxLength : 0;
}

void Screen::UserType(const std::string& control, const std::string& text) {
    UserAction action(*this);
    if (action.Taken()) TypeInto(control, text);
}

void Screen::TypeInto(const std::string& control, const std::string& text) {
    if (!loaded_ || !formEnabled_) return;
    auto& c = Ctl(control);
    if (!c.enabled || !c.visible || c.locked) return;
    const ControlDef* def = View().Find(control);
    // The text is cut to the control's maximum length; unchanged text fires no change event.
    std::string cut = utf8::Cut(text, MaxLength(control));
    if (c.text == cut) return;
    // Typing cancels a pending button press, so its release will not click.
    ForgetPress();
    c.text = cut;
    if (def && def->kind == ControlKind::ComboBox) {
        auto it = std::find(c.items.begin(), c.items.end(), cut);
        // A combo box selects the item that matches the text exactly, or nothing.
        c.listIndex = it == c.items.end() ? -1 : static_cast<int>(it - c.items.begin());
    }
    Notify(control);
    OnChange(control);
}

LeaveOutcome Screen::LeaveFor(const std::string& control) {
    leaveMark_.reset();
    MoveFocus(control);
    // A rule run by the move may have marked the outcome through MarkLeave; without a mark, the
    // result is Reached if the focus landed and Kept if a rule held it back.
    const std::optional<LeaveOutcome> mark = std::exchange(leaveMark_, std::nullopt);
    if (mark) return *mark;
    return focused_ == control ? LeaveOutcome::Reached : LeaveOutcome::Kept;
}

void Screen::MarkLeave(LeaveOutcome outcome) {
    // Stopped sticks: once a rule stops the click, later marks in the same leave cannot undo it.
    if (leaveMark_ != LeaveOutcome::Stopped) leaveMark_ = outcome;
}

void Screen::CloseIfALeaveRequestedIt() {
    if (CloseRequested && loaded_ && !DoneEvent && !IsLoading) {
        // Sets IsRunning so Unload's running check lets the close through.
        IsRunning = true;
        Unload(UnloadMode::Code);
    }
}

void Screen::UserFocus(const std::string& control) {
    UserAction action(*this);
    if (!action.Taken() || !loaded_ || !formEnabled_ || !CanFocus(control)) return;
    ForgetPress();
    LeaveFor(control);
    CloseIfALeaveRequestedIt();
}

void Screen::UserClick(const std::string& control) {
    UserAction action(*this);
    if (action.Taken()) ClickAsUser(control);
}

void Screen::ClickAsUser(const std::string& control) {
    if (!loaded_ || !formEnabled_ || !HasControl(control)) return;
    ForgetPress();
    const auto& c = State(control);
    if (!c.enabled || !c.visible) return;
    // Pressing a button takes the focus first, so the rule of the field being
    // left runs before the button's work.
    const ControlDef* def = View().Find(control);
    if (def && def->kind == ControlKind::Button && CanFocus(control)) {
        const bool follows = ClickFollows(LeaveFor(control));
        if (!follows || !loaded_ || DoneEvent) return;
    }
    // A locked check box or option button is not toggled, but its click handler still runs.
    if (def && !State(control).locked) {
        if (def->kind == ControlKind::CheckBox) SetChecked(control, !Checked(control));
        if (def->kind == ControlKind::OptionButton) SetChecked(control, true);
    }
    ClickButton(control);
}

void Screen::UserPressButton(const std::string& button) {
    UserAction action(*this);
    if (!action.Taken()) return;
    pressed_.reset();
    if (!loaded_ || !formEnabled_ || !CanFocus(button)) return;
    const ControlDef* def = View().Find(button);
    if (!def || def->kind != ControlKind::Button) return;
    // The press only moves the focus and records whether the release should click; the click
    // happens in UserReleaseButton on the same button.
    pressed_ = PressedButton{button, ClickFollows(LeaveFor(button))};
    CloseIfALeaveRequestedIt();
}

void Screen::ForgetPress() { pressed_.reset(); }

void Screen::UserPressNotReached(const std::string& button) {
    UserAction action(*this);
    // A press whose focus move did not reach the button records a release that will not click.
    if (action.Taken()) pressed_ = PressedButton{button, false};
}

void Screen::UserReleaseButton(const std::string& button) {
    UserAction action(*this);
    // A release on another button is ignored and leaves the recorded press in place.
    if (!action.Taken() || !pressed_ || pressed_->button != button) return;
    const bool clicks = std::exchange(pressed_, std::nullopt)->clicks;
    if (!clicks || !loaded_ || DoneEvent || !formEnabled_ || !HasControl(button)) return;
    const auto& c = State(button);
    if (!c.enabled || !c.visible) return;
    ClickButton(button);
}

void Screen::ClickButton(const std::string& control) {
    RunHandler([&] {
        // OnClick returning true means it handled the click; otherwise Btn_enter runs
        // Vn_Enter_exec and Btn_cancel unloads the screen.
        if (OnClick(control)) return;
        if (control == "Btn_enter") {
            Vn_Enter_exec();
        } else if (control == "Btn_cancel") {
            Unload(UnloadMode::Code);
        }
        // Btn_help and Btn_select do nothing.
    });
}

void Screen::UserDoubleClick(const std::string& control) {
    UserAction action(*this);
    if (!action.Taken() || !loaded_ || !formEnabled_ || !HasControl(control)) return;
    RunHandler([&] { OnDoubleClick(control); });
}

void Screen::UserMouseDown(const std::string& control, int button) {
    UserAction action(*this);
    if (!action.Taken() || !loaded_ || !formEnabled_ || !HasControl(control)) return;
    if (!State(control).visible) return;
    RunHandler([&] { OnMouseDown(control, button); });
}

void Screen::UserKey(int keyCode, int shift) {
    UserAction action(*this);
    // Keys are ignored while another event is running.
    if (!action.Taken() || !loaded_ || !formEnabled_ || InEvent) return;
    bool consumed = false;
    InEvent = true;
    try {
        consumed = OnKeyDown(keyCode, shift);
    } catch (...) {
        InEvent = false;
        throw;
    }
    InEvent = false;
    CloseIfRequested();
    if (consumed || !loaded_ || DoneEvent) return;

    // The window's default and cancel buttons.
    bool wantDefault = keyCode == keys::Enter && (shift & keys::ShiftMask) == 0;
    bool wantCancel = keyCode == keys::Escape;
    if (!wantDefault && !wantCancel) return;
    if (wantDefault && EnterClicksConfirm()) {
        // As a click on it: the field being left runs its rules first.
        ClickAsUser(ConfirmButton());
        return;
    }
    for (const auto& def : View().controls) {
        // The search stops at the first marked control in view order, even if that control is
        // disabled.
        if ((wantDefault && def.isDefault) || (wantCancel && def.isCancel)) {
            const auto& c = State(def.name);
            if (c.enabled && c.visible) ClickButton(def.name);
            return;
        }
    }
}

std::string Screen::ConfirmButton() const {
    for (const auto& def : View().controls)
        if (def.isDefault && def.kind == ControlKind::Button) return def.name;
    return {};
}

bool Screen::EnterClicksConfirm() const {
    // Only panels, dialogs and record-entry screens qualify; on a record-entry screen with a grid
    // focused, Enter stays with the grid.
    if (kind_ != ScreenKind::Panel && kind_ != ScreenKind::Dialog &&
        kind_ != ScreenKind::RecordEntry)
        return false;
    const std::string button = ConfirmButton();
    const ControlDef* def = button.empty() ? nullptr : View().Find(button);
    if (!def || def->kind != ControlKind::Button) return false;
    if (kind_ == ScreenKind::RecordEntry && !focused_.empty()) {
        const ControlDef* at = View().Find(focused_);
        if (at && at->kind == ControlKind::Grid) return false;
    }
    const ControlState& c = State(button);
    return c.enabled && c.visible;
}

void Screen::ReturnFocusAfterWarning(const std::string& control) {
    SetFocusTo({control});
    MarkLeave(LeaveOutcome::Warned);
}

void Screen::StopLeavingClick() { MarkLeave(LeaveOutcome::Stopped); }

void Screen::MoveFocusOn(const std::string& control) {
    SetFocusTo({control});
    MarkLeave(LeaveOutcome::MovedOn);
}

bool Screen::OnKeyDown(int keyCode, int shift) {
    // Modifier keys and F1 are consumed outright.
    if (keyCode == keys::Shift || keyCode == keys::Control || keyCode == keys::Alt) return true;
    if (keyCode == keys::F1) return true;  // help is not available
    if (PassesKeysToApp() && Shell().appKey) Shell().appKey(*this, keyCode, shift);
    // The application's key hook may unload the screen.
    if (!loaded_ || DoneEvent) return true;
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0 &&
        (kind_ == ScreenKind::Panel || kind_ == ScreenKind::List || kind_ == ScreenKind::Dialog)) {
        // A panel or dialog with a confirm button leaves Enter to it
        // (UserKey clicks it).
        if (EnterClicksConfirm()) return false;
        Vn_Enter_exec();
        return true;
    }
    return false;
}

void Screen::UserClose() {
    UserAction action(*this);
    // Goes through MayClose like any close other than the main window's.
    if (action.Taken()) Unload(UnloadMode::CloseBox);
}

void Screen::UserMenu(const std::string& id) {
    UserAction action(*this);
    if (action.Taken()) VNDspMnu(id);
}

void Screen::UserMenuCommand(int index) {
    UserAction action(*this);
    if (action.Taken()) VNMoveMnu(index);
}

// --- Menu commands -------------------------------------------------------------------

void Screen::VNDspMnu(const std::string& id) {
    if (!id.empty() && Shell().dispatchMenu) Shell().dispatchMenu(*this, id);
    CloseIfRequested();
}

void Screen::VNMoveMnu(int index) {
    // Only index 7 acts: it clicks the confirm button as Enter would, or else runs Vn_Enter_exec
    // as an event handler.
    if (index != 7) return;
    if (EnterClicksConfirm()) ClickAsUser(ConfirmButton());
    else RunHandler([this] { Vn_Enter_exec(); });
}

}  // namespace kodavi
