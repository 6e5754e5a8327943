#pragma once
// The grids of the screens on the Qt side: a table view over a model that
// reads the screen's subfile (its work table) a page of 100 rows at a time,
// only for the rows on view. Rows are never sized to their contents, so
// opening a list costs the same for 5,000 rows as for 50,000. Scrolling near
// the end of the loaded rows asks the screen to load the next ones; Ctrl+End
// loads everything. Header clicks sort, clicks and the current row go to the
// screen (SubfileScreen::User*); Enter, Escape and double clicks reach it
// through the form's own event filter.
//
// Cells: a check-box column shows its box, ticked or cleared by a click on
// the cell or by Space, each change told to the screen; a line's key cell is
// read-only on the rows that exist; a numeric cell refuses letters as it is
// typed (the screen clamps the value with a beep, as a numeric box does); a
// lookup cell edits through a drop-down of its keys and their texts.
//
//   InstallGridWidgets();   // once at start-up: Grid controls become SubfileGridViews
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/screens/subfile.h"

namespace kodavi {

class SubfileScreen;

class SubfileModel : public QAbstractTableModel, private SubfileGrid::Listener {
    Q_OBJECT
public:
    explicit SubfileModel(SubfileGrid& grid, QObject* parent = nullptr);
    ~SubfileModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Unlocked columns of a line grid take typed text, which goes to the
    // screen through `editor` (the grid's write event).
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    std::function<bool(int row, int column, const std::string& text)> editor;
    // More rows can be loaded into the subfile.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Pages read from the work table so far (measurements and tests).
    int PagesRead() const { return pagesRead_; }
    static constexpr int kCachedPages = 8;

signals:
    // The grid moved its current row and scroll position.
    void moved(int row, int topRow);

private:
    void GridReset() override;
    void GridRowsAdded() override;
    void GridMoved(int row, int topRow) override;
    void GridRowChanged(int row) override;
    void GridGone() override;
    const std::vector<QString>* RowTexts(int row) const;

    SubfileGrid* grid_;
    int rows_ = 0;
    mutable std::map<int, std::vector<std::vector<QString>>> pages_;
    mutable int pagesRead_ = 0;
};

// The cell editors: a drop-down of keys and texts for lookup columns, a box
// that takes only digits, ".", ",", "-" for numeric columns, a box cut to the
// column's size for text columns.
class SubfileCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SubfileCellDelegate(SubfileGrid& grid, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    SubfileGrid* grid_;
};

class SubfileGridView : public QTableView {
    Q_OBJECT
public:
    SubfileGridView(SubfileScreen& screen, std::string control, SubfileGrid& grid,
                    QWidget* parent = nullptr);
    SubfileModel* Model() const { return model_; }
    // Rows that fit in the view.
    int VisibleRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A press on a cell reaches the screen first (a right press there
    // selects nothing: it is the screen's, the calendar of a date cell).
    void mousePressEvent(QMouseEvent* event) override;
    // Tab out of a cell editor goes the screen's way over the cells too.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // In a grid nobody types into (tick boxes aside), Tab and Shift+Tab
    // leave it for the next or previous control and the current row stays;
    // the arrows, Page and Home/End keys move within it.
    bool focusNextPrevChild(bool next) override;

private:
    void Follow(int row, int topRow);
    // Runs a call into the screen, showing any error instead of letting it
    // escape into the event loop.
    template <class F>
    void Guarded(F&& call);
    bool Live() const;
    bool HasEnterableColumn() const;
    // Ticks or clears a check-box cell through the screen.
    void Toggle(const QModelIndex& index);

    SubfileScreen& screen_;
    std::string control_;
    SubfileGrid& grid_;
    SubfileModel* model_;
    bool following_ = false;
};

// Makes every Grid control of a SubfileScreen a SubfileGridView over its
// subfile (the form builder's widget factory). Call once at start-up.
void InstallGridWidgets();

}  // namespace kodavi
