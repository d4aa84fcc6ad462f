#include "platform/qt_list_control.h"

#include <QAbstractItemModel>
#include <QString>

#include <utility>

int QtListControl::ListCount() const {
    return itemModel().rowCount();
}

std::string QtListControl::List(int position) const {
    checkPosition(position, ListCount());
    return itemModel().index(position, 0).data(Qt::DisplayRole).toString().toStdString();
}

std::int32_t QtListControl::ItemData(int position) const {
    checkPosition(position, ListCount());
    return itemModel().index(position, 0).data(Qt::UserRole).toInt();
}

void QtListControl::setItemData(int position, std::int32_t value) {
    checkPosition(position, ListCount());
    QAbstractItemModel& model = itemModel();
    model.setData(model.index(position, 0), value, Qt::UserRole);
}

int QtListControl::ListIndex() const {
    return m_position;
}

void QtListControl::moveByProgram(const std::function<void()>& move) {
    m_programChange = true;
    move();
    m_programChange = false;
    if (m_handlerFailure) {
        std::rethrow_exception(std::exchange(m_handlerFailure, nullptr));
    }
}

void QtListControl::selectionMovedTo(int position) {
    if (position == m_position) {
        return;
    }
    m_position = position;
    // Nothing may be thrown back into Qt. A failure of the handler goes to the
    // program's setListIndex; after a user's choice there is nobody to tell.
    try {
        Click();
    } catch (...) {
        if (m_programChange) {
            m_handlerFailure = std::current_exception();
        }
    }
}
