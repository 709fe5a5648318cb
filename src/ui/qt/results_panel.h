#pragma once
// The results panel beside the picture view: the table of results over the
// form's grid control, with its Clear and Export buttons. In the table,
// Ctrl+C copies the selected rows (every row when none is selected) to the
// clipboard and Delete removes the selected rows, both through the control.
#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include "ui/controls/simple_controls.h"
#include "ui/controls/string_grid.h"
#include "ui/controls/toggle_button.h"

namespace tolvara {

// The grid control's headers and cells, read-only.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(const TStringGrid& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The control's contents changed: everything is read again.
    void reload();
    // Only the texts of row `row` changed.
    void rowChanged(int row);

private:
    const TStringGrid& grid_;
};

class StringGridView : public QTableView {
    Q_OBJECT
public:
    // Shows `grid` and follows its changes until destroyed. The control must
    // outlive the widget.
    explicit StringGridView(TStringGrid& grid, QWidget* parent = nullptr);
    ~StringGridView() override;

    // The selected rows, in table order.
    std::vector<int> selectedRowIndexes() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bindSelection();
    // Shows the control's selection, unless the view shows it already.
    void showControlSelection();
    // The control's new contents: the rows that changed alone when only
    // their texts did (a drag's step changes one row of many), the columns
    // widened for them; everything again otherwise.
    void showContents();

    TStringGrid& grid_;
    StringGridModel model_;
    // The headers and cells shown, to tell which rows changed.
    std::vector<std::string> shownHeaders_;
    std::vector<std::vector<std::string>> shownCells_;
};

class ResultsPanel : public QWidget {
    Q_OBJECT
public:
    // Holds the widgets of the three controls until destroyed; the controls
    // must outlive it.
    ResultsPanel(TStringGrid& table, TButton& clear, TButton& exportButton, QWidget* parent = nullptr);
    // With a second row of buttons: the results drawn on the picture, and the
    // picture exported with them; and the measurements saved beside the
    // picture, after the export.
    ResultsPanel(TStringGrid& table, TButton& clear, TButton& exportButton, TToggleButton* showOnPicture,
                 TButton* exportPicture, QWidget* parent = nullptr, TButton* saveMeasures = nullptr);
};

}  // namespace tolvara
