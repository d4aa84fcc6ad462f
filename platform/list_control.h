#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// What a list of items offers to the code that fills it and reads it: the items
// in the order they were added, a whole number of data per item, a text tag and
// the selected position. Every change of the selected position, made by the user
// or by the program, runs the owner's click handler once it has happened; a clear
// leaves no selection without running it.
class ListControl {
public:
    virtual ~ListControl() = default;

    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text) = 0;
    virtual int ListCount() const = 0;
    // Positions run from 0 to ListCount() - 1; any other fails with InvalidPropertyArrayIndex.
    virtual std::string List(int position) const = 0;
    virtual std::int32_t ItemData(int position) const = 0;
    virtual void setItemData(int position, std::int32_t value) = 0;

    // -1 when nothing is selected.
    virtual int ListIndex() const = 0;
    // -1 to ListCount() - 1, else InvalidPropertyValue; a new position runs the handler.
    void setListIndex(int position);
    // The selected item's text, empty when nothing is selected.
    std::string Text() const;

    const std::string& Tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // The handler sees the new selection. A failure it lets out reaches the code that
    // set ListIndex; implementations driven by the user may drop it.
    void setClickHandler(std::function<void()> handler) { m_click = std::move(handler); }

protected:
    ListControl() = default;
    ListControl(const ListControl&) = delete;
    ListControl& operator=(const ListControl&) = delete;

    // Moves the selection to a checked position; when that changes it, the
    // implementation runs Click() before returning.
    virtual void selectPosition(int position) = 0;
    // Runs the owner's handler. Implementations call it after every change of the
    // selection but a clear.
    void Click();
    static void checkPosition(int position, int count);

private:
    std::string m_tag;
    std::function<void()> m_click;
};
