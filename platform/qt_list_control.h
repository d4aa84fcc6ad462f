#pragma once

#include "platform/list_control.h"

#include <exception>
#include <functional>

class QAbstractItemModel;

// What the Qt lists share: their items are the rows of the widget's item
// model, each item's data in its user role, and the selected position moves by
// the user or by the program. Each move runs the owner's click handler.
class QtListControl : public ListControl {
public:
    int ListCount() const override;
    std::string List(int position) const override;
    std::int32_t ItemData(int position) const override;
    void setItemData(int position, std::int32_t value) override;
    int ListIndex() const override;

protected:
    QtListControl() = default;

    virtual QAbstractItemModel& itemModel() const = 0;

    // Runs the program's move of the widget's selection; a failure of the
    // handler that the move ran comes out of it.
    void moveByProgram(const std::function<void()>& move);
    // The widget reports where its selection has moved.
    void selectionMovedTo(int position);
    // A clear leaves no selection and runs no handler.
    void forgetSelection() { m_position = -1; }

private:
    int m_position = -1;
    bool m_programChange = false;
    std::exception_ptr m_handlerFailure;
};
