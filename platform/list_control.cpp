/*
 * Holds the position checks and the click hook that list controls share; setListIndex takes -1 as
 * "no selection", while checkPosition refuses it.
 */
#include "platform/list_control.h"

#include "platform/failure.h"

void ListControl::setListIndex(int position) {
    if (position < -1 || position >= ListCount()) {
        throw Failure(failure_number::InvalidPropertyValue, "Invalid property value");
    }
    selectPosition(position);
}

std::string ListControl::Text() const {
    // Read once and tested first, since List fails for -1.
    const int position = ListIndex();
    return position < 0 ? std::string() : List(position);
}

void ListControl::Click() {
    if (m_click) {
        m_click();
    }
}

void ListControl::checkPosition(int position, int count) {
    if (position < 0 || position >= count) {
        throw Failure(failure_number::InvalidPropertyArrayIndex, "Invalid property array index");
    }
}
