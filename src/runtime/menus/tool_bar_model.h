// VNToolBar — the toolbar model
#pragma once
// The toolbar of the main window: buttons keyed by command identifier. A
// clicked button yields its key, which travels the same route as a menu
// command. The model keeps the buttons; a ToolBarTarget (the Qt binding)
// shows them.
#include <functional>
#include <string>
#include <vector>

namespace kodavi {

class ToolBarModel;

struct ToolButton {
    std::string key;
    std::string tooltip;
    std::string picture;  // full path of the picture; empty: none found
    bool separator = false;
    bool grip = false;    // one of the three placeholders at the start
    bool enabled = true;
};

class ToolBarTarget {
public:
    virtual ~ToolBarTarget() = default;
    // The buttons changed (added, removed, enabled, tooltip): show them again.
    virtual void ButtonsChanged(const ToolBarModel& bar) = 0;
    // Whether the toolbar sits in the multiple-document main window (the
    // grips are wider there).
    virtual bool InMainWindow() const { return true; }
};

class ToolBarModel {
public:
    // Binds the toolbar control and removes all its buttons.
    void SetTBar(ToolBarTarget* target);
    ToolBarTarget* TBar() const { return target_; }
    // Stores n and adds the three grips "vngrip0", "vngrip1", "vngrip2".
    void SetItemCount(int n);
    int ItemCount() const { return itemCount_; }

    // Adds one button. A separator is a button of the separator style. The
    // picture is looked up in the picture folder; a picture that is not found
    // leaves the button without one.
    void AddBtn(const std::string& key, const std::string& tooltip, const std::string& picture,
                bool separator, bool enabled = true);
    void Enabled(const std::string& key, bool state);
    void SetToolTip(const std::string& key, const std::string& text);
    void ClearToolBar();
    // Gives the toolbar the flat look.
    void ChangeToolbar() { flat_ = true; }
    bool Flat() const { return flat_; }

    const std::vector<ToolButton>& Buttons() const { return buttons_; }
    const ToolButton* Find(const std::string& key) const;
    // Width of a grip in twips.
    int GripWidth() const { return target_ && target_->InMainWindow() ? 45 : 3; }

    // Turns a picture name into the path of an existing file (empty when
    // there is none). By default: the picture folder, then the program folder.
    using PictureResolver = std::function<std::string(const std::string& name)>;
    static void SetPictureResolver(PictureResolver resolver);

private:
    void Changed();

    ToolBarTarget* target_ = nullptr;
    std::vector<ToolButton> buttons_;
    int itemCount_ = 0;
    bool flat_ = false;
};

// The one toolbar of the program.
ToolBarModel& AppToolBar();

}  // namespace kodavi
