#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <optional>
#include <string>
#include <string_view>

// The program's icon in the desktop's notification area, shaped like the shell's
// notify icon the tray form is written for: add, modify the tip, delete, and the
// icon's mouse events delivered by their old message numbers.
//
// Where the desktop has no tray (isSystemTrayAvailable() false, as on the
// offscreen platform) the three calls change nothing on the desktop and the
// program runs without the icon; the tip is still kept, as the icon's record was.
class TrayIcon final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    // The tip field's width, in characters.
    static constexpr int TipLength = 64;

    // The mouse message numbers delivered by message().
    static constexpr int LeftButtonUp = 514; // a single click
    static constexpr int LeftButtonDoubleClick = 515;
    static constexpr int RightButtonUp = 517; // the context request
    static constexpr int MiddleButtonUp = 520;

    explicit TrayIcon(QObject* parent);

    // Results are not reported: a refused icon only means the program runs without it.
    void Add(const QIcon& icon, std::string_view tip);
    void Modify(std::string_view tip);
    void Delete();

    // The tip as it stands, cut to TipLength characters.
    const std::string& Tip() const { return m_tip; }
    // Whether the icon is on the desktop now.
    bool IsShown() const;

signals:
    // One mouse event on the icon, by its message number.
    void message(int number);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon* m_icon = nullptr;
    std::string m_tip;
};

// The first TipLength characters of a UTF-8 text; a character's bytes are never split.
std::string trayTip(std::string_view text);

// The text the desktop shows for a tip: its CR LF line breaks as line breaks,
// and no empty line at its end.
QString shownTip(std::string_view tip);

// The message number of an activation. The desktop reports clicks, double
// clicks, context requests and middle clicks only; a double click on the
// desktops that report it comes after the single click of its first press.
std::optional<int> trayMessage(QSystemTrayIcon::ActivationReason reason);
