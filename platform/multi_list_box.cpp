/*
 * A multiple-selection list on top of QListWidget, in which selectionCommand decides what an event
 * does to the selection. Changes made by the user and by setSelected both arrive in
 * selectionMoved, which runs the click handler. Two flags tell selectionMoved whether a clear or a
 * program change is under way, and a failure from the handler is carried past Qt's signal code in
 * m_handlerFailure.
 */
#include "platform/multi_list_box.h"

#include "platform/failure.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>

#include <utility>

MultiListBox::MultiListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSortingEnabled(false);
    setDragEnabled(false);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MultiListBox::selectionMoved);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        // Nothing may be thrown back into Qt; after a user's double click there
        // is nobody to tell.
        try {
            if (m_dblClick) {
                m_dblClick();
            }
        } catch (...) {
        }
    });
}

void MultiListBox::Clear() {
    // The flag must be up before clear(), because removing selected items can signal a selection
    // change that the handler must not see.
    m_clearing = true;
    clear();
    m_clearing = false;
}

void MultiListBox::AddItem(const std::string& text) {
    addItem(QString::fromStdString(text));
}

int MultiListBox::ListCount() const {
    return count();
}

std::string MultiListBox::List(int position) const {
    checkPosition(position);
    return item(position)->text().toStdString();
}

std::int32_t MultiListBox::ItemData(int position) const {
    checkPosition(position);
    // An item that was never given data reads as 0, as an empty QVariant converts to 0.
    return item(position)->data(Qt::UserRole).toInt();
}

void MultiListBox::setItemData(int position, std::int32_t value) {
    checkPosition(position);
    item(position)->setData(Qt::UserRole, value);
}

bool MultiListBox::Selected(int position) const {
    checkPosition(position);
    return item(position)->isSelected();
}

void MultiListBox::setSelected(int position, bool selected) {
    checkPosition(position);
    // Qt calls selectionMoved inside item->setSelected, so the flag has to surround that call.
    // Setting the state the item already has signals nothing, and the handler does not run.
    m_programChange = true;
    item(position)->setSelected(selected);
    m_programChange = false;
    if (m_handlerFailure) {
        // The exchange empties the member, so the next call does not throw the same failure again.
        std::rethrow_exception(std::exchange(m_handlerFailure, nullptr));
    }
}

int MultiListBox::ListIndex() const {
    return currentRow();
}

void MultiListBox::setListIndex(int position) {
    if (position != -1) {
        checkPosition(position);
    }
    // NoUpdate moves only the focus; the default command would go through the selection. Position
    // -1 leaves no current item.
    setCurrentRow(position, QItemSelectionModel::NoUpdate);
}

// One item toggles per press of the button or of the space bar. Dragging over
// the items, the arrow keys and the view's own moves of the focus select nothing.
QItemSelectionModel::SelectionFlags MultiListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    if (!index.isValid() || event == nullptr) {
        return QItemSelectionModel::NoUpdate;
    }
    // The second press of a double click on an item has its own event type, so it does not toggle
    // the item back.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        return QItemSelectionModel::Toggle;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Space) {
        return QItemSelectionModel::Toggle;
    }
    return QItemSelectionModel::NoUpdate;
}

void MultiListBox::selectionMoved() {
    if (m_clearing || !m_click) {
        return;
    }
    try {
        m_click();
    } catch (...) {
        // A failure is kept only for a caller waiting in setSelected; after a user's click it is
        // dropped, as an exception must not pass through Qt.
        if (m_programChange) {
            m_handlerFailure = std::current_exception();
        }
    }
}

void MultiListBox::checkPosition(int position) const {
    if (position < 0 || position >= count()) {
        throw Failure(failure_number::InvalidPropertyArrayIndex, "Invalid property array index");
    }
}
