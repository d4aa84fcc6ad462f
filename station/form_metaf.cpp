#include "station/form_metaf.h"

#include "core/airports.h"
#include "core/latin1.h"
#include "platform/design_layout.h"
#include "platform/keep_on_top.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

constexpr std::string_view CrLf = "\r\n";

void setTextColour(QPlainTextEdit* box, Qt::GlobalColor colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

} // namespace

std::vector<std::string> metafLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find(CrLf); end != std::string::npos;
         end = text.find(CrLf, start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + CrLf.size();
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string textWithCrLf(const QPlainTextEdit& box) {
    // The box breaks lines with LF, whatever was typed or pasted (CR, LF or CR LF).
    return box.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

FormMetaf::FormMetaf(std::filesystem::path databaseFile, QWidget* parent)
    : QWidget(parent), m_databaseFile(std::move(databaseFile)) {
    // A tool window: narrow title bar with a close box only, no task bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Reading a Metaf"));
    setFixedSize(designPixels(8445), designPixels(3945));
    setDesignFont(this);

    Label1 = designPlaced(new QLabel(QStringLiteral("METAF"), this), 60, 120, 615, 255);
    Label1->setTextFormat(Qt::PlainText);
    Text1 = designPlaced(new QPlainTextEdit(this), 120, 360, 8175, 2655);
    Text1->setTabChangesFocus(true);
    // Blue until the first change, which the load's prompt already is.
    setTextColour(Text1, Qt::blue);
    Command2 = designPlaced(new QPushButton(QStringLiteral("Lire"), this), 120, 3360, 8175, 375);
    setTabOrder(Text1, Command2);

    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void FormMetaf::Form_Load() {
    KeepOnTop(*this);
    Text1->setPlainText(QString::fromUtf8(MetafPrompt));
}

void FormMetaf::Text1_Change() {
    setTextColour(Text1, Qt::black);
}

void FormMetaf::Command2_Click() {
    for (const std::string& line : metafLines(textWithCrLf(*Text1))) {
        // A report line is 8-bit text, as a received one is. An empty line
        // stores nothing; a failure is already logged where it counts.
        StoreMetaf(m_databaseFile, utf8ToLatin1(line));
    }
}

void showFormMetaf(QPointer<FormMetaf>& window, const std::filesystem::path& databaseFile,
                   QWidget* parent) {
    if (!window) {
        window = new FormMetaf(databaseFile, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Form_Load();
    }
    window->show();
    window->raise();
    window->activateWindow();
}
