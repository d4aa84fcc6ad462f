#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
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
// An icon added then is put in the tray by AddWhenAvailable once one appears.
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
    // An icon added while the desktop had no tray, and not deleted since, goes
    // into the tray if one is there now, with the tip as it stands. Cheap enough
    // for a timer: does nothing once the icon is shown.
    void AddWhenAvailable();
    // Whether the desktop has a tray now; the desktop's own answer unless a test
    // sets another.
    void setAvailabilityCheck(std::function<bool()> available);

    // The tip as it stands, cut to TipLength characters.
    const std::string& Tip() const { return m_tip; }
    // Whether the icon is on the desktop now.
    bool IsShown() const;

signals:
    // One mouse event on the icon, by its message number.
    void message(int number);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void show();

    QSystemTrayIcon* m_icon = nullptr;
    std::string m_tip;
    QIcon m_picture;
    bool m_added = false; // added and not deleted since
    std::function<bool()> m_available;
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
