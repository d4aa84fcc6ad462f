#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

// The forecast window: the airport's name above six titled paragraphs of its text
// forecast, two rows of three panels. "Close" unloads it.
class forecastform final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(forecastform)

public:
    explicit forecastform(QWidget* parent = nullptr);

    void Command1_Click();

    // Panel n (from 1) of the six: its title label and its text label.
    QLabel* titre(int n) const;
    QLabel* Label(int n) const;

    QLabel* Nomvilleaeroport = nullptr;
    QLabel* titre1 = nullptr;
    QLabel* titre2 = nullptr;
    QLabel* titre3 = nullptr;
    QLabel* titre4 = nullptr;
    QLabel* titre5 = nullptr;
    QLabel* titre6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    // The page's four weather pictures are not shown: the boxes stay empty.
    std::array<QLabel*, 4> temp{};
    QPushButton* Command1 = nullptr;
};
