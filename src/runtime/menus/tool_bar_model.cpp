/*
 * Holds the toolbar's buttons in insertion order and calls the bound ToolBarTarget after each
 * change. Picture names are turned into file paths through one program-wide resolver, replaceable
 * by SetPictureResolver.
 */
#include "runtime/menus/tool_bar_model.h"

#include <algorithm>
#include <filesystem>

#include "runtime/database/program_state.h"

namespace kodavi {

namespace {

// Backslashes become slashes; a path starting with a slash is checked as is. Other names are
// appended directly to each folder, picture folder first, and the first existing regular file
// wins.
std::string DefaultResolve(const std::string& name) {
    if (name.empty()) return {};
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    std::error_code ec;
    if (!rel.empty() && rel.front() == '/')
        return std::filesystem::is_regular_file(rel, ec) ? rel : std::string();
    for (const std::string& folder : {Program().PictureFolder, Program().ProgramFolder}) {
        if (folder.empty()) continue;
        std::string path = folder + rel;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

ToolBarModel::PictureResolver& Resolver() {
    static ToolBarModel::PictureResolver resolver = DefaultResolve;
    return resolver;
}

}  // namespace

ToolBarModel& AppToolBar() {
    static ToolBarModel bar;
    return bar;
}

void ToolBarModel::SetPictureResolver(PictureResolver resolver) {
    // An empty function puts the default resolver back.
    Resolver() = resolver ? std::move(resolver) : PictureResolver(DefaultResolve);
}

void ToolBarModel::Changed() {
    if (target_) target_->ButtonsChanged(*this);
}

void ToolBarModel::SetTBar(ToolBarTarget* target) {
    target_ = target;
    // Binding a target always starts from an empty button list.
    buttons_.clear();
    Changed();
}

void ToolBarModel::SetItemCount(int n) {
    itemCount_ = n;
    // Appends the three grips to whatever buttons exist; it does not clear them.
    for (int i = 0; i < 3; ++i) {
        ToolButton grip;
        grip.key = "vngrip" + std::to_string(i);
        grip.grip = true;
        buttons_.push_back(grip);
    }
    Changed();
}

void ToolBarModel::AddBtn(const std::string& key, const std::string& tooltip,
                       const std::string& picture, bool separator, bool enabled) {
    ToolButton b;
    b.key = key;
    b.separator = separator;
    // A separator keeps no tooltip or picture and stays enabled.
    if (!separator) {
        b.tooltip = tooltip;
        b.picture = Resolver()(picture);
        b.enabled = enabled;
    }
    buttons_.push_back(std::move(b));
    Changed();
}

const ToolButton* ToolBarModel::Find(const std::string& key) const {
    for (const auto& b : buttons_)
        if (b.key == key) return &b;
    return nullptr;
}

void ToolBarModel::Enabled(const std::string& key, bool state) {
    // Only the first button with that key changes; an unknown key changes nothing and sends no
    // notice.
    for (auto& b : buttons_)
        if (b.key == key) {
            b.enabled = state;
            Changed();
            return;
        }
}

void ToolBarModel::SetToolTip(const std::string& key, const std::string& text) {
    for (auto& b : buttons_)
        if (b.key == key) {
            b.tooltip = text;
            Changed();
            return;
        }
}

void ToolBarModel::ClearToolBar() {
    buttons_.clear();
    Changed();
}

}  // namespace kodavi
