#pragma once

#include "platform/list_control.h"

#include <QListWidget>

#include <exception>

// A list box of items in the order they were added, one selected at most. Every
// change of the selected item, by a click, a key or the program, runs the owner's
// click handler; a clear does not.
class ListBox final : public QListWidget, public ListControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    explicit ListBox(QWidget* parent = nullptr);

    void Clear() override;
    void AddItem(const std::string& text) override;
    int ListCount() const override;
    std::string List(int position) const override;
    std::int32_t ItemData(int position) const override;
    void setItemData(int position, std::int32_t value) override;
    int ListIndex() const override;

protected:
    void selectPosition(int position) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void selectionMoved();

    int m_position = -1;
    bool m_clearing = false;
    bool m_programChange = false;
    std::exception_ptr m_handlerFailure;
};
