#pragma once

#include "core/metaf.h"
#include "platform/dao.h"
#include "station/settings.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class Canvas;
class ListBox;
class QGroupBox;
class QLabel;
class QTimer;
class TcpClient;

// The main window: a one-second tick drives the clocks, the countdown and, every
// eleventh tick, the fetch of the next airport over one HTTP/1.0 exchange; a
// processed reply fills the current-observation panel and its wind dial, becomes
// a row of brize and sets the tray text.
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

    // Receives the tray window's caption, which becomes the tray tip.
    void setTrayCaption(std::function<void(const QString&)> caption);
    // What the tick reads the time from: the local clock is the value's own time,
    // the "Zulu" clock its UTC time. The computer's clock unless a test sets one.
    void setClock(std::function<QDateTime()> now);

    // Starts one fetch for the airport selected in List1; the outcome arrives as
    // socket events.
    void Connect();

    void T_Timer();
    void TimerWinsock_Timer();
    void W_Connect();
    void W_DataArrival(qint64 bytesTotal);
    void W_Error(int number, const QString& description);
    void List1_Click();
    void List1_DblClick();

    // The day graph of the selected airport and date.
    virtual void ShowDay();
    // The dates of the stored rows, for the date chooser.
    void FillDateList();
    // The maker's news page, once per run.
    void ShowNews(const std::string& text);

    std::int16_t PollIndex = 0; // list position the next polling step moves from
    std::string ReplyText;      // the reply of the current exchange so far
    MetafRecord LastReport;     // decoded from the last processed reply
    std::int16_t TickCount = 0; // ticks since the last polling step
    std::int16_t HourTicks = 0; // ticks since the last date-list refresh
    // Opened, used and closed within one call by whoever needs the database.
    dao::Database FormDatabase;
    dao::Recordset FormRecordset;
    // "VISIBLE" when the tray shows the window, "VU" from the next tick on,
    // "MASQUE" once closed.
    std::string Tag;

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

    void Form_Load();
    std::string StartupProblem() const;
    void setPopupMenu(std::function<void(QPoint)> popup);

private:
    void showAndStore(const std::string& reportText);
    void showNoReport();
    void storeReport(const std::string& itemText, const std::string& reportText);

    StationSettings m_settings;
    std::filesystem::path m_databaseFile;
    std::function<void(const QString&)> m_trayCaption;
    std::function<QDateTime()> m_now;
    // A tick or a Connect may be asked for again while Connect lets pending
    // events run; these keep such calls from doing the work twice.
    bool m_ticking = false;
    bool m_connecting = false;
    bool m_connectAgain = false;
};
