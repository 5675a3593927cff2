#pragma once
// Completion of a statement field: on every change the user makes to the
// text of a combo box's edit field, its list drops down with the
// candidates that begin with the text, which stays as typed. An edit
// (QLineEdit) gets the rest of its first match, selected, while the user
// types forward. The rules are those of CAutoCompleteMatcher.

#include "app/AutoComplete.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;

class CAutoComplete : public QObject, public CAutoCompleteMatcher {
    Q_OBJECT

public:
    explicit CAutoComplete(QObject* parent = nullptr);

    // Watches an editable combo box or an edit; any other control leaves
    // the completion off. The owner fills m_candidates afterwards.
    void Init(QWidget* control);

    // One change of the field's text by the user.
    void OnEditChange();

    // Focuses the field with the text an entry starts from: one character,
    // typed to start the entry, goes through the completion as if typed
    // into the field; a whole statement stands selected.
    void StartEntry(const QString& text);

    void ShowMatches(const std::string& typed, const std::vector<std::string>& matches) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Field() const;

    QPointer<QComboBox> m_pCombo;
    QPointer<QLineEdit> m_pEdit;
    int32_t m_nBusy = 0;
    // The caret of the field when the change arrived.
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};
