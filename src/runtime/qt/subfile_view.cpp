/*
 * Shows a screen's subfile grid in a Qt table view and carries the user's actions on it back to
 * the screen. SubfileModel serves the grid's rows a page at a time, keeping the formatted texts of
 * a few pages near the last one asked for. As the grid's listener, it keeps its row count and that
 * cache in step when rows change, arrive, are reset, or the grid goes. SubfileCellDelegate makes
 * each cell's editor, and edits reach the screen through the model's editor callback.
 * SubfileGridView turns clicks, keys, scrolls, selection changes and finished edits into the
 * screen's UserGrid* calls, and follows the grid's own moves without reporting them back;
 * InstallGridWidgets hands grid controls of subfile screens to it.
 */
#include "runtime/qt/subfile_view.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "runtime/screens/grid_screen.h"
#include "runtime/system/msgbox.h"
#include "runtime/qt/screen_form.h"

namespace kodavi {

// --- SubfileModel ------------------------------------------------------------------

SubfileModel::SubfileModel(SubfileGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), rows_(grid.RowCount()) {
    // Registering makes the grid's Grid* calls reach this model; the destructor removes it again
    // unless GridGone has already cleared grid_.
    grid_->AddListener(this);
}

SubfileModel::~SubfileModel() {
    // After GridGone grid_ is null and no call goes to the grid.
    if (grid_) grid_->RemoveListener(this);
}

int SubfileModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A line grid shows its empty new-row line after the rows.
    return rows_ + (grid_ && grid_->AllowAddNew() ? 1 : 0);
}

int SubfileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->ColumnCount();
}

const std::vector<QString>* SubfileModel::RowTexts(int row) const {
    // The new-row line (row == rows_) and anything past it come back as nullptr; data handles that
    // line on its own.
    if (!grid_ || row < 0 || row >= rows_) return nullptr;
    // Rows are grouped by kPageSize: with a page size of 50, row 123 would be page 2 at offset 23.
    const int page = row / SubfileGrid::kPageSize;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        std::vector<std::vector<QString>> texts;
        // Each raw value is turned into its display text by CellText for its column, so the cache
        // holds finished texts.
        for (const auto& values : grid_->ReadRows(page * SubfileGrid::kPageSize, SubfileGrid::kPageSize)) {
            std::vector<QString> line;
            line.reserve(values.size());
            for (size_t c = 0; c < values.size(); ++c)
                line.push_back(QString::fromStdString(grid_->CellText(static_cast<int>(c), values[c])));
            texts.push_back(std::move(line));
        }
        // Counts every page read from the grid, which is every cache miss.
        ++pagesRead_;
        // Keep the pages near this one; a long scroll does not keep them all.
        while (static_cast<int>(pages_.size()) >= kCachedPages) {
            auto far = std::max_element(pages_.begin(), pages_.end(), [page](const auto& a, const auto& b) {
                return std::abs(a.first - page) < std::abs(b.first - page);
            });
            pages_.erase(far);
        }
        it = pages_.emplace(page, std::move(texts)).first;
    }
    const size_t offset = static_cast<size_t>(row % SubfileGrid::kPageSize);
    // A page cut short by the end of the rows has fewer lines than kPageSize, and an offset past
    // them gives nullptr, which data shows as empty text.
    return offset < it->second.size() ? &it->second[offset] : nullptr;
}

QVariant SubfileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !grid_) return {};
    // Check-box columns answer only CheckStateRole, from the stored "1"/"0" text. Their display
    // and edit text is empty, so the view draws the box alone.
    if (grid_->Columns()[static_cast<size_t>(index.column())].checkBox) {
        // The box alone, no text.
        if (role == Qt::CheckStateRole) {
            QString text;
            if (index.row() == rows_ && grid_->AllowAddNew()) {
                const auto& values = grid_->NewRowValues();
                const size_t c = static_cast<size_t>(index.column());
                // The new-row line holds values, not texts: any nonzero integer counts as ticked.
                text = c < values.size() && values[c].toInt() != 0 ? "1" : "0";
            } else if (const auto* texts = RowTexts(index.row());
                       texts && index.column() < static_cast<int>(texts->size())) {
                text = (*texts)[static_cast<size_t>(index.column())];
            }
            // Only the exact text "1" ticks the box; a row whose texts cannot be read shows
            // unchecked.
            return text == "1" ? Qt::Checked : Qt::Unchecked;
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
    }
    if (role == Qt::FontRole) {
        // A column's own style set, else the grid's font; the view's font
        // where they say nothing.
        const GridFont& f = grid_->ColumnFont(index.column());
        // An empty variant leaves the view's own font in place for a column that sets nothing.
        if (f.name.empty() && f.size <= 0 && !f.bold && !f.italic && !f.underline && !f.strikeOut)
            return {};
        QFont font;
        if (!f.name.empty()) font.setFamily(QString::fromStdString(f.name));
        if (f.size > 0) font.setPointSizeF(f.size);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setStrikeOut(f.strikeOut);
        return font;
    }
    if (role == Qt::TextAlignmentRole) {
        const FieldType t = grid_->Columns()[static_cast<size_t>(index.column())].type;
        // Every type other than Text and Date counts as a number and is aligned right, the same
        // rule as IsNumber below.
        const bool number = t != FieldType::Text && t != FieldType::Date;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.row() == rows_ && grid_->AllowAddNew()) {
        const auto& values = grid_->NewRowValues();
        // Columns past the new row's stored values show as empty.
        if (index.column() >= static_cast<int>(values.size())) return QString();
        return QString::fromStdString(
            grid_->CellText(index.column(), values[static_cast<size_t>(index.column())]));
    }
    const auto* texts = RowTexts(index.row());
    if (!texts || index.column() >= static_cast<int>(texts->size())) return QString();
    return (*texts)[static_cast<size_t>(index.column())];
}

QVariant SubfileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !grid_) return {};
    // Row headers count from 1, not from 0.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= grid_->ColumnCount()) return {};
    return QString::fromStdString(grid_->Columns()[static_cast<size_t>(section)].caption);
}

Qt::ItemFlags SubfileModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Check boxes change by a click or Space through the view, never by an editor.
    if (grid_ && index.isValid() && editor && index.column() < grid_->ColumnCount() &&
        !grid_->CellLocked(index.row(), index.column()) &&
        !grid_->Columns()[static_cast<size_t>(index.column())].checkBox)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SubfileModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !editor) return false;
    // The model keeps no text of its own: the cell shows the new value only once the grid reports
    // the row changed and the page is read again.
    return editor(index.row(), index.column(), value.toString().toStdString());
}

void SubfileModel::GridRowChanged(int row) {
    if (row < 0) return;
    // Drops the whole cached page holding the row so the next read fetches fresh texts. A row not
    // yet counted only loses its cache and is not repainted.
    pages_.erase(row / SubfileGrid::kPageSize);
    if (row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool SubfileModel::canFetchMore(const QModelIndex& parent) const {
    // Qt's view asks for more as it is scrolled near the end; this stops once the grid is closed
    // or reports all rows loaded.
    return !parent.isValid() && grid_ && grid_->IsOpen() && !grid_->AllLoaded();
}

void SubfileModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    try {
        // rows_ is only moved by GridRowsAdded, GridReset and GridGone, never here, so new rows
        // show once the grid announces them.
        grid_->EnsureRows(rows_, 0);
    } catch (const std::exception& e) {
        // A failing read is shown in a message box instead of escaping into Qt's event loop.
        MsgBox(e.what(), MsgButtons::Ok, MsgIcon::Critical);
    }
}

void SubfileModel::GridReset() {
    beginResetModel();
    pages_.clear();
    rows_ = grid_ ? grid_->RowCount() : 0;
    endResetModel();
}

void SubfileModel::GridRowsAdded() {
    const int n = grid_ ? grid_->RowCount() : 0;
    // Only growth is handled here: an equal or smaller count is ignored, and a smaller set of rows
    // comes through GridReset.
    if (n <= rows_) return;
    beginInsertRows({}, rows_, n - 1);
    // The last page read may have been cut short by the end of the rows.
    if (rows_ > 0) pages_.erase((rows_ - 1) / SubfileGrid::kPageSize);
    rows_ = n;
    endInsertRows();
}

// Re-emitted as a signal, which the view's Follow turns into a current-cell and scroll change.
void SubfileModel::GridMoved(int row, int topRow) { emit moved(row, topRow); }

void SubfileModel::GridGone() {
    // grid_ is cleared before the reset, so the view's queries during it see an empty model and
    // the destructor makes no RemoveListener call.
    grid_ = nullptr;
    beginResetModel();
    pages_.clear();
    rows_ = 0;
    endResetModel();
}

// --- SubfileCellDelegate ----------------------------------------------------------------

namespace {

bool IsNumber(FieldType t) { return t != FieldType::Text && t != FieldType::Date; }

}  // namespace

SubfileCellDelegate::SubfileCellDelegate(SubfileGrid& grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(&grid) {}

QWidget* SubfileCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // A column index outside the grid gets Qt's default editor.
    if (index.column() < 0 || index.column() >= grid_->ColumnCount())
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridColumn& c = grid_->Columns()[static_cast<size_t>(index.column())];
    if (!c.listKeys.empty()) {
        // The keys and their texts side by side; the cell shows the text.
        auto* combo = new QComboBox(parent);
        auto* list = new QStandardItemModel(combo);
        // Pairs keys and texts only as far as the shorter list goes.
        for (size_t i = 0; i < c.listKeys.size() && i < c.listTexts.size(); ++i)
            list->appendRow({new QStandardItem(QString::fromStdString(c.listKeys[i].toText())),
                             new QStandardItem(QString::fromStdString(c.listTexts[i]))});
        combo->setModel(list);
        auto* popup = new QTableView(combo);
        popup->horizontalHeader()->hide();
        popup->verticalHeader()->hide();
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        popup->setShowGrid(false);
        combo->setView(popup);
        popup->resizeColumnsToContents();
        popup->horizontalHeader()->setStretchLastSection(true);
        combo->setModelColumn(1);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (IsNumber(c.type)) {
        // Only digits, dots, commas and minus signs can be typed, in any order and count. The
        // value itself is judged by the screen through UserGridType.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,\\-]*"), edit));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (c.type == FieldType::Text && c.size > 0) {
        // Text columns are limited to their size in characters; a size of 0 or less sets no limit.
        edit->setMaxLength(c.size);
    }
    return edit;
}

void SubfileCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The combo is matched on the cell's shown text; a text not in the list gives index -1, so
        // no entry is selected.
        combo->setCurrentIndex(combo->findText(text));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SubfileCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With nothing selected the cell is left alone; otherwise the text, not the key, goes to
        // the model.
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// --- SubfileGridView -----------------------------------------------------------------

namespace {

// The width a column's caption takes in the header, with room for a sort
// mark beside it (a click on the header sorts by the column).
int CaptionWidth(const QHeaderView* header, int section) {
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = section;
    opt.orientation = Qt::Horizontal;
    opt.text = header->model()->headerData(section, Qt::Horizontal).toString();
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

}  // namespace

SubfileGridView::SubfileGridView(SubfileScreen& screen, std::string control, SubfileGrid& grid,
                                 QWidget* parent)
    : QTableView(parent),
      screen_(screen),
      control_(std::move(control)),
      grid_(grid),
      model_(new SubfileModel(grid, this)) {
    setModel(model_);
    setItemDelegate(new SubfileCellDelegate(grid, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the unlocked columns of line grids are editable (the model's flags).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Edits reach the screen through UserGridType. When the screen or grid is no longer live,
    // Guarded skips the call and the edit is refused.
    model_->editor = [this](int row, int column, const std::string& text) {
        bool accepted = false;
        Guarded([&] { accepted = screen_.UserGridType(control_, row, column, text); });
        return accepted;
    };
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setSortingEnabled(false);  // sorting is the screen's: a header click reorders the subfile
    // Fixed row heights: nothing is measured row by row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    const auto& columns = grid.Columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        // A column never narrower than its caption: the designed widths were
        // for a narrower face.
        const int designed = columns[c].width > 0 ? ScreenForm::Px(columns[c].width) : columnWidth(c);
        setColumnWidth(c, std::max(designed, columns[c].visible ? CaptionWidth(horizontalHeader(), c) : 0));
        setColumnHidden(c, !columns[c].visible);
    }

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded([&] { screen_.UserHeaderClick(control_, column); }); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Guarded([&] { screen_.UserGridClick(control_, index.row(), index.column()); });
        // A click on a check box's cell ticks or clears it.
        if (Live() && grid_.CurrentRow() == index.row()) Toggle(index);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // following_ is set while Follow applies the grid's own move, so that move is not
                // reported back as the user's.
                if (following_) return;
                Guarded([&] { screen_.UserGridSelect(control_, current.row(), current.column()); });
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        // The same guard keeps Follow's scroll from reaching UserGridScroll.
        if (following_) return;
        Guarded([&] {
            screen_.UserGridScroll(control_, top);
            // Rows come in as the user nears the end of what is loaded.
            grid_.EnsureRows(top, VisibleRows());
        });
    });
    // Follow runs when the grid moves its current row, whoever moved it.
    connect(model_, &SubfileModel::moved, this, &SubfileGridView::Follow);
}

bool SubfileGridView::Live() const { return screen_.Loaded() && grid_.IsOpen(); }

template <class F>
void SubfileGridView::Guarded(F&& call) {
    // Once the screen is unloaded or the grid closed, no call reaches them and errors never leave
    // this method.
    if (!Live()) return;
    try {
        call();
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::Ok, MsgIcon::Critical);
    }
}

int SubfileGridView::VisibleRows() const {
    const int h = verticalHeader()->defaultSectionSize();
    // One row is added for a row partly shown: a 200-pixel viewport with 22-pixel rows gives 9 + 1
    // = 10. A row height of 0 falls back to one page.
    return h > 0 ? std::max(1, viewport()->height() / h + 1) : SubfileGrid::kPageSize;
}

void SubfileGridView::Follow(int row, int topRow) {
    following_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        // Keeps the grid's current column, or column 0 when it has none (negative).
        const int column = std::max(0, grid_.CurrentColumn());
        setCurrentIndex(model_->index(row, column));
    } else {
        // A row outside the model, such as -1, leaves no current cell and no selection.
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    // With per-item scrolling, the scroll bar's value is the top row index.
    verticalScrollBar()->setValue(topRow);
    following_ = false;
}

void SubfileGridView::Toggle(const QModelIndex& index) {
    if (!index.isValid() || index.column() >= grid_.ColumnCount()) return;
    if (!grid_.Columns()[static_cast<size_t>(index.column())].checkBox) return;
    if (grid_.CellLocked(index.row(), index.column())) return;
    // Reads the box's present state through the model and asks the screen for the opposite. The
    // box changes only when the grid reports the row changed.
    const bool ticked = model_->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    Guarded([&] { screen_.UserGridCheck(control_, index.row(), index.column(), !ticked); });
}

void SubfileGridView::keyPressEvent(QKeyEvent* event) {
    // Space on a check-box cell toggles it here, before AnyKeyPressed could open an editor or the
    // view could handle the key.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        currentIndex().isValid() && currentIndex().column() < grid_.ColumnCount() &&
        grid_.Columns()[static_cast<size_t>(currentIndex().column())].checkBox) {
        Toggle(currentIndex());
        return;
    }
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
        // Jumping to the end: everything is loaded first.
        Guarded([&] { grid_.LoadAll(); });
        // Lands on the last row the model holds once loading is done.
        if (model_->rowCount() > 0) {
            const int column = std::max(0, currentIndex().column());
            setCurrentIndex(model_->index(model_->rowCount() - 1, column));
            scrollToBottom();
        }
        return;
    }
    // Tab is taken here only when some column can be entered; otherwise the view's own handling
    // moves the focus on.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && HasEnterableColumn()) {
        // Tab walks the enterable cells of a line grid (and confirms the line left).
        const bool backward = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        Guarded([&] { screen_.UserGridTab(control_, backward); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void SubfileGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Buttons are numbered 1 for left, 2 for right and 4 for middle, the numbering
    // UserGridMouseDown receives; any other button is 0 and is not reported.
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    // A right press is not passed on to QTableView, so the current cell and the selection stay
    // where they were.
    if (button == 2) {
        // The grid takes the focus first, as a left press would give it.
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        if (index.isValid() && Live())
            Guarded([&] { screen_.UserGridMouseDown(control_, index.row(), index.column(), 2); });
        event->accept();
        return;
    }
    if (index.isValid() && button != 0)
        Guarded([&] { screen_.UserGridMouseDown(control_, index.row(), index.column(), button); });
    // If the screen was unloaded or the grid closed during the mouse-down call, the press goes no
    // further.
    if (!Live()) return;
    QTableView::mousePressEvent(event);
}

void SubfileGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // An editor closed by Tab or Backtab is closed with NoHint, so Qt does not move to the next
    // cell itself. The screen then chooses the next cell through UserGridTab.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem ||
                     hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    if (tab)
        Guarded([&] {
            screen_.UserGridTab(control_, hint == QAbstractItemDelegate::EditPreviousItem);
        });
}

bool SubfileGridView::focusNextPrevChild(bool next) {
    // With nothing enterable, QTableView's cell-by-cell Tab handling is skipped, so Tab moves the
    // focus out of the grid.
    if (!HasEnterableColumn()) return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

bool SubfileGridView::HasEnterableColumn() const {
    for (const auto& c : grid_.Columns())
        if (c.visible && !c.locked && !c.checkBox) return true;
    return false;
}

void InstallGridWidgets() {
    ScreenForm::SetWidgetFactory(
        [](Screen& screen, const ControlDef& def, QWidget* parent) -> QWidget* {
            // nullptr leaves the control to ScreenForm's own builder. That happens for controls
            // that are not grids, screens that are not SubfileScreens, and names with no grid.
            if (def.kind != ControlKind::Grid) return nullptr;
            auto* owner = dynamic_cast<SubfileScreen*>(&screen);
            if (!owner) return nullptr;
            SubfileGrid* grid = owner->GridFor(def.name);
            if (!grid) return nullptr;
            return new SubfileGridView(*owner, def.name, *grid, parent);
        });
}

}  // namespace kodavi
