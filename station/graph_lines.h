#pragma once

#include "station/day_graph.h"

#include <QWidget>

#include <functional>
#include <vector>

// The window's line controls: drawn above what the window draws on itself and
// below its other controls, as line controls are. The lines are read at every
// paint, so a moved or hidden line only needs update(). Mouse events go through
// to the window.
class GraphLines final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GraphLines)

public:
    GraphLines(std::function<std::vector<const LineControl*>()> lines, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<std::vector<const LineControl*>()> m_lines;
};
