#pragma once
// The trend display of the graph monitor: the model's samples painted
// into an off-screen image through the drawing interface and copied to
// the screen in one step. The arrows under the plot stretch the time
// window; a right press goes to the owner.

#include "monitor/GraphMonitorEntry.h"
#include "monitor/ScopeModel.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class CScopeCtrl : public QWidget {
    Q_OBJECT

public:
    // The curves give the value labels; both outlive the control.
    CScopeCtrl(CScopeModel& scope, const std::vector<GraphMonitorEntry>& curves, QWidget* parent);

    // Draws the display again, into the image and then the screen.
    void UpdatePlot();
    const QImage& Image() const { return m_image; }
    // The setters of the parts the graph monitor leaves unused: each draws
    // the display again when it changed something; the readout draws its
    // box at once.
    void SetSpan(double span);
    void SetZeroLine(int32_t position, int32_t range);
    void SetTitle(std::string title);
    void SetValueLabels(std::string label, std::string unit);
    void SetReadout(double value);
    QSize sizeHint() const override { return {560, 260}; }

signals:
    // A right press, at its point on the screen.
    void rightPressed(const QPoint& globalPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Render();

    CScopeModel& m_scope;
    const std::vector<GraphMonitorEntry>& m_curves;
    QImage m_image;
};
