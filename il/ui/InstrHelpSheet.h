#pragma once
// The instruction help: a modeless sheet with two pages, instructions
// found by the beginning of their mnemonic or their function label, and
// the instructions of one kind; under each list a detail box that the
// more/less button shows or hides, growing or shrinking the sheet. Each
// opening makes a new sheet, which deletes itself when it is closed.

#include "il/InstrHelp.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class CInstrHelpSheet : public QDialog {
    Q_OBJECT

public:
    // The search text starts with the mnemonic given.
    explicit CInstrHelpSheet(const std::string& mnemonic, QWidget* parent = nullptr);

    // Opens a new sheet, modeless.
    static CInstrHelpSheet* Open(const std::string& mnemonic, QWidget* parent = nullptr);

    void ToggleDetails();
    void OnSearchTextChange();
    void OnKindChanged();

    QLineEdit* SearchEdit() const { return m_pSearch; }
    QListWidget* Results() const { return m_pResults; }
    QListWidget* Kinds() const { return m_pKinds; }
    QListWidget* KindInstructions() const { return m_pKindInstructions; }
    QPlainTextEdit* SearchDetail() const { return m_pSearchDetail; }
    QPlainTextEdit* KindDetail() const { return m_pKindDetail; }
    QTabWidget* Pages() const { return m_pPages; }
    const CInstrHelpSheetModel& Model() const { return m_model; }

private:
    QWidget* MakeSearchPage();
    QWidget* MakeKindPage();
    QPushButton* MakeDetailsButton(QWidget* page);
    static void Fill(QListWidget* list, const std::vector<InstrHelpEntry>& entries);

    CInstrHelpSheetModel m_model;
    std::vector<InstrHelpEntry> m_results;
    std::vector<InstrHelpEntry> m_entries;
    QTabWidget* m_pPages = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QListWidget* m_pResults = nullptr;
    QListWidget* m_pKinds = nullptr;
    QListWidget* m_pKindInstructions = nullptr;
    QPlainTextEdit* m_pSearchDetail = nullptr;
    QPlainTextEdit* m_pKindDetail = nullptr;
    std::vector<QPushButton*> m_detailButtons;
};
