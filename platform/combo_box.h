#pragma once

#include "platform/list_control.h"

#include <QComboBox>

#include <exception>

// A drop-down list without typing, its items in the order they were added and
// none selected until the user or the program picks one. Every change of the
// selected item runs the owner's click handler; a clear and adding items do not.
class ComboBox final : public QComboBox, public ListControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComboBox)

public:
    explicit ComboBox(QWidget* parent = nullptr);

    void Clear() override;
    void AddItem(const std::string& text) override;
    int ListCount() const override;
    std::string List(int position) const override;
    std::int32_t ItemData(int position) const override;
    void setItemData(int position, std::int32_t value) override;
    int ListIndex() const override;

protected:
    void selectPosition(int position) override;

private:
    void selectionMoved(int position);

    int m_position = -1;
    bool m_quiet = false; // a clear or an added item moves Qt's current index
    bool m_programChange = false;
    std::exception_ptr m_handlerFailure;
};
