#pragma once
// The program compare's result: the project's and the PLC's instruction
// lines side by side with their step addresses, differing lines in red,
// both lists scrolling together; a line of the project leads to its editor.

#include "document/ProgramCompare.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

class CCompareResultDlg : public QDialog {
    Q_OBJECT

public:
    // goToLine takes a line counted over every program's lines in list
    // order; the frame makes its program current and selects it.
    CCompareResultDlg(const CCompareResultDlgModel& result, std::function<void(int32_t)> goToLine,
                      QWidget* parent = nullptr);

    // Button 1196: the selected row of the project list.
    void OnGoToLine();
    // A double-click on a row of the project list.
    void GoToRow(int row);

    QTableWidget* ProjectList() const { return m_projectList; }
    QTableWidget* PlcList() const { return m_plcList; }
    QLabel* ResultText() const { return m_pResult; }
    QPushButton* GoToButton() const { return m_pGoTo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* MakeList(const IlLines& lines);

    const CCompareResultDlgModel& m_result;
    std::function<void(int32_t)> m_goToLine;
    QTableWidget* m_projectList = nullptr;  // 1197
    QTableWidget* m_plcList = nullptr;      // 1198
    QLabel* m_pResult = nullptr;            // 1195
    QPushButton* m_pGoTo = nullptr;         // 1196
};
