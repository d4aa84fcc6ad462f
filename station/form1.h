#pragma once

#include "core/metaf.h"
#include "platform/dao.h"
#include "station/day_graph.h"
#include "station/message_box.h"
#include "station/settings.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

class Canvas;
class ComboBox;
class GraphLines;
class ListBox;
class forecastform;
class promo;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QMoveEvent;
class QShowEvent;
class QTimer;
class TcpClient;

// A slot label of the day graph: never shown, it holds what the redraw found
// for its half hour, for the hover panel. Twips of the client area.
struct SlotLabelControl {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Visible = false;
    std::string Tag; // the row's raw report; empty for a slot without a row
    std::string ToolTipText;
};

// The main window: a one-second tick drives the clocks, the countdown and, every
// eleventh tick, the fetch of the next airport over one HTTP/1.0 exchange; a
// processed reply fills the current-observation panel and its wind dial, becomes
// a row of brize and sets the tray text.
//
// It also holds the day graph of the selected airport and date, drawn on the
// window itself and kept until the next redraw, with the date chooser, the
// last observation and the airport picture.
//
// Every handler catches what fails in it and goes on: nothing that arrives from
// the server, the database or the clock ends the program.
class Form1 : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    // databaseFile is the program folder's database.mdb.
    Form1(StationSettings settings, std::filesystem::path databaseFile, QWidget* parent = nullptr);
    ~Form1() override;

    // Loads the window without showing it or starting a timer: the palette,
    // "Zarvo Starting" in the log, the bottom-right corner of the screen, the
    // airport list and the date list with the preferred airport and the newest
    // date selected, then the day graph. Never fails: a database that cannot be
    // read or a list without active airport leaves both lists empty (or the date
    // list alone filled) and the window saying what is missing.
    void Form_Load();
    // Empty when the load found the database and at least one active airport;
    // otherwise what is missing, as the window shows it. Nothing is polled then.
    std::string StartupProblem() const;
    // The tray's popup menu, for a right click on the window itself (not on one
    // of its controls), at the pointer's screen position.
    void setPopupMenu(std::function<void(QPoint globalPos)> popupMenu);

    // Receives the tray window's caption, which becomes the tray tip.
    void setTrayCaption(std::function<void(const QString&)> caption);
    // What the tick reads the time from: the local clock is the value's own time,
    // the "Zulu" clock its UTC time. The computer's clock unless a test sets one.
    void setClock(std::function<QDateTime()> now);

    // The polling road: the tick, one fetch over the socket, the reply shown and
    // stored.

    // Starts one fetch for the airport selected in List1; the outcome arrives as
    // socket events.
    void Connect();
    void T_Timer();
    void TimerWinsock_Timer();
    void W_Connect();
    void W_DataArrival(qint64 bytesTotal);
    void W_Error(int number, const QString& description);
    // The server ended the connection (closed or reset) before the report line
    // had arrived whole: the exchange ends as a reply without report does.
    void W_Close();
    void List1_Click();
    void List1_DblClick();

    // The day graph with its hover panel, the date list and the airport picture.

    // The pointer moved over the window's own surface (X in twips of the client
    // area; Y is not read): the panel shows the report of the half-hour column
    // under it, or hides over an empty column and outside the graph. Nothing
    // changes while the pointer stays in one column.
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // A move over the airport list hides the panel.
    void List1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

    // The day graph of the selected airport and date. A failing step (the
    // database, the date chooser's text) ends the redraw there and reaches the
    // caller; the window's handlers log it and leave the graph cleared.
    virtual void ShowDay();
    void ChoixDate_Click();
    // The dates of the stored rows, oldest first, Tag the newest's position;
    // selects nothing. A database failure reaches the caller, the list as it was.
    void FillDateList();
    // The airport's picture in Picture1, or the fallback picture; nothing when
    // neither can be loaded. idx is the airport number as decimal text.
    void ShowAirportPicture(const std::string& idx);

    // The pages of the forecast and news windows.

    // A button pressed on List1 (1 left, 2 right, 4 middle): the right button
    // shows the selected airport's forecast, whichever item is under the
    // pointer, with T paused meanwhile; any other redraws the day graph.
    void List1_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // Fetches the forecast page of the code and shows its paragraphs in the
    // forecast window; a page that cannot be had is said and logged.
    void ShowForecast(const std::string& code);
    // The maker's news page in the news window, shown once per run. The text is
    // not read. One try per run: a failed fetch is not tried again, since every
    // try makes the window wait.
    void ShowNews(const std::string& text);
    // A modal box unless a test gives its own.
    void setMsgBox(MsgBox msgBox);
    // Null while the window does not exist.
    forecastform* forecastWindow() const;
    promo* newsWindow() const;

    std::int16_t PollIndex = 0; // list position the next polling step moves from
    std::string ReplyText;      // the reply of the current exchange so far
    MetafRecord LastReport;     // decoded from the last processed reply; its texts in UTF-8
    std::int16_t TickCount = 0; // ticks since the last polling step
    std::int16_t HourTicks = 0; // ticks since the last date-list refresh
    // The column found at the last move that changed it, inside the slots or not.
    std::int16_t HoverSlot = 0;
    // Opened, used and closed within one call by whoever needs the database.
    dao::Database FormDatabase;
    dao::Recordset FormRecordset;
    // "VISIBLE" when the tray shows the window, "VU" from the next tick on,
    // "MASQUE" once closed.
    std::string Tag;
    // The last fetched page, forecast or news.
    std::string wwwsource;
    // Set once the load has filled and selected the lists; until then the day
    // graph draws nothing.
    bool FormLoaded = false;

    // Controls, owned by the window.
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr; // date and time of the report
    QLabel* Label2 = nullptr; // speed in knots and km/h
    QLabel* Label3 = nullptr; // direction in degrees
    QLabel* Label6 = nullptr; // compass name
    QLabel* TXTforce = nullptr;
    Canvas* PV = nullptr; // the wind dial
    std::array<QLabel*, 4> TxtDir{};
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr; // local time
    QLabel* Label7 = nullptr;
    QLabel* Label11 = nullptr; // "Zulu" time
    QGroupBox* Frame4 = nullptr;
    ListBox* List1 = nullptr;
    QTimer* T = nullptr;            // the tick, 1000 ms
    QTimer* TimerWinsock = nullptr; // the fetch time-out, 20000 ms
    TcpClient* W = nullptr;

    // The day graph. The window's own drawing lies under every control; the line
    // controls are drawn above it, the other controls above them.
    Canvas* FormSurface = nullptr;
    LineControl MaxFKNT; // the axis: Y1 its bottom, Y2 its top
    std::array<SlotLabelControl, SlotCount> FKNT;
    std::array<LineControl, SlotCount> Vline;
    std::map<int, LineControl> Line1; // 0 is the 0 °C line
    LineControl Line1015;             // hidden
    std::array<QLabel*, HourCount> ICO{};
    std::array<QLabel*, HourCount> Label8{};
    std::map<int, QLabel*> Label9;
    std::map<int, QLabel*> Label10;
    QGroupBox* LeBulletin = nullptr;
    QWidget* Shape1 = nullptr;
    QWidget* Shape2 = nullptr;
    QLabel* TXTtitre = nullptr;
    QLabel* TXTbulletin = nullptr;
    ComboBox* ChoixDate = nullptr;
    QLabel* Picture1 = nullptr;

protected:
    // Closing only hides the window.
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls at their design geometry.
    void setUpWindow();
    void createObservationPanel();
    void createWindDial();
    void createClocks();
    void createAirportList();
    void createDayGraph();
    void createDrawingSurface();
    void createGraphLines();
    void createDayLabels();
    void createHoverPanel();
    void createDateChooser();
    void createAirportPicture();
    void createTimers();
    void createSocket();

    DayLayout currentLayout() const;
    void clearDay();
    // ShowDay for the window's own handlers: a failure is logged and leaves the
    // graph cleared.
    void redrawDay();

    void moveToCorner();
    void placeOnceFramed();
    void showStartupProblem();
    // A Tag holds a position as decimal text.
    static int positionIn(const std::string& tag);

    void processReply();
    void showAndStore(const std::string& reportText, bool temperatureRead);
    void showNoReport();
    void storeReport(const std::string& itemText, const std::string& reportText,
                     bool temperatureRead);

    void forecastStep();
    forecastform& loadForecastForm();
    std::string fetchPage(const std::string& url) const;

    StationSettings m_settings;
    std::filesystem::path m_databaseFile;
    std::function<void(const QString&)> m_trayCaption;
    std::function<QDateTime()> m_now;
    std::function<void(QPoint)> m_popupMenu;
    DayLayout m_design;
    GraphLines* m_lines = nullptr;
    std::string m_startupProblem;
    // Placed again once its frame was known; only the first time.
    bool m_placedInFrame = false;
    // A tick or a Connect may be asked for again while Connect lets pending
    // events run; these keep such calls from doing the work twice.
    bool m_ticking = false;
    bool m_connecting = false;
    bool m_connectAgain = false;
    // The request of the current connection went out: its end without a whole
    // report line is a reply without report.
    bool m_replyAwaited = false;
    MsgBox m_msgBox;
    QPointer<forecastform> m_forecastform;
    QPointer<promo> m_promo;
    bool m_newsTried = false;
};
