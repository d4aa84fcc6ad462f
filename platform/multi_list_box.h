#pragma once

#include <QListWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// A list box with simple multiple selection: a click selects or deselects the
// one item under it, and any number of items may be selected at once. Every
// change of the selection, by a click, the space bar or the program, runs the
// click handler; a clear does not. A double click on an item runs the double
// click handler after its first click has toggled it.
class MultiListBox final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiListBox)

public:
    explicit MultiListBox(QWidget* parent = nullptr);

    void Clear();
    void AddItem(const std::string& text);
    int ListCount() const;
    // Positions run from 0 to ListCount() - 1; any other fails with InvalidPropertyArrayIndex.
    std::string List(int position) const;
    std::int32_t ItemData(int position) const;
    void setItemData(int position, std::int32_t value);
    bool Selected(int position) const;
    // A change runs the click handler before this returns; a failure it lets out
    // reaches the caller.
    void setSelected(int position, bool selected);

    // The item that has the focus (the last one clicked), -1 when none; moving
    // it selects nothing.
    int ListIndex() const;
    void setListIndex(int position);

    void setClickHandler(std::function<void()> handler) { m_click = std::move(handler); }
    void setDblClickHandler(std::function<void()> handler) { m_dblClick = std::move(handler); }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void selectionMoved();
    void checkPosition(int position) const;

    std::function<void()> m_click;
    std::function<void()> m_dblClick;
    bool m_clearing = false;
    bool m_programChange = false;
    std::exception_ptr m_handlerFailure;
};
