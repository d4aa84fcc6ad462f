#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

// The news window: the maker's news page as plain text, markup and all, with the
// time it was loaded. "Close" unloads it.
class promo final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(promo)

public:
    explicit promo(QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr; // the page
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr; // when it was loaded
};
