#include "station/message_box.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

MsgBox modalMsgBox(QWidget* parent) {
    // The window may be gone by the time a later box shows.
    QPointer<QWidget> owner(parent);
    return [owner](const QString& prompt, const QString& title) {
        QMessageBox::information(owner.data(), title, prompt, QMessageBox::Ok);
    };
}
