/*
 * Keeps a record of the icon (picture, tip, whether it was added) apart from the QSystemTrayIcon
 * that puts it on the desktop. Calls update the record first, and show() builds or refreshes the
 * real icon from it, so an icon added before a tray exists can still appear later. Activations
 * come back through trayMessage() and leave as message numbers.
 */
#include "platform/tray_icon.h"

#include <utility>

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), m_available([] { return QSystemTrayIcon::isSystemTrayAvailable(); }) {}

void TrayIcon::Add(const QIcon& icon, std::string_view tip) {
    m_tip = trayTip(tip);
    m_picture = icon;
    m_added = true;
    if (m_available()) {
        show();
    }
}

void TrayIcon::Modify(std::string_view tip) {
    m_tip = trayTip(tip);
    if (m_icon != nullptr) {
        m_icon->setToolTip(shownTip(m_tip));
    }
}

void TrayIcon::Delete() {
    m_added = false;
    if (m_icon != nullptr) {
        m_icon->hide();
        delete m_icon;
        m_icon = nullptr;
    }
}

void TrayIcon::AddWhenAvailable() {
    // The order keeps repeated calls cheap: a deleted or already shown icon ends the test before
    // the desktop is asked.
    if (m_added && !IsShown() && m_available()) {
        show();
    }
}

void TrayIcon::setAvailabilityCheck(std::function<bool()> available) {
    m_available = std::move(available);
}

void TrayIcon::show() {
    // Made and connected once; a second Add only renews the picture and tip, so one click still
    // gives one message.
    if (m_icon == nullptr) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    }
    m_icon->setIcon(m_picture);
    m_icon->setToolTip(shownTip(m_tip));
    m_icon->show();
}

bool TrayIcon::IsShown() const {
    return m_icon != nullptr && m_icon->isVisible();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    if (const auto number = trayMessage(reason)) {
        emit message(*number);
    }
}

std::string trayTip(std::string_view text) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((byte & 0xC0) != 0x80 && ++characters > TrayIcon::TipLength) {
            // Here i is the first byte of character 65, so the cut falls between characters. An é
            // (bytes C3 A9) counts once, and 64 of them keep all 128 bytes.
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

QString shownTip(std::string_view tip) {
    QString shown = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A tip "A\r\n\r\n" is "A\n\n" by now and leaves the loop as "A".
    while (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    return shown;
}

std::optional<int> trayMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIcon::LeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::LeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
        return TrayIcon::RightButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return TrayIcon::MiddleButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return std::nullopt;
}
