#pragma once
// The device-memory windows: the block window that edits one block's values,
// and the dialogs that make and rename a block. Their rules are the Qt-free
// models they derive from; these show the fields and take them.

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryWindow.h"

#include <QDialog>

#include <vector>

class CMonitorListCtrl;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTimer;

// Reads an integer field as the dialogs' data exchange does: a text that is
// no integer shows the message and gives false.
bool ReadIntegerField(QLineEdit* field, int32_t& value);

class CDeviceMemoryDlg : public QDialog, public CDeviceMemoryDlgModel {
    Q_OBJECT

public:
    CDeviceMemoryDlg(DeviceMemoryBlock& block, bool jqxModel, QWidget* parent = nullptr);
    ~CDeviceMemoryDlg() override;

    // OK: the rows go into the block.
    void accept() override;

    // The list's presses and keys.
    void OnLButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // True when the key was one of the window's (copy and paste).
    bool OnKeyDown(QKeyEvent* event);
    void OnApplyRange();

    CMonitorListCtrl* List() const { return m_list; }
    QLineEdit* FirstEdit() const { return m_pFirst; }
    QLineEdit* LastEdit() const { return m_pLast; }
    QComboBox* KindCombo() const { return m_pKind; }
    // The format buttons by format (0 HEX, 1 DEC, 2 FLOAT), the width
    // buttons by width (0 16-bit, 1 32-bit).
    QAbstractButton* FormatButton(int format) const;
    QAbstractButton* WidthButton(int width) const;
    QPushButton* ApplyButton() const { return m_pApply; }
    QPushButton* AllZeroButton() const { return m_pAllZero; }

private:
    void ShowRows();
    void ShowControls();
    void OnFormat(int format);
    void OnWidth(int width);

    DeviceMemoryBlock& m_block;
    CMonitorListCtrl* m_list = nullptr;
    QComboBox* m_pKind = nullptr;
    QLineEdit* m_pFirst = nullptr;
    QLineEdit* m_pLast = nullptr;
    QButtonGroup* m_pFormats = nullptr;
    QButtonGroup* m_pWidths = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pAllZero = nullptr;
    QTimer* m_pScrollTimer = nullptr;  // timer 1
};

class CNewDeviceMemoryDlg : public QDialog, public CNewDeviceMemoryDlgModel {
    Q_OBJECT

public:
    CNewDeviceMemoryDlg(std::vector<DeviceMemoryBlock> blocks, bool jqxModel, QWidget* parent = nullptr);

    // OK: the fields go through the rules; a refused entry keeps the dialog open.
    void accept() override;

    QComboBox* KindCombo() const { return m_pKind; }
    QLineEdit* FirstEdit() const { return m_pFirst; }
    QLineEdit* LastEdit() const { return m_pLast; }
    QLineEdit* NameEdit() const { return m_pName; }

private:
    std::vector<DeviceMemoryBlock> m_blocks;
    bool m_bJqxModel;
    QComboBox* m_pKind = nullptr;
    QLineEdit* m_pLast = nullptr;
    QLineEdit* m_pFirst = nullptr;
    QLineEdit* m_pName = nullptr;
};

class CRenameDeviceMemoryDlg : public QDialog, public CRenameDeviceMemoryDlgModel {
    Q_OBJECT

public:
    CRenameDeviceMemoryDlg(std::vector<DeviceMemoryBlock> blocks, QWidget* parent = nullptr);

    void accept() override;

    QLineEdit* NameEdit() const { return m_pName; }

private:
    std::vector<DeviceMemoryBlock> m_blocks;
    QLineEdit* m_pName = nullptr;
};
