#pragma once
// The SFC symbol dialog (template 133): the symbol kinds the place offers,
// the number and the comment. OK asks the dialog model; when it passes,
// the placement runs as a queued call to the chart view, and the dialog
// closes only when the chart took the symbol, so a refused number can be
// corrected in place.

#include "sfc/SfcSymbolDlgModel.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;

class CSfcSymbolDlg : public QDialog {
    Q_OBJECT

public:
    // `commit` places the symbol from the model; true when the chart took it.
    CSfcSymbolDlg(CSfcSymbolDlgModel& model, std::function<bool()> commit, QWidget* parent = nullptr);

    QComboBox* SymbolBox() const { return m_pSymbol; }
    QLineEdit* NumberField() const { return m_pNumber; }
    QLineEdit* CommentField() const { return m_pComment; }

    void accept() override;

private:
    void ApplyFieldStates();
    void Commit();

    CSfcSymbolDlgModel& m_model;
    std::function<bool()> m_commit;
    QComboBox* m_pSymbol = nullptr;
    QLineEdit* m_pNumber = nullptr;
    QLineEdit* m_pComment = nullptr;
    bool m_bCommitQueued = false;
};
