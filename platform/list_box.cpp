#include "platform/list_box.h"

#include <QItemSelectionModel>
#include <QString>

#include <utility>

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
    m_position = -1;
}

void ListBox::AddItem(const std::string& text) {
    addItem(QString::fromStdString(text));
}

int ListBox::ListCount() const {
    return count();
}

std::string ListBox::List(int position) const {
    checkPosition(position, count());
    return item(position)->text().toStdString();
}

std::int32_t ListBox::ItemData(int position) const {
    checkPosition(position, count());
    return item(position)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int position, std::int32_t value) {
    checkPosition(position, count());
    item(position)->setData(Qt::UserRole, value);
}

int ListBox::ListIndex() const {
    return m_position;
}

void ListBox::selectPosition(int position) {
    m_programChange = true;
    if (position < 0) {
        clearSelection();
    } else {
        setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    }
    m_programChange = false;
    if (m_handlerFailure) {
        std::rethrow_exception(std::exchange(m_handlerFailure, nullptr));
    }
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
    const int position = rows.isEmpty() ? -1 : rows.first().row();
    if (position == m_position) {
        return;
    }
    m_position = position;
    // Nothing may be thrown back into Qt. A failure of the handler goes to the
    // program's setListIndex; after a user's click there is nobody to tell.
    try {
        Click();
    } catch (...) {
        if (m_programChange) {
            m_handlerFailure = std::current_exception();
        }
    }
}
