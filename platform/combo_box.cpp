/*
 * Adapts a Qt combo box to the shared list control interface, passing on index changes unless they
 * come from filling or clearing the list. m_quiet is raised around those Qt calls, because Qt
 * reports index changes while they are still running.
 */
#include "platform/combo_box.h"

#include <QString>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::selectionMoved);
}

void ComboBox::Clear() {
    m_quiet = true;
    clear();
    m_quiet = false;
    forgetSelection();
}

void ComboBox::AddItem(const std::string& text) {
    m_quiet = true;
    addItem(QString::fromStdString(text));
    // Qt selects the first item added to an empty list; nothing is chosen yet.
    if (currentIndex() != ListIndex()) {
        // This puts back the selection ListIndex reports, still under m_quiet.
        setCurrentIndex(ListIndex());
    }
    m_quiet = false;
}

QAbstractItemModel& ComboBox::itemModel() const {
    return *model();
}

void ComboBox::selectPosition(int position) {
    moveByProgram([&] { setCurrentIndex(position); });
}

void ComboBox::selectionMoved(int position) {
    if (!m_quiet) {
        selectionMovedTo(position);
    }
}
