#pragma once

#include "platform/qt_list_control.h"

#include <QComboBox>

// A drop-down list without typing, its items in the order they were added and
// none selected until the user or the program picks one. Every change of the
// selected item runs the owner's click handler; a clear and adding items do not.
class ComboBox final : public QComboBox, public QtListControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComboBox)

public:
    explicit ComboBox(QWidget* parent = nullptr);

    void Clear() override;
    void AddItem(const std::string& text) override;
    // Not QComboBox's own, which takes any value in any role.
    using QtListControl::setItemData;

protected:
    void selectPosition(int position) override;

private:
    QAbstractItemModel& itemModel() const override;
    void selectionMoved(int position);

    bool m_quiet = false; // a clear or an added item moves Qt's current index
};
