#include "platform/list_box.h"

#include <QItemSelectionModel>
#include <QString>

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // The selection, not the current row, is the list's position: a view that
    // gains focus makes its first row current without selecting it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListBox::selectionMoved);
}

void ListBox::Clear() {
    m_clearing = true;
    clear();
    m_clearing = false;
    forgetSelection();
}

void ListBox::AddItem(const std::string& text) {
    addItem(QString::fromStdString(text));
}

QAbstractItemModel& ListBox::itemModel() const {
    return *model();
}

void ListBox::selectPosition(int position) {
    moveByProgram([&] {
        if (position < 0) {
            clearSelection();
        } else {
            setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
        }
    });
}

// The user moves the selection from item to item but never takes it away, by a
// control-click or a click below the items; only the program can.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::ClearAndSelect;
    }
    return command;
}

void ListBox::selectionMoved() {
    if (m_clearing) {
        return;
    }
    const auto rows = selectionModel()->selectedRows();
    selectionMovedTo(rows.isEmpty() ? -1 : rows.first().row());
}
