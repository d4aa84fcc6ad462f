#pragma once

#include "platform/qt_list_control.h"

#include <QListWidget>

// A list box of items in the order they were added, one selected at most. Every
// change of the selected item, by a click, a key or the program, runs the owner's
// click handler; a clear does not.
class ListBox final : public QListWidget, public QtListControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    explicit ListBox(QWidget* parent = nullptr);

    void Clear() override;
    void AddItem(const std::string& text) override;

protected:
    void selectPosition(int position) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QAbstractItemModel& itemModel() const override;
    void selectionMoved();

    bool m_clearing = false;
};
