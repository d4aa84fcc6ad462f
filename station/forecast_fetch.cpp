#include "station/form1.h"

#include "core/airports.h"
#include "core/log.h"
#include "core/news.h"
#include "core/steps.h"
#include "platform/design_layout.h"
#include "platform/list_box.h"
#include "platform/page_retrieval.h"
#include "station/forecast_form.h"
#include "station/forecast_text.h"
#include "station/promo.h"

#include <QLabel>
#include <QStringDecoder>
#include <QTimer>

#include <optional>
#include <utility>

// The main window's forecast and news steps: the pages fetched for the two
// small windows, each parked in wwwsource.

namespace {

// A page's bytes as text: UTF-8 when they are, Latin-1 otherwise.
QString pageText(const std::string& page) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(page.data(), static_cast<qsizetype>(page.size())));
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size()));
}

} // namespace

void Form1::forecastStep() {
    const std::int32_t idx = List1->ItemData(List1->ListIndex());
    // The file is closed again before any box or fetch lets other handlers run,
    // since they use the same two variables.
    const std::optional<ForecastAirport> airport =
        findForecastAirport(FormDatabase, FormRecordset, m_databaseFile, idx);
    if (!airport) {
        return;
    }
    // Loads the window without showing it.
    loadForecastForm().Nomvilleaeroport->setText(QString::fromStdString(airport->place));
    // An empty code names no page, like a Null one.
    if (airport->codeforecast.empty()) {
        m_msgBox(QStringLiteral("No forecast code for city"), QString::fromUtf8(ApplicationTitle));
        return;
    }
    ShowForecast(airport->codeforecast);
}

void Form1::ShowForecast(const std::string& code) {
    std::optional<std::string> working;
    if (const auto url = forecastUrl(m_settings.ForecastHost, m_settings.ForecastPort, code)) {
        try {
            wwwsource = fetchPage(*url);
            // Cut as UTF-8 whatever the page came in, so every piece reads alike.
            working = forecastWorkingText(pageText(wwwsource).toStdString());
        } catch (const std::exception&) {
            working.reset();
        }
    }
    if (!working) {
        m_msgBox(QStringLiteral("Unable to retrieve forecast!!!"),
                 QString::fromUtf8(ApplicationTitle));
        WriteLog("Unable to retrieve forecast!!!" + code);
        return;
    }
    forecastform& window = loadForecastForm();
    showModeless(&window);
    const ForecastWalk walk = walkForecast(*working);
    for (std::size_t k = 0; k < walk.shown.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        window.Label(n)->setText(QString::fromStdString(walk.shown[k].text));
        window.titre(n)->setText(QString::fromStdString(walk.shown[k].title));
    }
}

forecastform& Form1::loadForecastForm() {
    if (!m_forecastform) {
        m_forecastform = new forecastform(this);
        m_forecastform->setWindowFlag(Qt::Window);
        m_forecastform->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *m_forecastform;
}

void Form1::ShowNews(const std::string&) {
    if (NewsShown == "vu" || m_newsTried) {
        return;
    }
    m_newsTried = true;
    try {
        wwwsource = fetchPage(newsUrl(m_settings.NewsHost, m_settings.NewsPort));
    } catch (...) {
        return; // no news this run; the fetch start goes on
    }
    if (!m_promo) {
        m_promo = new promo(this);
        m_promo->setWindowFlag(Qt::Window);
        m_promo->setAttribute(Qt::WA_DeleteOnClose);
        m_promo->Form_Load();
    }
    m_promo->Label1->setText(pageText(wwwsource));
    showModeless(m_promo);
    NewsShown = "vu";
}

std::string Form1::fetchPage(const std::string& url) const {
    PageLimits limits;
    limits.connectTimeout = m_settings.PageConnectTimeout;
    limits.totalTimeout = m_settings.PageTimeout;
    return OpenURL(url, limits);
}

void Form1::setMsgBox(MsgBox msgBox) {
    m_msgBox = std::move(msgBox);
}

forecastform* Form1::forecastWindow() const {
    return m_forecastform.data();
}

promo* Form1::newsWindow() const {
    return m_promo.data();
}
