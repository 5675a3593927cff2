/*
 * Builds two small windows that do not block the main frame, a progress display and a message
 * display. Text set in the public member reaches the label only through UpdateData, so setting the
 * member alone changes nothing on screen. The progress bar is public and is driven directly.
 */
#include "app/ui/ModelessDialogs.h"

#include "app/ui/UiText.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kStrAppTitle = 128;

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadQString(kStrAppTitle));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    layout->addWidget(m_pText);
    layout->addWidget(m_progress);
    setMinimumWidth(320);
}

void CProgressDlg::UpdateData(bool fromWindow) {
    if (fromWindow) {
        m_strText = m_pText->text();
    } else {
        m_pText->setText(m_strText);
    }
}

CLinkMessageDlg::CLinkMessageDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadQString(kStrAppTitle));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    // Long messages break onto further lines instead of stretching the window.
    m_pMessage->setWordWrap(true);
    layout->addWidget(m_pMessage);
    setMinimumWidth(280);
}

void CLinkMessageDlg::UpdateData(bool fromWindow) {
    if (fromWindow) {
        m_strMessage = m_pMessage->text();
    } else {
        m_pMessage->setText(m_strMessage);
    }
}
