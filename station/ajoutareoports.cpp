/*
 * Takes the fields of a new airport, checks them and adds the airport to the database.
 * confirmerbtn_Click drives it: checkNewAirport gathers the complaints without touching any
 * widget, each is shown in a box, and the row is added only when there are none. Afterwards the
 * main window's list is refilled and the form closes. Only a failed write stops earlier and leaves
 * the form open.
 */
#include "station/ajoutareoports.h"

#include "core/airport_table.h"
#include "core/airports.h"
#include "core/log.h"
#include "core/steps.h"
#include "platform/design_layout.h"
#include "platform/list_control.h"
#include "platform/numbers.h"
#include "station/day_graph.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

QLabel* label(QWidget* parent, const char* caption, int left, int top, int width, int height) {
    auto* control =
        designPlaced(new QLabel(QString::fromUtf8(caption), parent), left, top, width, height);
    control->setTextFormat(Qt::PlainText);
    // A face in which the captions fit their design widths ("Identification"
    // stops before "Airport Name"); a caption is never cut either way.
    control->setFont(condensedFace(parent->font(), 7.5));
    // The hint must be taken after setFont, since it measures the caption in that font. The label
    // only ever grows: one placed 60 pixels wide whose caption needs 70 becomes 70 wide, while a
    // shorter caption keeps the 60. Text set later is not measured again.
    const QSize text = control->sizeHint();
    control->resize(std::max(control->width(), text.width()),
                    std::max(control->height(), text.height()));
    return control;
}

QLineEdit* textBox(QWidget* parent, const char* toolTip, int left, int top, int width, int height) {
    auto* control = designPlaced(new QLineEdit(parent), left, top, width, height);
    control->setToolTip(QString::fromUtf8(toolTip));
    return control;
}

QPushButton* button(QWidget* parent, const char* caption, int left, int top, int width,
                    int height) {
    return designPlaced(new QPushButton(QString::fromUtf8(caption), parent), left, top, width,
                        height);
}

std::string typed(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace

// Goes through all fields instead of stopping at the first error, so the user learns everything
// wrong in one go. Messages stand in the order of the checks. codeInUse is passed in, which keeps
// the database out of this function.
NewAirportChecks checkNewAirport(const NewAirportFields& fields,
                                 const std::function<bool(const std::string&)>& codeInUse) {
    NewAirportChecks checks;
    if (fields.identification.size() == 4 && isPlainStationCode(fields.identification)) {
        checks.identificationValid = true;
        for (const char c : fields.identification) {
            // toupper is undefined for negative values other than EOF, and char may be signed,
            // hence the cast to unsigned char. "lfpg" becomes "LFPG".
            checks.ida += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // Asked only for a well-formed code, and in capitals. A code already in use adds a message
        // but leaves identificationValid true: that flag speaks of the form of the code, and add
        // is what decides.
        if (codeInUse(checks.ida)) {
            checks.messages.emplace_back("Identification déjà utilisée");
        }
    } else {
        checks.messages.emplace_back("Identification doit avoir quatre lettres");
    }
    if (fields.name.empty()) {
        checks.messages.emplace_back("Vous devez inscrire un nom d'aéroport");
    }
    if (fields.city.empty()) {
        checks.messages.emplace_back("Vous devez inscrire le nom de la ville");
    }
    // An empty time zone is not a number either: it gets the same message
    // rather than a form that closes without saying why nothing was stored.
    if (!parseNumber(fields.timeZone)) {
        checks.messages.emplace_back("Le fuseau horraire doit être numérique");
    }
    // One message of any kind is enough to block the addition.
    checks.add = checks.messages.empty();
    return checks;
}

ajoutareoports::ajoutareoports(std::filesystem::path databaseFile, ListControl& mainList,
                               QWidget* parent)
    : QWidget(parent), m_databaseFile(std::move(databaseFile)), m_mainList(mainList),
      m_msgBox(modalMsgBox(this)) {
    setWindowTitle(QStringLiteral("Add Airport(s) Form."));
    resize(designPixels(7080), designPixels(2985));
    setDesignFont(this);

    Label1 = label(this, "Identification", 192, 204, 900, 288);
    nomaéropotlabel = label(this, "Airport Name", 1284, 216, 1416, 216);
    nomvillelabel = label(this, "City Name", 3096, 216, 1332, 192);
    Label2 = label(this, "Time Zone", 4920, 216, 1176, 264);
    identificationaéroport =
        textBox(this, "Identification de quatre lettres de l'aréoport.", 216, 432, 840, 288);
    // The limit counts characters and only caps the input; a shorter code is still caught by
    // checkNewAirport.
    identificationaéroport->setMaxLength(4);
    nomareoport = textBox(this, "Le Bourget", 1248, 432, 1608, 288);
    villeareoport = textBox(this, "Ex: Paris", 3084, 432, 1608, 288);
    fuseauhorraire = textBox(this, "Ex: +12 -6 -9 etc", 4908, 432, 600, 288);
    Label3 = label(this, "Longitude", 252, 780, 864, 216);
    Label4 = label(this, "Latitude", 1440, 792, 840, 204);
    Label5 = label(this, "Forecast Code", 3084, 768, 1212, 168);
    longitude = textBox(this, "", 204, 984, 840, 288);
    latitude = textBox(this, "", 1428, 984, 840, 288);
    forcastcode = textBox(this, "", 3084, 960, 948, 288);
    compteareoport = label(this, "", 6276, 1908, 552, 264);
    areoportvalidck = designPlaced(new QCheckBox(this), 216, 2436, 204, 240);
    validationareoport = label(this, "Airport Valid", 432, 2472, 1068, 168);
    // "Add" and "Delete" are shown and do nothing; nothing reads the longitude,
    // latitude, forecast code or check box either.
    addbtn = button(this, "Add", 1860, 2364, 888, 336);
    annulerbtn = button(this, "Cancel", 3012, 2364, 888, 336);
    confirmerbtn = button(this, "Confirm", 4164, 2364, 888, 336);
    Command1 = button(this, "Delete", 5316, 2364, 888, 336);
    connect(annulerbtn, &QPushButton::clicked, this, [this] { annulerbtn_Click(); });
    connect(confirmerbtn, &QPushButton::clicked, this, [this] { confirmerbtn_Click(); });

    // The keyboard order, which differs from the layout: after the time zone come the check box,
    // "Cancel" and "Confirm", and only then the second row of boxes, latitude first.
    QWidget* const order[] = {identificationaéroport,
                              nomareoport,
                              villeareoport,
                              fuseauhorraire,
                              areoportvalidck,
                              annulerbtn,
                              confirmerbtn,
                              latitude,
                              forcastcode,
                              longitude,
                              addbtn,
                              Command1};
    // setTabOrder links two widgets at a time, so the loop starts at 1 and chains each widget to
    // the one before it; the 12 entries make 11 links.
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
}

void ajoutareoports::setMsgBox(MsgBox msgBox) {
    m_msgBox = std::move(msgBox);
}

void ajoutareoports::Form_Load() {
    try {
        // The count is only information: when it cannot be read the label stays empty and the form
        // opens all the same.
        compteareoport->setText(QString::number(airportRecordCount(m_databaseFile)));
    } catch (...) {
        compteareoport->clear();
    }
}

void ajoutareoports::confirmerbtn_Click() {
    // One object serves both the duplicate check and the addition below.
    AirportAddition table(m_databaseFile);
    const NewAirportChecks checks =
        checkNewAirport({typed(identificationaéroport), typed(nomareoport), typed(villeareoport),
                         typed(fuseauhorraire)},
                        [&](const std::string& ida) { return table.codeInUse(ida); });
    // The box shows the capitals as soon as the code is well formed, even if another field is
    // refused.
    if (checks.identificationValid) {
        identificationaéroport->setText(QString::fromStdString(checks.ida));
    }
    for (const std::string& message : checks.messages) {
        m_msgBox(QString::fromStdString(message), QString::fromUtf8(ApplicationTitle));
    }

    if (checks.add) {
        Steps adding;
        const bool added = adding.run([&] {
            // The values go by position, and the time zone comes before the city here, the reverse
            // of the order given to checkNewAirport above. All are strings, so a swap would still
            // compile. The code is the checked one in capitals; the other three are stored as
            // typed.
            table.add(
                {checks.ida, typed(nomareoport), typed(fuseauhorraire), typed(villeareoport)});
        });
        if (!added) {
            // Nothing was stored: the form stays open with what was typed, for
            // another try once the file is free.
            const std::string message = "ERROR UPDATE : " + adding.lastFailure()->description();
            WriteLog(message);
            m_msgBox(QString::fromStdString(message), QString::fromUtf8(ApplicationTitle));
            return;
        }
        // Logged only once the addition has succeeded.
        WriteLog("Nouvelle Aéroport enregistré " + typed(nomareoport));
    }

    // Refused input comes through here as well: after its messages the list is refilled and the
    // form closes, though nothing was added.
    try {
        FillAirportList(m_databaseFile, m_mainList);
    } catch (...) {
        // A file that cannot be read leaves the main list as it was.
    }
    close();
}

void ajoutareoports::annulerbtn_Click() {
    // Hiding sends no close event, so a form set to be deleted on close survives with its text;
    // close() in confirmerbtn_Click would end it.
    hide();
}
