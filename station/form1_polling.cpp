#include "station/form1.h"

#include "core/airports.h"
#include "core/log.h"
#include "core/observation_row.h"
#include "core/report_text.h"
#include "core/steps.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/list_box.h"
#include "platform/tcp_client.h"
#include "station/station_logic.h"
#include "station/system_time.h"
#include "station/wind_dial.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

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
        steps.run([&] { ChoixDate->setListIndex(positionIn(ChoixDate->Tag())); });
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
    // Without an airport there is nothing to fetch; the caption keeps saying so.
    if (List1->ListCount() == 0) {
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
        m_replyAwaited = false;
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
    m_replyAwaited = true;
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
        return; // the report line goes on in the next data event
    }
    processReply();
}

void Form1::W_Close() {
    if (!m_replyAwaited) {
        W->Close(); // no request went out: no exchange to end
        return;
    }
    processReply(); // what arrived holds no whole report line
}

void Form1::processReply() {
    Steps steps;
    m_replyAwaited = false;
    std::optional<std::string> reportText;
    steps.run([&] { reportText = reportTextFromReply(ReplyText); });
    // The reply is 8-bit text; the panel, the row and the log take UTF-8.
    DecodedReport decoded;
    std::optional<Failure> unreadable;
    if (reportText) {
        steps.run([&] {
            decoded = decodeReportText(*reportText);
            unreadable = unreadableDateTime(decoded.Record);
        });
    }
    if (reportText && !unreadable) {
        steps.run([&] { LastReport = std::move(decoded.Record); });
        steps.run([&] { showAndStore(decoded.Metaf, decoded.TemperatureRead); });
    } else {
        // Decoding nothing would give the decoder's built-in sample, which is no
        // airport's report; a report of no readable date or time is none either.
        if (unreadable) {
            steps.run([&] { WriteLog("ERROR UPDATE : " + unreadable->description()); });
        }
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
    redrawDay();
}

void Form1::List1_DblClick() {
    Connect();
}

void Form1::showAndStore(const std::string& reportText, bool temperatureRead) {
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
    steps.run([&] { storeReport(itemText, reportText, temperatureRead); });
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

void Form1::storeReport(const std::string& itemText, const std::string& reportText,
                        bool temperatureRead) {
    const MetafRecord& report = LastReport;
    const std::optional<Failure> failure = storeReceivedReport(
        FormDatabase, FormRecordset, m_databaseFile, report, temperatureRead, reportText);
    if (failure) {
        // Every poll fetches the station's current file again: most stores are copies.
        if (failure->number() == dao::failure_number::DuplicateKey) {
            WriteLog("ERROR UPDATE : Possibility of duplicate " + report.Station);
        } else {
            WriteLog("ERROR UPDATE : " + failure->description());
        }
        return;
    }
    WriteLog("New Metaf Recorded " + itemText);
    redrawDay();
}
