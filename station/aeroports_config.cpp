/*
 * Lets the user choose the active airports and the preferred one, and writes the choice back to
 * the database. Form_Load fills List1 from the table; from then on the list's selection and
 * PREFTag are the whole state, and nothing is stored before Command1_Click. Each click recounts
 * the selection through selectionCount, which decides whether "Validate" is enabled. The buttons
 * leave through close(), so closeEvent is the one place that starts the main window's timer again.
 */
#include "station/aeroports_config.h"

#include "core/airport_table.h"
#include "core/airports.h"
#include "core/log.h"
#include "core/steps.h"
#include "platform/design_layout.h"
#include "platform/list_control.h"
#include "platform/multi_list_box.h"
#include "platform/numbers.h"
#include "station/program_icon.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

constexpr char HumHum[] = "Hum Hum";

QLabel* blueLabel(QWidget* parent, int left, int top, int width, int height) {
    auto* label = designPlaced(new QLabel(parent), left, top, width, height);
    // Airport names come from the database; as plain text, a name holding < or & is shown as it is
    // and not read as markup.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

QPushButton* button(QWidget* parent, const char* caption, int left, int top, int width,
                    int height) {
    auto* control =
        designPlaced(new QPushButton(QString::fromUtf8(caption), parent), left, top, width, height);
    control->setFont(tahomaBold(parent->font()));
    return control;
}

} // namespace

// With 7 preferred and the items 3 selected, 7 deselected, 9 selected, the loop counts 1 and then
// returns -1 at the second item. A preferred idx that is not in the list changes nothing: the
// result is the plain count. That matters during Form_Load, when the list is still growing.
int selectionCount(const std::vector<EditorItem>& items, std::int32_t preferred) {
    int count = 0;
    for (const EditorItem& item : items) {
        if (item.selected) {
            ++count;
        } else if (item.idx == preferred) {
            return -1;
        }
    }
    return count;
}

AeroportsConfig::AeroportsConfig(std::filesystem::path databaseFile, ListControl& mainList,
                                 QWidget* parent)
    : QWidget(parent), m_databaseFile(std::move(databaseFile)), m_mainList(mainList),
      m_msgBox(modalMsgBox(this)) {
    setWindowTitle(QStringLiteral("Cancel"));
    resize(designPixels(4590), designPixels(4695));
    setDesignFont(this);

    List1 = designPlaced(new MultiListBox(this), 72, 108, 4455, 2205);
    List1->setClickHandler([this] { List1_Click(); });
    List1->setDblClickHandler([this] { List1_DblClick(); });

    Image1 = designPlaced(new QLabel(this), 60, 3060, 240, 240);
    Image1->setPixmap(programIcon().pixmap(16, 16));
    PREF = blueLabel(this, 360, 3060, 2115, 255);
    NBS = blueLabel(this, 2520, 3060, 1995, 255);
    NBS->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Command2 = button(this, "Cancel", 72, 4140, 780, 435);
    ajouterbtn = button(this, "Edit", 1800, 4140, 780, 435);
    Command1 = button(this, "Validate", 3672, 4140, 780, 435);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(ajouterbtn, &QPushButton::clicked, this, [this] { ajouterbtn_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Tab goes from "Cancel" to "Validate" and then to "Edit", not from left to right as the
    // buttons stand.
    setTabOrder(List1, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, ajouterbtn);
}

void AeroportsConfig::setTEnabled(std::function<void(bool)> setTEnabled) {
    m_setTEnabled = std::move(setTEnabled);
}

void AeroportsConfig::setShowAddForm(std::function<void()> showAddForm) {
    m_showAddForm = std::move(showAddForm);
}

void AeroportsConfig::setMsgBox(MsgBox msgBox) {
    m_msgBox = std::move(msgBox);
}

void AeroportsConfig::Form_Load() {
    // Reset first, because selecting rows below runs List1_Click, which compares against this tag;
    // a value left from an earlier load would count as the preferred airport.
    PREFTag = "0";
    try {
        const std::vector<EditorAirport> airports = readEditorAirports(m_databaseFile);
        // n is both the index in airports and the row in List1. The two agree only if the list is
        // empty when loading starts.
        for (int n = 0; n < static_cast<int>(airports.size()); ++n) {
            const EditorAirport& airport = airports[static_cast<std::size_t>(n)];
            List1->AddItem(airport.item);
            List1->setItemData(n, airport.idx);
            // Each selection runs the selection check on the items listed so far.
            if (airport.active) {
                List1->setSelected(n, true);
            }
            // Comes after the row's own selection, so that check does not yet know this airport is
            // preferred. If several rows carry the flag, the last one stays.
            if (airport.preferred) {
                PREF->setText(QString::fromStdString(List1->List(n)));
                PREFTag = std::to_string(List1->ItemData(n));
            }
        }
    } catch (...) {
        // Nothing half listed: with no airport there is nothing to validate.
        List1->Clear();
        PREF->clear();
        PREFTag = "0";
        NBS->clear();
        Command1->setEnabled(false);
    }
}

void AeroportsConfig::List1_Click() {
    std::vector<EditorItem> items;
    for (int i = 0; i < List1->ListCount(); ++i) {
        items.push_back({List1->ItemData(i), List1->Selected(i)});
    }
    // A tag that does not parse as a number is treated as 0, the same as having no preferred
    // airport.
    const int n = selectionCount(items, toInt32(PREFTag).value_or(0));
    NBS->setText(QString::number(n) + QStringLiteral(" Selected Airports"));
    if (n < 0) {
        m_msgBox(QStringLiteral("You must have a prefered airpor selected."),
                 QString::fromUtf8(HumHum));
        Command1->setEnabled(false);
    } else if (n > 0) {
        Command1->setEnabled(true);
    } else {
        m_msgBox(QStringLiteral("You must select at least one airport...."),
                 QString::fromUtf8(HumHum));
        Command1->setEnabled(false);
    }
}

void AeroportsConfig::List1_DblClick() {
    const int position = List1->ListIndex();
    // No current row, so there is nothing to make preferred.
    if (position < 0) {
        return;
    }
    // The check this may run still sees the previous preferred airport, and is
    // not run again for the new one.
    List1->setSelected(position, true);
    PREF->setText(QString::fromStdString(List1->List(position)));
    PREFTag = std::to_string(List1->ItemData(position));
}

void AeroportsConfig::Command1_Click() {
    // Every row or none: a failure (another program holding the file, say)
    // rolls back what was written, and the editor stays open with its choices.
    Steps steps;
    steps.run([&] {
        std::vector<AirportChoice> choices;
        // Deselected airports go in too, with false, so that an airport switched off here is
        // written as such and not just left out.
        for (int i = 0; i < List1->ListCount(); ++i) {
            choices.push_back({List1->ItemData(i), List1->Selected(i)});
        }
        writeAirportChoices(m_databaseFile, choices, PREFTag);
    });
    if (steps.failed()) {
        const std::string& description = steps.lastFailure()->description();
        WriteLog("ERROR UPDATE : " + description);
        m_msgBox(QString::fromStdString(description), QString::fromUtf8(HumHum));
        return;
    }
    // Reached only after the write succeeded. refillMainList swallows its own failure, so a list
    // that cannot be refreshed does not keep the editor open over choices already stored.
    refillMainList();
    close();
}

void AeroportsConfig::Command2_Click() {
    close();
}

void AeroportsConfig::ajouterbtn_Click() {
    if (m_showAddForm) {
        m_showAddForm();
    }
    // Closes without writing: selections changed since loading are dropped, as with "Cancel".
    close();
}

void AeroportsConfig::closeEvent(QCloseEvent* event) {
    // The callback is optional; an editor used without a timer closes all the same.
    if (m_setTEnabled) {
        m_setTEnabled(true);
    }
    event->accept();
}

void AeroportsConfig::refillMainList() {
    // A file that cannot be read leaves the main list as it was.
    try {
        FillAirportList(m_databaseFile, m_mainList);
    } catch (...) {
    }
}
