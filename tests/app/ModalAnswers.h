#pragma once
// Answers the modal windows a dialog opens while a test drives it: each
// step runs once the next modal window shows, on the event loop, and sees
// that window.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalAnswers {
public:
    using Step = std::function<void(QWidget* modal)>;

    // Runs the steps in order, one for each modal window that comes up
    // after the one showing now (none counts as a window).
    void Expect(Step step) { m_steps.push_back(std::move(step)); Arm(); }
    // A message box: its text is recorded and it is closed with OK.
    void ExpectMessage() {
        Expect([this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            messages.push_back(box != nullptr ? box->text().toStdString() : std::string("(no message box)"));
            if (box != nullptr) {
                box->accept();
            }
        });
    }
    bool Done() const { return m_steps.empty(); }

    std::vector<std::string> messages;  // UTF-8

private:
    // A modal window that never comes gives up after this many polls.
    static constexpr int kPollLimit = 2000;

    void Arm() {
        if (m_bArmed) {
            return;
        }
        m_bArmed = true;
        m_handled.push_back(QApplication::activeModalWidget());
        Poll(0);
    }
    void Poll(int polls) {
        QTimer::singleShot(5, [this, polls] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || Handled(modal) || !modal->isVisible()) {
                if (polls < kPollLimit) {
                    Poll(polls + 1);
                } else {
                    messages.push_back("(no modal window came)");
                    m_steps.clear();
                    m_bArmed = false;
                }
                return;
            }
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            // The next window may open from inside this step.
            m_handled.push_back(modal);
            if (m_steps.empty()) {
                m_bArmed = false;
            } else {
                Poll(0);
            }
            step(modal);
        });
    }

    bool Handled(QWidget* modal) const {
        for (const QPointer<QWidget>& seen : m_handled) {
            if (seen == modal) {
                return true;
            }
        }
        return false;
    }

    std::deque<Step> m_steps;
    std::vector<QPointer<QWidget>> m_handled;
    bool m_bArmed = false;
};
