#pragma once

#include "platform/list_control.h"

#include <string>
#include <vector>

namespace test_support {

// A list without a window, for the code that fills lists. Counts its clicks,
// whether or not the owner set a handler.
class MemoryList final : public ListControl {
public:
    void Clear() override;
    void AddItem(const std::string& text) override;
    int ListCount() const override;
    std::string List(int position) const override;
    std::int32_t ItemData(int position) const override;
    void setItemData(int position, std::int32_t value) override;
    int ListIndex() const override;

    int clicks() const { return m_clicks; }

protected:
    void selectPosition(int position) override;

private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_clicks = 0;
};

} // namespace test_support
