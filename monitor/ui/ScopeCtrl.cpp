/*
 * Keeps the finished display in m_image and answers paint events by copying it, so a change in the
 * model shows after the next Render. Setters and mouse events go to m_scope first, and where it
 * reports a change, UpdatePlot draws the image anew and asks for a repaint. The scope and the
 * curves are held by reference, so a change made to them elsewhere needs an UpdatePlot as well.
 */
#include "monitor/ui/ScopeCtrl.h"

#include "app/ui/QtDrawContext.h"
#include "monitor/ScopePainter.h"

#include <QMouseEvent>
#include <QPainter>

CScopeCtrl::CScopeCtrl(CScopeModel& scope, const std::vector<GraphMonitorEntry>& curves, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_curves(curves)
{
    // Without tracking, moves would arrive just while a button is held.
    setMouseTracking(true);
    // The image covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 160);
}

void CScopeCtrl::Render()
{
    if (m_image.size() != size()) {
        m_image = QImage(size(), QImage::Format_RGB32);
    }
    // A widget of zero width or height gives a null image, which cannot be painted on.
    if (m_image.isNull()) {
        return;
    }
    m_scope.SetClientSize(width(), height());
    QPainter painter(&m_image);
    CQtDrawContext dc(painter, false);
    CScopePainter(dc, m_scope, m_curves).Paint();
}

void CScopeCtrl::UpdatePlot()
{
    Render();
    update();
}

void CScopeCtrl::SetSpan(double span)
{
    if (m_scope.SetSpan(span)) {
        UpdatePlot();
    }
}

void CScopeCtrl::SetZeroLine(int32_t position, int32_t range)
{
    if (m_scope.SetZeroLine(position, range)) {
        UpdatePlot();
    }
}

void CScopeCtrl::SetTitle(std::string title)
{
    m_scope.SetTitle(std::move(title));
    UpdatePlot();
}

void CScopeCtrl::SetValueLabels(std::string label, std::string unit)
{
    m_scope.SetValueLabels(std::move(label), std::move(unit));
    UpdatePlot();
}

void CScopeCtrl::SetReadout(double value)
{
    m_scope.SetReadout(value);
    if (m_image.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    CQtDrawContext dc(painter, false);
    // Draws the readout over the existing image without repainting the curves.
    CScopePainter(dc, m_scope, m_curves).DrawReadout();
    update();
}

void CScopeCtrl::paintEvent(QPaintEvent* /*event*/)
{
    if (m_image.size() != size()) {
        Render();
    }
    QPainter(this).drawImage(0, 0, m_image);
}

void CScopeCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Render();
}

void CScopeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        emit rightPressed(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && m_scope.OnClick({point.x(), point.y()})) {
        UpdatePlot();
    }
    QWidget::mousePressEvent(event);
}

void CScopeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_scope.OnMouseMove({point.x(), point.y()})) {
        UpdatePlot();
    }
    QWidget::mouseMoveEvent(event);
}

void CScopeCtrl::leaveEvent(QEvent* event)
{
    // A point outside the widget tells the model that the pointer has gone.
    if (m_scope.OnMouseMove({-1, -1})) {
        UpdatePlot();
    }
    QWidget::leaveEvent(event);
}
