#pragma once

#include "statistics/monthly_chart.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class Canvas;
class PrinterSurface;
class ListBox;
class QAction;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QMenu;

// The monthly statistics window: an active airport, a month and a year chosen
// in three lists, the month's chart in Picture1 with a label per day under it,
// whose summary shows in the panel Bulletin while the pointer is on the label.
// Three boxes show or hide the pressure, temperature and wind curves. Modeless;
// created on first use and destroyed on close.
class StatistiqueMensuelle final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatistiqueMensuelle)

public:
    // databaseFile is the program folder's database.mdb.
    explicit StatistiqueMensuelle(std::filesystem::path databaseFile, QWidget* parent = nullptr);
    ~StatistiqueMensuelle() override;

    // The load step: palette, day captions, airport list (the preferred airport
    // selected), current month and year, knot labels; no chart. A database that
    // cannot be read leaves the airport list empty and the window working.
    void Form_Load();
    // What the load reads the current month and year from; the computer's clock
    // unless a test sets one.
    void setClock(std::function<QDate()> today);

    // The boxes of the printing: a Yes/No question (true for Yes), and a message
    // with a stop icon. Modal boxes over the window unless a test answers them.
    using PrintQuestion = std::function<bool(const QString& prompt, const QString& title)>;
    using PrintMessage = std::function<void(const QString& prompt, const QString& title)>;
    void setPrintBoxes(PrintQuestion question, PrintMessage message);
    // The printer of each printing: the default printer unless a test gives another.
    using PrinterMaker = std::function<std::unique_ptr<PrinterSurface>()>;
    void setPrinter(PrinterMaker makePrinter);

    // Redraws the chart for the current selection; returns at once while the
    // window is not loaded. Never fails: what cannot be read draws no row.
    void DrawMonthChart();

    void Aeroports_Click();
    void Mois_Click();
    void Année_Click();
    void CheckCourbe_Click(int index);
    void Jour_MouseMove(int day);
    void Form_MouseMove();
    void MenuStatImprimer_Click();
    void MenuStatFermer_Click();

    // The packed colour of a box's text: red + 256 green + 65536 blue.
    std::int32_t checkCourbeColour(int index) const;

    bool StatsLoaded = false;

    QLabel* Label1 = nullptr;
    ListBox* Aeroports = nullptr;
    ListBox* Année = nullptr;
    QLabel* Label2 = nullptr;
    ListBox* Mois = nullptr;
    std::array<QCheckBox*, 4> CheckCourbe{}; // 1 pressure, 2 temperature, 3 wind
    std::array<std::string, 4> CheckCourbeTag;
    std::map<int, QLabel*> TxtTemp; // 0, and 5 to 50 made by the load
    std::array<QLabel*, 4> TxtDeg{};
    Canvas* Picture1 = nullptr;
    QLabel* Bulletin = nullptr;
    std::array<QLabel*, MonthDays + 1> Jour{}; // 1 to 31
    std::array<std::string, MonthDays + 1> JourTag;
    QMenu* MenuStat = nullptr;
    QAction* MenuStatImprimer = nullptr;
    QAction* MenuStatFermer = nullptr;

    // Picture1's place in the client area, in twips.
    static constexpr ControlRect Picture1Design{2640, 204, 7455, 5535};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Unload();
    void setCheckCourbeColour(int index, std::int32_t packed);

    // The design, made in this order: a later control lies over an earlier one.
    void setUpWindow(); // title, icon, border, font and menu
    void createClientArea();
    void createLists();
    void createCurveBoxes();
    void createPicture1();
    void createDegreeLabels();
    void createDayLabels();
    void createBulletin();

    std::filesystem::path m_databaseFile;
    std::function<QDate()> m_today;
    PrintQuestion m_printQuestion;
    PrintMessage m_printMessage;
    PrinterMaker m_makePrinter;
    MonthLayout m_layout;
    QWidget* m_client = nullptr;
};

// Opens the window modeless: created and loaded on first use, centred on the
// screen, and only brought to the front while it is open. A window still open
// when the opener ends goes with it.
class StatistiqueMensuelleOpener final {
public:
    explicit StatistiqueMensuelleOpener(std::filesystem::path databaseFile);
    ~StatistiqueMensuelleOpener();
    StatistiqueMensuelleOpener(const StatistiqueMensuelleOpener&) = delete;
    StatistiqueMensuelleOpener& operator=(const StatistiqueMensuelleOpener&) = delete;

    void showWindow();
    // Null while the window is not open.
    StatistiqueMensuelle* window() const { return m_window.data(); }
    // Given to each window before its load (tests set the clock).
    void setPrepare(std::function<void(StatistiqueMensuelle&)> prepare);

private:
    std::filesystem::path m_databaseFile;
    std::function<void(StatistiqueMensuelle&)> m_prepare;
    QPointer<StatistiqueMensuelle> m_window;
};

// The tray menu's hook for "&Monthly Curve".
std::function<void()> statistiqueMensuelleHook(std::filesystem::path databaseFile);
