#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text put into the box at load, in front of whatever the user types.
inline constexpr const char* MetafPrompt = "Saisir le message METAF...";

// The report lines of a typed text whose lines end with CR LF, in order. A
// lone CR or LF does not end a line. The text after the last CR LF is a line
// too unless it is empty, so a last line typed without a break is not lost.
// An empty line between two breaks stays in, as an empty text.
std::vector<std::string> metafLines(const std::string& text);

// The text box's text with its line breaks as CR LF.
std::string textWithCrLf(const QPlainTextEdit& box);

// The window in which report lines are typed or pasted, one per line, and
// stored with "Lire". It floats above every window not itself kept on top and
// keeps nothing but its controls: closing it loses the typed text.
class FormMetaf final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormMetaf)

public:
    explicit FormMetaf(std::filesystem::path databaseFile, QWidget* parent = nullptr);

    // Keeps the window on top (which shows it) and puts the prompt in the box.
    void Form_Load();
    // Every change of the box's text, typed or set: the text turns black.
    void Text1_Change();
    // Stores each line through StoreMetaf, in order, as ISO-8859-1 (a character
    // outside it becomes "?"). The results are not shown: a line that cannot be
    // stored is skipped and the next one still goes.
    void Command2_Click();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    std::filesystem::path m_databaseFile;
};

// Loads the window unless it exists (it is destroyed when it closes), then
// shows it modeless and activates it.
void showFormMetaf(QPointer<FormMetaf>& window, const std::filesystem::path& databaseFile,
                   QWidget* parent);
