#include "ui/qt/results_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "measure/number_text.h"
#include "ui/qt/bound_button.h"

namespace tolvara {

namespace {

QString qstr(const std::string& s) { return QString::fromStdString(s); }

constexpr int kWidestColumn = 480;

// A checkable push button showing `control`'s caption and state, clicking it, until destroyed.
class BoundToggleButton : public QPushButton {
public:
    explicit BoundToggleButton(TToggleButton& control) : control_(control) {
        setObjectName(qstr(control.name()));
        setCheckable(true);
        show();
        control_.onViewUpdate = [this] { show(); };
        connect(this, &QPushButton::clicked, this, [this] {
            control_.userClick();
            // Qt has toggled the button already: it shows what the control decided.
            show();
        });
    }
    ~BoundToggleButton() override { control_.onViewUpdate = nullptr; }

private:
    void show() {
        const QSignalBlocker block(this);
        setText(qstr(control_.caption()));
        setChecked(control_.down());
    }
    TToggleButton& control_;
};

}  // namespace

StringGridModel::StringGridModel(const TStringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.cells().size());
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.headers().size());
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto& row = grid_.cells().at(static_cast<std::size_t>(index.row()));
    const auto column = static_cast<std::size_t>(index.column());
    const std::string empty;
    const std::string& text = column < row.size() ? row[column] : empty;
    // Numbers line up on their last digit, as in a spreadsheet.
    if (role == Qt::TextAlignmentRole)
        return (Qt::AlignVCenter | (isNumberText(text) ? Qt::AlignRight : Qt::AlignLeft)).toInt();
    // The tooltip shows a cell cut short by its column (a long list of points).
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return qstr(text);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= static_cast<int>(grid_.headers().size())) return {};
    return qstr(grid_.headers()[static_cast<std::size_t>(section)]);
}

void StringGridModel::reload() {
    beginResetModel();
    endResetModel();
}

void StringGridModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

StringGridView::StringGridView(TStringGrid& grid, QWidget* parent) : QTableView(parent), grid_(grid), model_(grid) {
    setObjectName(qstr(grid.name()));
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();  // the "#" column numbers the rows
    // Every column as wide as its widest text, the last one too (a stretched
    // last column is cut to the room left); only a very long list of points
    // is cut, its whole text in the tooltip.
    horizontalHeader()->setMaximumSectionSize(kWidestColumn);
    showContents();
    grid_.onViewUpdate = [this] { showContents(); };
    bindSelection();
}

void StringGridView::showContents() {
    const std::vector<std::vector<std::string>>& cells = grid_.cells();
    if (grid_.headers() == shownHeaders_ && cells.size() == shownCells_.size()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] == shownCells_[i]) continue;
            shownCells_[i] = cells[i];
            const int row = static_cast<int>(i);
            model_.rowChanged(row);
            // Wider texts widen their columns; narrower ones leave them.
            for (int column = 0; column < model_.columnCount(); ++column) {
                const int wanted = std::min(kWidestColumn, sizeHintForIndex(model_.index(row, column)).width() +
                                                               (showGrid() ? 1 : 0));
                if (wanted > columnWidth(column)) setColumnWidth(column, wanted);
            }
        }
        // New contents select nothing, as the control says.
        showControlSelection();
        return;
    }
    const int rowsBefore = model_.rowCount();
    shownHeaders_ = grid_.headers();
    shownCells_ = cells;
    model_.reload();
    resizeColumnsToContents();
    // A new result is in sight.
    if (model_.rowCount() > rowsBefore) scrollToBottom();
}

void StringGridView::showControlSelection() {
    if (selectedRowIndexes() == grid_.selectedRows()) return;
    QItemSelection selection;
    for (int row : grid_.selectedRows())
        selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!grid_.selectedRows().empty()) scrollTo(model_.index(grid_.selectedRows().front(), 0));
}

StringGridView::~StringGridView() {
    grid_.onViewUpdate = nullptr;
    grid_.onSelectionViewUpdate = nullptr;
}

void StringGridView::bindSelection() {
    // The user's selection goes to the control; the control's, from code,
    // comes back to the view.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { grid_.userSelectRows(selectedRowIndexes()); });
    grid_.onSelectionViewUpdate = [this] { showControlSelection(); };
}

std::vector<int> StringGridView::selectedRowIndexes() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StringGridView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Nothing when the copy failed: the clipboard keeps what it had.
        if (const std::string text = grid_.userCopy(selectedRowIndexes()); !text.empty())
            QApplication::clipboard()->setText(qstr(text));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        grid_.userDeleteRows(selectedRowIndexes());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

ResultsPanel::ResultsPanel(TStringGrid& table, TButton& clear, TButton& exportButton, QWidget* parent)
    : ResultsPanel(table, clear, exportButton, nullptr, nullptr, parent) {}

ResultsPanel::ResultsPanel(TStringGrid& table, TButton& clear, TButton& exportButton, TToggleButton* showOnPicture,
                           TButton* exportPicture, QWidget* parent, TButton* saveMeasures)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ResultsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(new StringGridView(table), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new BoundButton(clear));
    buttons->addWidget(new BoundButton(exportButton));
    if (saveMeasures) buttons->addWidget(new BoundButton(*saveMeasures));
    buttons->addStretch(1);
    column->addLayout(buttons);
    if (showOnPicture || exportPicture) {
        auto* pictureButtons = new QHBoxLayout;
        if (showOnPicture) pictureButtons->addWidget(new BoundToggleButton(*showOnPicture));
        if (exportPicture) pictureButtons->addWidget(new BoundButton(*exportPicture));
        pictureButtons->addStretch(1);
        column->addLayout(pictureButtons);
    }
}

}  // namespace tolvara
