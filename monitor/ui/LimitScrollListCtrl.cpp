/*
 * Passes the vertical scroll bar's actions through m_rule before they take effect, so that the
 * rule can hold the list back, and turns right presses into a signal. A pending action is
 * corrected through the bar's slider position; a thumb drag is settled on release through its
 * value. The rule asks IsRowFilled about rows, which reads the current model.
 */
#include "monitor/ui/LimitScrollListCtrl.h"

#include "app/ui/UiText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

CLimitScrollListCtrl::CLimitScrollListCtrl(QWidget* parent)
    : QTableView(parent), m_rule([this](int32_t row) { return IsRowFilled(row); })
{
    // Per-item scrolling makes the bar's value a row number, which TopRow and the rule count on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Right presses belong to the owner, and so does its menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, &CLimitScrollListCtrl::OnScrollAction);
    connect(bar, &QScrollBar::sliderReleased, this, &CLimitScrollListCtrl::OnThumbReleased);
}

int CLimitScrollListCtrl::TopRow() const { return verticalScrollBar()->value(); }

bool CLimitScrollListCtrl::IsRowFilled(int row) const
{
    // Without a model, or for a row outside it, the row counts as not filled.
    if (model() == nullptr || row < 0 || row >= model()->rowCount()) {
        return false;
    }
    return CLimitScrollRule::IsFilledText(FromQString(model()->index(row, 1).data().toString()));
}

void CLimitScrollListCtrl::OnScrollAction(int action)
{
    // The bar's position holds where the action goes; its value is still
    // the top row before it.
    QScrollBar* bar = verticalScrollBar();
    ListScroll code = ListScroll::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = ListScroll::LineDown; break;
    case QAbstractSlider::SliderPageStepAdd: code = ListScroll::PageDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = ListScroll::LineUp; break;
    case QAbstractSlider::SliderPageStepSub: code = ListScroll::PageUp; break;
    case QAbstractSlider::SliderMove:
        // A wheel step down counts as a line down; a thumb drag is free.
        if (!bar->isSliderDown() && bar->sliderPosition() > bar->value()) {
            code = ListScroll::LineDown;
        }
        break;
    default: break;
    }
    const int target = m_rule.OnVScroll(code, bar->value(), bar->sliderPosition());
    if (target != bar->sliderPosition()) {
        // actionTriggered comes before the bar takes its new value, so changing the slider
        // position here changes where the action ends.
        bar->setSliderPosition(target);
    }
}

void CLimitScrollListCtrl::OnThumbReleased()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(m_rule.OnVScroll(ListScroll::ThumbEnd, bar->value(), bar->value()));
}

void CLimitScrollListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit rightButtonPressed(event->globalPosition().toPoint());
        event->accept();
        // The base class is skipped so that a right press leaves the current row and the selection
        // as they were.
        return;
    }
    QTableView::mousePressEvent(event);
}
