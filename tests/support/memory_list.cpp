/*
 * Keeps a list's rows in a vector, each a text with a number, and the selection as a position.
 */
#include "tests/support/memory_list.h"

namespace test_support {

void MemoryList::Clear() {
    m_items.clear();
    // Set directly, so emptying the list counts no click.
    m_selected = -1;
}

void MemoryList::AddItem(const std::string& text) {
    m_items.push_back({text, 0});
}

int MemoryList::ListCount() const {
    return static_cast<int>(m_items.size());
}

std::string MemoryList::List(int position) const {
    checkPosition(position, ListCount());
    return m_items[static_cast<std::size_t>(position)].text;
}

std::int32_t MemoryList::ItemData(int position) const {
    checkPosition(position, ListCount());
    return m_items[static_cast<std::size_t>(position)].data;
}

void MemoryList::setItemData(int position, std::int32_t value) {
    checkPosition(position, ListCount());
    m_items[static_cast<std::size_t>(position)].data = value;
}

int MemoryList::ListIndex() const {
    return m_selected;
}

void MemoryList::selectPosition(int position) {
    // Selecting the selected row again is no click.
    if (position == m_selected) {
        return;
    }
    // Stored before Click(), so a handler that asks ListIndex() sees the new position.
    m_selected = position;
    ++m_clicks;
    Click();
}

} // namespace test_support
