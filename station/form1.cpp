#include "station/form1.h"
#include "platform/design_layout.h"

#include "core/airports.h"
#include "core/day_rows.h"
#include "core/log.h"
#include "core/report_text.h"
#include "core/steps.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/failure.h"
#include "platform/list_box.h"
#include "platform/numbers.h"
#include "platform/tcp_client.h"
#include "platform/twips.h"
#include "station/airport_picture.h"
#include "station/frm_icone.h"
#include "station/graph_lines.h"
#include "station/hover.h"
#include "station/sky_pictures.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace {

constexpr const char* NoActiveAirport = "No active airport";

// A pointer event as the window's handlers take it: the buttons held (1 left,
// 2 right, 4 middle), the keys held (1 shift, 2 control, 4 alt), the position
// in twips.
struct PointerMove {
    std::int16_t Button = 0;
    std::int16_t Shift = 0;
    float X = 0;
    float Y = 0;
};

PointerMove pointerMove(const QMouseEvent& event) {
    PointerMove move;
    const Qt::MouseButtons buttons = event.buttons();
    move.Button = static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) |
                                            (buttons & Qt::RightButton ? 2 : 0) |
                                            (buttons & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers keys = event.modifiers();
    move.Shift = static_cast<std::int16_t>((keys & Qt::ShiftModifier ? 1 : 0) |
                                           (keys & Qt::ControlModifier ? 2 : 0) |
                                           (keys & Qt::AltModifier ? 4 : 0));
    move.X = static_cast<float>(event.position().x() * TwipsPerPixel);
    move.Y = static_cast<float>(event.position().y() * TwipsPerPixel);
    return move;
}

std::int16_t pressedButton(const QMouseEvent& event) {
    switch (event.button()) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

Form1::Form1(StationSettings settings, std::filesystem::path databaseFile, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_databaseFile(std::move(databaseFile)),
      m_now([] { return QDateTime::currentDateTime(); }), m_msgBox(modalMsgBox(this)) {
    // Made in stacking order, bottom first; the day graph lays its drawing under all.
    setUpWindow();
    createObservationPanel();
    createWindDial();
    createClocks();
    createAirportList();
    createDayGraph();
    createTimers();
    createSocket();
}

Form1::~Form1() {
    // The children outlive this object's own members: none may call back into it.
    List1->setClickHandler({});
    List1->viewport()->removeEventFilter(this);
    ChoixDate->setClickHandler({});
    T->stop();
    TimerWinsock->stop();
    W->Close();
    W->disconnect(this);
    List1->disconnect(this);
}

DayLayout Form1::currentLayout() const {
    DayLayout layout = m_design;
    layout.MaxFKNT = MaxFKNT;
    layout.Line1 = Line1;
    layout.Line1015 = Line1015;
    layout.Vline = Vline;
    for (std::size_t k = 0; k < FKNT.size(); ++k) {
        layout.FKNT[k] = {FKNT[k].Left, FKNT[k].Top, FKNT[k].Width, FKNT[k].Height};
    }
    return layout;
}

void Form1::Form_Load() {
    Steps steps;
    fillWindPalette();
    WriteLog("Zarvo Starting");
    steps.run([&] { moveToCorner(); });
    steps.run([&] {
        Line1015.Y1 = pressureY(1015, currentLayout());
        Line1015.Y2 = Line1015.Y1;
        m_lines->update();
    });

    m_startupProblem.clear();
    Steps lists;
    if (lists.run([&] { FillAirportList(m_databaseFile, *List1); })) {
        lists.run([&] { FillDateList(); });
    }
    if (lists.failed()) {
        // Nothing half filled: without its database the window lists nothing.
        steps.run([&] {
            List1->Clear();
            List1->setTag("0");
            ChoixDate->Clear();
            ChoixDate->setTag("0");
        });
        const Failure& failure = *lists.lastFailure();
        m_startupProblem =
            (failure.number() == dao::failure_number::FileNotFound ? "Database not found : "
                                                                   : "Database unreadable : ") +
            m_databaseFile.string();
        WriteLog("ERROR STARTUP : " + failure.description());
    } else {
        steps.run([&] { ChoixDate->setListIndex(positionIn(ChoixDate->Tag())); });
        if (List1->ListCount() == 0) {
            m_startupProblem = NoActiveAirport;
            WriteLog("ERROR STARTUP : " + m_startupProblem);
        } else {
            steps.run([&] { List1->setListIndex(positionIn(List1->Tag())); });
        }
    }
    FormLoaded = true;
    redrawDay();
    if (!m_startupProblem.empty()) {
        steps.run([&] { showStartupProblem(); });
    }
}

int Form1::positionIn(const std::string& tag) {
    const auto position = toInt16(tag);
    if (!position) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch: '" + tag + "' is no position.");
    }
    return *position;
}

std::string Form1::StartupProblem() const {
    // Airports made active later, in the airport editor, end the wait.
    if (m_startupProblem == NoActiveAirport && List1->ListCount() > 0) {
        return {};
    }
    return m_startupProblem;
}

void Form1::setPopupMenu(std::function<void(QPoint globalPos)> popupMenu) {
    m_popupMenu = std::move(popupMenu);
}

// The bottom-right corner of the screen's free area, one pixel (15 twips) from its edges.
void Form1::moveToCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + area.width() - outer.width() - 1,
         area.y() + area.height() - outer.height() - 1);
}

// The load places the window before the window manager has framed it, from its
// size alone; the first time it is seen framed, the whole frame goes into the
// corner, once: after that the window stays where the user puts it.
void Form1::placeOnceFramed() {
    if (m_placedInFrame || !isVisible() || frameGeometry() == geometry()) {
        return;
    }
    m_placedInFrame = true;
    moveToCorner();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOnceFramed();
}

// A window manager reports the frame with the move that makes room for it.
void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeOnceFramed();
}

void Form1::showStartupProblem() {
    setWindowTitle(QString::fromStdString("Zarvo - " + m_startupProblem));
    std::string text = m_startupProblem;
    const auto colon = text.find(" : ");
    if (colon != std::string::npos) {
        text.replace(colon, 3, " :\r\n"); // the path on a line of its own
    }
    TXTbulletin->setText(captionText(text + "\r\nPolling waits."));
}

void Form1::closeEvent(QCloseEvent* event) {
    hide();
    Tag = std::string(TagHidden);
    event->ignore();
}

void Form1::mousePressEvent(QMouseEvent* event) {
    // A press on one of the controls belongs to that control, even when the
    // control lets it through to the window.
    const QWidget* control = childAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && control == nullptr) {
        event->accept();
        if (m_popupMenu) {
            Steps steps;
            steps.run([&] { m_popupMenu(event->globalPosition().toPoint()); });
        }
        return;
    }
    QWidget::mousePressEvent(event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    // A move over one of the controls belongs to that control, even when the
    // control lets it through to the window.
    if (childAt(event->position().toPoint()) != nullptr) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const PointerMove move = pointerMove(*event);
    Steps steps;
    steps.run([&] { Form_MouseMove(move.Button, move.Shift, move.X, move.Y); });
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1->viewport() && event->type() == QEvent::MouseMove) {
        const PointerMove move = pointerMove(static_cast<const QMouseEvent&>(*event));
        Steps steps;
        steps.run([&] { List1_MouseMove(move.Button, move.Shift, move.X, move.Y); });
    }
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        const PointerMove at = pointerMove(press);
        const std::int16_t button = pressedButton(press);
        const std::int16_t shift = at.Shift;
        Steps steps;
        steps.run([&] { List1_MouseDown(button, shift, at.X, at.Y); });
        // The right button leaves the selection where it is; the list never
        // sees it, so it cannot move the selection or count a double click.
        if (button == 2) {
            return true;
        }
    }
    // The second press of a double click is no new press; nor does the right
    // button's release or double click reach the list.
    if (watched == List1->viewport() &&
        (event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<const QMouseEvent&>(*event).button() == Qt::RightButton) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::setTrayCaption(std::function<void(const QString&)> caption) {
    m_trayCaption = std::move(caption);
}

void Form1::setClock(std::function<QDateTime()> now) {
    m_now = std::move(now);
}

void Form1::Form_MouseMove(std::int16_t, std::int16_t, float X, float) {
    // The pitch is read from the slot label at every move, never stored.
    const std::int16_t slot = hoverSlotAt(X, MaxFKNT.X1, FKNT[0].Width);
    if (slot == HoverSlot) {
        return;
    }
    HoverSlot = slot;
    if (slot < 0 || slot >= SlotCount || FKNT[static_cast<std::size_t>(slot)].Tag.empty()) {
        LeBulletin->hide();
        return;
    }
    const MetafRecord report = decodeStoredReport(FKNT[static_cast<std::size_t>(slot)].Tag);
    const std::string title = hoverTitle(report);
    const std::string body = hoverText(report);
    TXTtitre->setText(QString::fromStdString(title));
    TXTbulletin->setText(captionText(body));
    LeBulletin->show();
}

void Form1::List1_MouseDown(std::int16_t Button, std::int16_t, float, float) {
    if (Button != 2) {
        redrawDay();
        return;
    }
    // Without a selection there is no airport to ask about, and T stays as it is.
    if (List1->ListIndex() < 0) {
        return;
    }
    T->stop();
    Steps steps;
    steps.run([&] { forecastStep(); });
    if (steps.failed()) {
        WriteLog("ERROR FORECAST : " + steps.lastFailure()->description());
    }
    // Running again whoever had stopped it.
    T->start();
}

void Form1::List1_MouseMove(std::int16_t, std::int16_t, float, float) {
    Form_MouseMove(0, 0, 0, 0);
}

void Form1::ShowDay() {
    if (!FormLoaded) {
        return;
    }
    clearDay();
    if (List1->Text().empty()) {
        return; // TXTbulletin and Picture1 keep what they show
    }
    const std::int32_t airport = List1->ItemData(List1->ListIndex());
    const std::vector<DayRow> rows =
        readDay(FormDatabase, FormRecordset, m_databaseFile, airport, ChoixDate->Text());
    const DayDrawing drawing = drawDay(*FormSurface, rows, currentLayout());
    for (std::size_t k = 0; k < FKNT.size(); ++k) {
        if (const auto& slot = drawing.FKNT[k]) {
            FKNT[k].Height = slot->Height;
            FKNT[k].Top = slot->Top;
            FKNT[k].Tag = slot->Tag;
            FKNT[k].ToolTipText = slot->ToolTipText;
        }
    }
    for (std::size_t h = 0; h < ICO.size(); ++h) {
        if (const auto& key = drawing.ICO[h]) {
            const QPixmap picture = skyPicture(*key);
            ICO[h]->setPixmap(picture);
            ICO[h]->resize(picture.size()); // sized by its picture
        }
    }
    TXTbulletin->setText(captionText(drawing.TXTbulletin));
    ShowAirportPicture(std::to_string(airport));
}

void Form1::clearDay() {
    FormSurface->Cls();
    for (std::size_t k = 0; k < FKNT.size(); ++k) {
        FKNT[k].Visible = false;
        if (k < ICO.size()) {
            ICO[k]->clear();
        }
        FKNT[k].Tag.clear();
    }
}

void Form1::redrawDay() {
    Steps redraw;
    if (redraw.run([&] { ShowDay(); })) {
        return;
    }
    // Half a day would pass for the whole of it.
    Steps clearing;
    clearing.run([&] { clearDay(); });
    WriteLog("ERROR DAY GRAPH : " + redraw.lastFailure()->description());
}

void Form1::ChoixDate_Click() {
    redrawDay();
}

void Form1::FillDateList() {
    // Read first, then fill: a file that cannot be read keeps the dates listed.
    const QDate today = m_now().date();
    const DateList dates = readDateList(FormDatabase, FormRecordset, m_databaseFile,
                                        dao::Date{today.year(), today.month(), today.day()});
    ChoixDate->Clear();
    ChoixDate->setTag("0");
    for (const auto& item : dates.items) {
        ChoixDate->AddItem(item);
    }
    ChoixDate->setTag(dates.Tag);
}

void Form1::ShowAirportPicture(const std::string& idx) {
    const auto airport = toInt32(idx);
    if (!airport) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch: '" + idx + "' is no number.");
    }
    const AirportPicture picture = findAirportPicture(m_databaseFile, *airport);
    QPixmap shown(QString::fromStdString(picture.path));
    // A file that is there yet no picture gives the fallback; without that too,
    // the box is left empty.
    if (shown.isNull() && picture.path != FallbackAirportPicture) {
        shown.load(QString::fromStdString(std::string(FallbackAirportPicture)));
    }
    if (shown.isNull()) {
        Picture1->clear();
    } else {
        Picture1->setPixmap(shown);
    }
}
