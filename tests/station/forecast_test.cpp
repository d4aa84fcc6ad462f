/*
 * Drives the forecast window and the news window through a Form1 that talks to fake page and
 * observation servers on local ports. A test sets up pages or database codes, builds the form with
 * makeForm, then clicks the airport list or calls Connect. It compares the requests the page
 * server saw with the message boxes, the log and the windows that resulted. The fixture gathers
 * the boxes and notes whether T was running while one was open. NewsShown is shared by the whole
 * process, so the fixture clears it before each test.
 */
#include "station/forecast_form.h"

#include "core/airports.h"
#include "core/news.h"
#include "platform/dao.h"
#include "platform/list_box.h"
#include "station/form1.h"
#include "station/promo.h"
#include "tests/support/fake_observation_server.h"
#include "tests/support/fake_page_server.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/test_support.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using test_support::FakePageServer;

// Seven paragraphs, one more than the six panels hold, so Tuesday must not appear. Its
// temperatures exercise the Celsius conversion.
const std::string LyonPage = "<html><head><title>Lyon</title></head><body>\n<!--TEXT FORECAST-->\n"
                             "<b>Today:</b>\nPartly cloudy. High 75F. Low 50F.<p>\n"
                             "<b>Tonight:</b>\nPatchy Fog. Low 41F. Winds light and variable.<p>\n"
                             "<b>Sunday:</b>\nMostly sunny. High 68F.<p>\n"
                             "<b>Sunday Night:</b>\nClear. Low 45F.<p>\n"
                             "<b>Monday:</b>\nShowers likely. High 59F.<p>\n"
                             "<b>Monday Night:</b>\nRain. Low 48F.<p>\n"
                             "<b>Tuesday:</b>\nCloudy.<p>\n"
                             "<!--ENDTEXT FORECAST-->\n</body></html>";

// Three paragraphs against the six of LyonPage: shown in the same window, it overwrites panels 1
// to 3 and leaves 4 to 6 as they were.
const std::string ShortPage = "<!--TEXT FORECAST-->\n<b>Today:</b>\nSunny.<p>\n"
                              "<b>Tonight:</b>\nClear.<p>\n<b>Sunday:</b>\nWindy.<p>\n"
                              "<!--ENDTEXT FORECAST-->";

// Replaces the redraw by a counter, so a test can tell whether a click asked for the day graph
// without anything being drawn.
class CountingForm1 final : public Form1 {
public:
    using Form1::Form1;
    void ShowDay() override { ++showDays; }
    int showDays = 0;
};

std::string text(const QLabel* label) {
    return label->text().toStdString();
}

// Member order matters here: name is built first because the database and the run folder are
// derived from it, and the form comes after both servers so that it is destroyed before them.
class ForecastTest : public ::testing::Test {
protected:
    ForecastTest()
        : name(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          database(test_support::freshDatabase(name)),
          runFolder(std::filesystem::absolute(test_support::freshFolder(name + "_run"))),
          current(runFolder) {
        std::filesystem::create_directories(runFolder / "log");
        // This global outlives a test. Left at "vu" by an earlier one, it would make the news
        // tests depend on the order they run in.
        NewsShown.clear();
        observations.setStation("LFLL", "LFLL 161500Z 27012KT 9999 FEW040 08/02 Q1021");
    }

    // Builds the form without Form_Load: the list is filled and T started by hand. The servers
    // must already have their ports, which go into the settings here. The short timeouts keep the
    // test with a silent page down to a fraction of a second.
    CountingForm1& makeForm() {
        StationSettings settings = test_support::loopbackSettings(observations.port());
        settings.ForecastPort = settings.NewsPort = pages.port();
        settings.PageConnectTimeout = std::chrono::milliseconds(300);
        settings.PageTimeout = std::chrono::milliseconds(500);
        form = std::make_unique<CountingForm1>(settings, database);
        form->setMsgBox([this](const QString& prompt, const QString& title) {
            boxes.push_back(prompt.toStdString() + " | " + title.toStdString());
            tRunningInBox = form->T->isActive();
        });
        FillAirportList(database, *form->List1); // Lyon, preferred, is selected
        form->T->start();
        // Filling the list selects an airport, which can already ask for a redraw. Those calls are
        // dropped so that tests count from zero.
        form->showDays = 0;
        return *form;
    }

    QPoint centreOf(int position) const {
        return form->List1->visualItemRect(form->List1->item(position)).center();
    }

    // The click goes to the viewport, where an item view receives its mouse events. It does not
    // select the row under the pointer, so tests that want another airport call setListIndex
    // first.
    void rightClick(int position) {
        QTest::mouseClick(form->List1->viewport(), Qt::RightButton, {}, centreOf(position));
    }

    std::vector<std::string> log() const { return test_support::logMessages(runFolder); }

    // Changes one airport's forecast code in the test's own database. The airport must exist, as a
    // failed search is not checked, and the new value is written by Update.
    void setCode(const std::string& ida, const dao::Value& code) {
        auto db = dao::Database::Open(database);
        auto rs = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        rs.FindFirst(textCriteria("IDA", ida));
        rs.Edit();
        rs.setField("codeforecast", code);
        rs.Update();
    }

    std::string name;
    std::filesystem::path database;
    std::filesystem::path runFolder;
    test_support::CurrentFolder current;
    test_support::FakeObservationServer observations;
    FakePageServer pages;
    std::unique_ptr<CountingForm1> form;
    std::vector<std::string> boxes;
    // Holds T's state at the latest box. It starts as true so that a test expecting false also
    // fails when no box appeared.
    bool tRunningInBox = true;
};

TEST_F(ForecastTest, RightClickShowsTheSelectedAirportsForecastWithTRunningAfter) {
    pages.setPage("/forecast/fr/lyon.html", {200, LyonPage});
    makeForm();
    ASSERT_EQ(form->List1->Text(), " * Lyon - Saint-Exupéry");
    rightClick(0); // Bordeaux is under the pointer; Lyon stays selected

    EXPECT_EQ(form->List1->ListIndex(), 1);
    EXPECT_EQ(form->showDays, 0);
    ASSERT_EQ(pages.requests().size(), 1u);
    // rfind from position 0 is a prefix test. The space after ".html" makes sure the path ends
    // there, with nothing appended.
    EXPECT_EQ(pages.requests()[0].rfind("GET /forecast/fr/lyon.html ", 0), 0u);
    forecastform* window = form->forecastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Forecast");
    EXPECT_EQ(text(window->Nomvilleaeroport), "Lyon - Saint-Exupéry");
    const char* titles[] = {"Today", "Tonight", "Sunday", "Sunday Night", "Monday", "Monday Night"};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(text(window->titre(n)), titles[n - 1]) << n;
    }
    // 75F gives (75 - 32) * 5 / 9 = 23.9, shown as 24. The leading line feed is the one that
    // follows the bold title in the page.
    EXPECT_EQ(text(window->Label1), "\nPartly cloudy. High 75F(24)c. Low 50F(10)c.");
    EXPECT_EQ(text(window->Label2), "\nPatchy Fog. Low 41F(5)c. Winds light and variable.");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->T->isActive());

    const QPixmap picture = window->grab();
    EXPECT_TRUE(
        picture.save(QString::fromStdString(test_support::outputFile("forecast.png").string())));
    // The text panels are grey behind dark text.
    const QImage image = picture.toImage();
    // Four pixels in from the corner, away from the text. geometry() counts from the label's
    // parent, so this fits the grabbed image as long as that parent starts at the window's origin.
    const QPoint panel = window->Label1->geometry().bottomRight() - QPoint(4, 4);
    EXPECT_EQ(image.pixelColor(panel), QColor(224, 224, 224));

    // A window left open keeps what a shorter forecast does not overwrite.
    pages.setPage("/forecast/fr/lyon.html", {200, ShortPage});
    rightClick(1);
    EXPECT_EQ(form->forecastWindow(), window);
    EXPECT_EQ(text(window->Label1), "\nSunny.");
    EXPECT_EQ(text(window->titre3), "Sunday");
    EXPECT_EQ(text(window->titre4), "Sunday Night");
    EXPECT_EQ(text(window->Label6), "\nRain. Low 48F(9)c.");

    // "Close" unloads it; the next forecast makes a fresh one.
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    // Deferred deletes wait for an event loop, which the test does not run. Without this call the
    // closed window would still exist. Afterwards the pointer in window is dead and must be
    // fetched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->forecastWindow(), nullptr);
    rightClick(1);
    ASSERT_NE(form->forecastWindow(), nullptr);
    EXPECT_EQ(text(form->forecastWindow()->Label4), "");
}

TEST_F(ForecastTest, AnUnusablePageIsSaidAndLoggedAndTRunsAgain) {
    pages.setPage("/forecast/fr/nice.html", {200, "<html>no forecast here</html>"});
    pages.setPage("/forecast/fr/paris.html", FakePageServer::Page::Silent());
    makeForm();
    for (const int position : {1, 2, 3}) { // Lyon (404), Nice (no marker), Paris (silent)
        form->List1->setListIndex(position);
        rightClick(position);
    }
    // One request per airport: a failure is not retried, and the failure of one does not stop the
    // next.
    EXPECT_EQ(pages.requests().size(), 3u);
    const std::string box = "Unable to retrieve forecast!!! | Brize";
    EXPECT_EQ(boxes, (std::vector<std::string>{box, box, box}));
    EXPECT_FALSE(tRunningInBox);
    EXPECT_TRUE(form->T->isActive());
    const auto messages = log();
    // The log line is the message with the code joined directly to it, with no separator, so the
    // search string is built the same way.
    for (const char* code : {"fr/lyon", "fr/nice", "fr/paris"}) {
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            std::string("Unable to retrieve forecast!!!") + code),
                  messages.end())
            << code;
    }
    // Loaded for the airport's name, never shown.
    ASSERT_NE(form->forecastWindow(), nullptr);
    EXPECT_FALSE(form->forecastWindow()->isVisible());
    EXPECT_EQ(text(form->forecastWindow()->Nomvilleaeroport), "Paris - Charles de Gaulle");
}

// A code that could change the requested path is refused before any request and reported like a
// failed fetch. A Null or empty code gets its own message. In each case T is started at the end.
TEST_F(ForecastTest, NoOrAnUnsafeCodeFetchesNothing) {
    setCode("LFMN", dao::Value("../../admin?delete=1"));
    setCode("LFPG", dao::Value(""));
    makeForm();
    form->T->stop();                       // as the airport editor leaves it
    for (const int position : {0, 2, 3}) { // Bordeaux (Null), Nice (unsafe), Paris (empty)
        form->List1->setListIndex(position);
        rightClick(position);
    }
    EXPECT_TRUE(pages.requests().empty());
    EXPECT_EQ(boxes, (std::vector<std::string>{"No forecast code for city | Brize",
                                               "Unable to retrieve forecast!!! | Brize",
                                               "No forecast code for city | Brize"}));
    EXPECT_FALSE(tRunningInBox);
    EXPECT_TRUE(form->T->isActive());
    const auto messages = log();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Unable to retrieve forecast!!!../../admin?delete=1"),
              messages.end());
    // The window still carries the name of the last airport clicked, though nothing was fetched
    // for it.
    EXPECT_EQ(text(form->forecastWindow()->Nomvilleaeroport), "Paris - Charles de Gaulle");
}

// The middle button stands for the buttons other than the right one: one redraw and no page
// request.
TEST_F(ForecastTest, OtherButtonsRedrawTheDayGraph) {
    makeForm();
    QTest::mouseClick(form->List1->viewport(), Qt::MiddleButton, {}, centreOf(1));
    EXPECT_EQ(form->showDays, 1);
    EXPECT_TRUE(pages.requests().empty());
}

// Connect fetches the news page on its first call and sets NewsShown to "vu" once the window is
// up. Closing the window does not bring the news back on later calls.
TEST_F(ForecastTest, TheFirstFetchStartShowsTheNewsOnce) {
    const std::string news = "<html><b>Zarvo 2.0</b> is out!</html>";
    pages.setPage("/Zarvo/promo.html", {200, news});
    makeForm();
    form->Connect();
    promo* window = form->newsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "News form Zarvo");
    EXPECT_EQ(text(window->Label1), news); // markup and all, as plain text
    EXPECT_EQ(window->Label1->textFormat(), Qt::PlainText);
    EXPECT_NE(text(window->Label2), "now");
    EXPECT_EQ(NewsShown, "vu");

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->newsWindow(), nullptr);
    form->Connect();
    form->Connect();
    EXPECT_EQ(form->newsWindow(), nullptr);
    EXPECT_EQ(pages.requests().size(), 1u);
}

TEST(NewsWindow, TheDateLabelShowsTheWholeDateAndTime) {
    promo window;
    window.Form_Load();
    const QString loaded = window.Label2->text();
    const QFontMetrics metrics(window.Label2->font());
    // Today's text varies in width with the date, so a fixed one with two digits in each field is
    // measured as well.
    for (const QString& text : {loaded, QStringLiteral("19/12/2026 14:27:02")}) {
        EXPECT_LE(metrics.horizontalAdvance(text), window.Label2->contentsRect().width())
            << text.toStdString();
    }
    EXPECT_TRUE(window.rect().contains(window.Label2->geometry()));

    window.Label1->setText(QStringLiteral("<html><b>Zarvo 2.0</b> is out!</html>"));
    window.Label2->setText(QStringLiteral("19/12/2026 14:27:02"));
    window.show();
    EXPECT_TRUE(window.grab().save(
        QString::fromStdString(test_support::outputFile("news_window.png").string())));
}

// The single attempt counts even when it fails: NewsShown stays empty, yet the second Connect asks
// for nothing.
TEST_F(ForecastTest, AFailedNewsFetchShowsNothingAndIsNotTriedAgain) {
    makeForm(); // no news page: a 404
    form->Connect();
    form->Connect();
    EXPECT_EQ(form->newsWindow(), nullptr);
    EXPECT_EQ(NewsShown, "");
    EXPECT_EQ(pages.requests().size(), 1u);
    // The fetch start itself went on.
    EXPECT_TRUE(test_support::waitUntil([&] { return !observations.requests().empty(); }));
}

} // namespace
