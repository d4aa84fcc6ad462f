#include "station/form1.h"

#include "core/airports.h"
#include "core/log.h"
#include "core/steps.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/list_box.h"
#include "platform/tcp_client.h"
#include "station/station_logic.h"
#include "station/system_time.h"
#include "station/wind_dial.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

constexpr double TwipsPerPixel = 15;

int pixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

// Controls are placed at their design values in twips.
template <typename Control>
Control* placed(Control* control, int left, int top, int width, int height) {
    control->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    return control;
}

QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* control = placed(new QLabel(QString::fromUtf8(text), parent), left, top, width, height);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setWordWrap(true);
    return control;
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

Form1::Form1(StationSettings settings, std::filesystem::path databaseFile, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_databaseFile(std::move(databaseFile)),
      m_now([] { return QDateTime::currentDateTime(); }) {
    setWindowTitle(QStringLiteral("Zarvo"));
    setFixedSize(pixels(11715), pixels(4515));
    // About the size of the classic 8-point dialog font, for which the design was laid out.
    QFont designFont = font();
    designFont.setPointSizeF(8);
    setFont(designFont);

    Frame1 = placed(new QGroupBox(QString::fromUtf8("Wind & &Temp."), this), 0, 0, 2235, 2205);
    Label1 = label(Frame1, "", 120, 240, 2040, 255);
    Label2 = label(Frame1, "", 120, 495, 2040, 420);
    Label3 = label(Frame1, "", 120, 960, 2040, 255);
    Label6 = label(Frame1, "", 120, 1245, 1245, 420);
    TXTforce = label(Frame1, "", 120, 1695, 1245, 420);
    PV = placed(new Canvas(Frame1), 1395, 1245, 735, 735);
    // O(uest) on the left, N at the top, E on the right, S at the bottom.
    const struct {
        const char* letter;
        int left;
        int top;
    } letters[] = {{"O", 30, 270}, {"N", 300, 15}, {"E", 570, 270}, {"S", 300, 525}};
    for (std::size_t k = 0; k < TxtDir.size(); ++k) {
        TxtDir[k] = label(PV, letters[k].letter, letters[k].left, letters[k].top, 135, 195);
        TxtDir[k]->setAlignment(Qt::AlignCenter);
        QFont small = TxtDir[k]->font();
        small.setPointSizeF(6.5);
        TxtDir[k]->setFont(small);
    }

    Label4 = label(this, "Local Time:", 60, 2280, 1020, 255);
    Label5 = label(this, "Label5", 1110, 2280, 1020, 255);
    Label7 = label(this, "Zulu:", 60, 2535, 1020, 255);
    Label11 = label(this, "Label11", 1110, 2535, 1020, 255);

    Frame4 = placed(new QGroupBox(QStringLiteral("Aiarport"), this), 0, 3120, 2235, 1455);
    List1 = placed(new ListBox(Frame4), 90, 240, 2052, 840);
    // Long items are cut at the edge, as in a plain list box.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setToolTip(
        QString::fromUtf8("Click pour voir le graphique - Double Click pour faire un relevé."));
    List1->setClickHandler([this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    T = new QTimer(this);
    T->setInterval(1000);
    connect(T, &QTimer::timeout, this, &Form1::T_Timer);
    TimerWinsock = new QTimer(this);
    TimerWinsock->setInterval(20000);
    connect(TimerWinsock, &QTimer::timeout, this, &Form1::TimerWinsock_Timer);

    W = new TcpClient(this);
    connect(W, &TcpClient::connected, this, &Form1::W_Connect);
    connect(W, &TcpClient::dataArrival, this, &Form1::W_DataArrival);
    connect(W, &TcpClient::errorOccurred, this, &Form1::W_Error);
}

Form1::~Form1() {
    // The children outlive this object's own members: none may call back into it.
    List1->setClickHandler({});
    T->stop();
    TimerWinsock->stop();
    W->Close();
    W->disconnect(this);
    List1->disconnect(this);
}

void Form1::setTrayCaption(std::function<void(const QString&)> caption) {
    m_trayCaption = std::move(caption);
}

void Form1::setClock(std::function<QDateTime()> now) {
    m_now = std::move(now);
}

void Form1::T_Timer() {
    // Qt does not deliver a timer's tick inside its own handler; a tick called in
    // there all the same would count twice and poll twice.
    if (m_ticking) {
        return;
    }
    m_ticking = true;
    // Only a tick that met "VISIBLE" skips its failing steps by design; the others
    // have no failure path of their own, and no failure may end the program.
    Steps steps;
    QDateTime now;
    steps.run([&] { now = m_now(); });

    steps.run([&] {
        const std::string timeText = systemTimeText(now.time(), locale()).toStdString();
        // A time text without hour, minute and second is shown as it stands.
        Label5->setText(
            qText(localClockText(timeText, locale().amText().toStdString()).value_or(timeText)));
    });
    steps.run([&] {
        const QTime utc = now.toUTC().time();
        Label11->setText(qText(zuluClockText(utc.hour(), utc.minute(), utc.second())));
    });
    if (QString::fromStdString(Tag).compare(QStringLiteral("VISIBLE"), Qt::CaseInsensitive) == 0) {
        Tag = "VU";
    }

    ++TickCount;
    ++HourTicks;
    steps.run([&] { setWindowTitle(qText(countdownCaption(List1->Text(), TickCount))); });

    if (HourTicks > 3600) {
        HourTicks = 0;
        steps.run([&] { FillDateList(); });
        // The date chooser then selects the newest date; it comes with the date list.
    }

    if (TickCount > 10) {
        // An empty list has nothing to fetch: the countdown simply starts over.
        if (const auto next = nextPollIndex(PollIndex, List1->ListCount())) {
            PollIndex = *next;
            steps.run([&] { List1->setListIndex(PollIndex); });
            steps.run([&] { Connect(); });
        }
        TickCount = 0;
    }
    m_ticking = false;
}

void Form1::Connect() {
    // A Connect asked for while this one lets pending events run (a polling tick,
    // a double click) is folded into this one, which starts over: one connection
    // goes out, for the airport selected by then.
    if (m_connecting) {
        m_connectAgain = true;
        return;
    }
    m_connecting = true;
    Steps steps;
    do {
        m_connectAgain = false;
        steps.run([&] { setWindowTitle(QStringLiteral("Connection in progress...")); });
        steps.run([&] {
            for (QLabel* text : {Label1, Label2, Label3, Label6, TXTforce}) {
                text->clear();
            }
        });
        ReplyText.clear();
        // Closing drops every event still pending for the exchange it abandons, so
        // no reply of an older exchange reaches this one.
        steps.run([&] { W->Close(); });
        steps.run([] { QCoreApplication::processEvents(); });
    } while (m_connectAgain);
    steps.run([&] { W->LocalPort = drawLocalPort(); });
    steps.run([&] {
        W->RemoteHost = m_settings.ObservationHost;
        W->RemotePort = m_settings.ObservationPort;
        W->Connect();
    });
    steps.run([&] { ShowNews({}); });
    m_connecting = false;
}

void Form1::W_Connect() {
    Steps steps;
    const int position = List1->ListIndex();
    if (position < 0) {
        return;
    }
    // A code that is not letters and digits could add lines to the request: none
    // is sent, and the exchange ends as a failed connection does.
    std::optional<std::string> request;
    if (position < AirportCodesSize) {
        steps.run([&] {
            request = observationRequest(m_settings.ObservationHost,
                                         AirportCodes[static_cast<std::size_t>(position)]);
        });
    }
    if (!request) {
        W->Close();
        return;
    }
    // Arming it again restarts its 20 seconds, so a time-out left armed by an
    // abandoned exchange does not cut this one short.
    TimerWinsock->start();
    List1->setEnabled(false);
    steps.run([&] { W->SendData(*request); });
}

void Form1::W_DataArrival(qint64) {
    Steps steps;
    ReplyStatus status = ReplyStatus::Incomplete;
    steps.run([&] { status = appendToReply(ReplyText, W->GetData()); });
    steps.run([&] { WriteLog("Weather Received from " + List1->Text()); });
    if (status == ReplyStatus::TooLong) {
        // Past the bound the exchange ends as a failed connection does.
        W->Close();
        return;
    }
    if (status != ReplyStatus::Complete) {
        return; // the header goes on in the next data event
    }
    std::optional<std::string> reportText;
    steps.run([&] { reportText = reportTextFromReply(ReplyText); });
    if (reportText) {
        steps.run([&] { LastReport = DecodeMetaf(*reportText); });
        steps.run([&] { showAndStore(*reportText); });
    } else {
        // Decoding nothing would give the decoder's built-in sample, which is no
        // airport's report.
        steps.run([&] { LastReport = MetafRecord{}; });
        steps.run([&] { showNoReport(); });
    }
    W->Close();
    TimerWinsock->stop();
}

void Form1::W_Error(int, const QString&) {
    W->Close();
    Steps steps;
    steps.run([] { QCoreApplication::processEvents(); });
}

void Form1::TimerWinsock_Timer() {
    TimerWinsock->stop();
    W->Close();
}

void Form1::List1_Click() {
    Steps steps;
    steps.run([&] { ShowDay(); });
}

void Form1::List1_DblClick() {
    Connect();
}

void Form1::ShowDay() {
    // The day graph is drawn here once its window work lands.
}

void Form1::FillDateList() {
    // The date chooser is filled here once its window work lands.
}

void Form1::ShowNews(const std::string&) {
    // The news window is shown from here once its window work lands.
}

void Form1::showAndStore(const std::string& reportText) {
    Steps steps;
    std::string itemText;
    steps.run([&] { itemText = List1->Text(); });

    steps.run([&] { Label1->setText(qText(reportTimeText(LastReport))); });
    steps.run([&] {
        Label2->setText(qText(speedText(LastReport.Speed, locale().decimalPoint().toStdString())));
    });
    // An empty direction (a variable wind) receives "0" here, for every later step
    // and the stored row.
    steps.run([&] { Label6->setText(qText(CompassPoint(LastReport.DirectionText, false))); });
    steps.run([&] {
        std::string force = BeaufortForce(LastReport.Speed);
        if (LastReport.Gust > 0) {
            force += " / " + BeaufortForce(LastReport.Gust);
        }
        TXTforce->setText(qText(force));
    });
    steps.run([&] { Label3->setText(qText(directionText(LastReport.DirectionText))); });
    steps.run([&] { drawWindDial(*PV, LastReport.DirectionText); });
    steps.run([&] { setWindowTitle(qText(windCaption(itemText))); });
    steps.run([&] { List1->setEnabled(true); });
    steps.run([&] { Frame1->setTitle(qText(itemText)); });
    steps.run([&] { storeReport(itemText, reportText); });
    steps.run([&] {
        if (m_trayCaption) {
            m_trayCaption(qText(
                trayText(itemText, Label6->text().toStdString(), TXTforce->text().toStdString())));
        }
    });
}

void Form1::showNoReport() {
    Steps steps;
    std::string itemText;
    steps.run([&] { itemText = List1->Text(); });
    // The panel stays as Connect left it; the dial shows no older airport's wind.
    steps.run([&] { PV->Cls(); });
    steps.run([&] { setWindowTitle(qText(noReportCaption(itemText))); });
    steps.run([&] { List1->setEnabled(true); });
    steps.run([&] { Frame1->setTitle(qText(itemText)); });
    steps.run([&] {
        if (m_trayCaption) {
            m_trayCaption(qText(trayText(itemText, NoReportText, "")));
        }
    });
}

void Form1::storeReport(const std::string& itemText, const std::string& reportText) {
    // The outcome is judged by these steps alone.
    Steps store;
    const auto set = [&](const char* name, const auto& value) {
        store.run([&] { FormRecordset.setField(name, value()); });
    };
    const MetafRecord& report = LastReport;
    store.run([&] { FormDatabase = dao::Database::Open(m_databaseFile); });
    store.run(
        [&] { FormRecordset = FormDatabase.OpenRecordset("Brize", dao::RecordsetType::Dynaset); });
    store.run([&] { FormRecordset.AddNew(); });
    set("NumAéroport", [&] { return dao::Value(AirportIndex(m_databaseFile, report.Station)); });
    set("daterelevé", [&] { return dao::Value(report.DateText); });
    set("heurerelevé", [&] { return dao::Value(report.TimeText); });
    set("forcenoeuds", [&] { return dao::Value(report.Speed); });
    set("orientationdegré", [&] { return dao::Value(report.DirectionText); });
    set("forcerafale", [&] { return dao::Value(report.Gust); });
    set("brizevariable", [&] { return dao::Value(report.Variable); });
    set("secteur1", [&] { return dao::Value(report.Sector1); });
    set("secteur2", [&] { return dao::Value(report.Sector2); });
    set("visibilité", [&] { return dao::Value(report.Visibility); });
    set("temps", [&] { return dao::Value(report.Weather); });
    set("nuage", [&] { return dao::Value(report.Clouds); });
    set("température", [&] { return dao::Value(report.Temperature); });
    // No real pressure is 0 hPa: 0 means the report had no readable group.
    set("pression",
        [&] { return report.Pressure == 0 ? dao::Value() : dao::Value(report.Pressure); });
    set("METAF", [&] { return dao::Value(reportText); });
    store.run([&] { FormRecordset.Update(); });
    store.run([&] {
        FormRecordset.Close();
        FormRecordset = dao::Recordset();
    });
    store.run([&] {
        FormDatabase.Close();
        FormDatabase = dao::Database();
    });

    if (store.failed()) {
        // Every poll fetches the station's current file again: most stores are copies.
        if (store.lastFailure()->number() == dao::failure_number::DuplicateKey) {
            WriteLog("ERROR UPDATE : Possibility of duplicate " + report.Station);
        }
        return;
    }
    WriteLog("New Metaf Recorded " + itemText);
    ShowDay();
}

void Form1::Form_Load() {}

std::string Form1::StartupProblem() const {
    return "";
}

void Form1::setPopupMenu(std::function<void(QPoint)>) {}
