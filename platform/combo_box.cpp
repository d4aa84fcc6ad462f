#include "platform/combo_box.h"

#include <QString>

#include <utility>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::selectionMoved);
}

void ComboBox::Clear() {
    m_quiet = true;
    clear();
    m_quiet = false;
    m_position = -1;
}

void ComboBox::AddItem(const std::string& text) {
    m_quiet = true;
    addItem(QString::fromStdString(text));
    // Qt selects the first item added to an empty list; nothing is chosen yet.
    if (currentIndex() != m_position) {
        setCurrentIndex(m_position);
    }
    m_quiet = false;
}

int ComboBox::ListCount() const {
    return count();
}

std::string ComboBox::List(int position) const {
    checkPosition(position, count());
    return itemText(position).toStdString();
}

std::int32_t ComboBox::ItemData(int position) const {
    checkPosition(position, count());
    return itemData(position).toInt();
}

void ComboBox::setItemData(int position, std::int32_t value) {
    checkPosition(position, count());
    QComboBox::setItemData(position, value);
}

int ComboBox::ListIndex() const {
    return m_position;
}

void ComboBox::selectPosition(int position) {
    m_programChange = true;
    setCurrentIndex(position);
    m_programChange = false;
    if (m_handlerFailure) {
        std::rethrow_exception(std::exchange(m_handlerFailure, nullptr));
    }
}

void ComboBox::selectionMoved(int position) {
    if (m_quiet || position == m_position) {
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
