/*
 * Looks up instruction help by typed text or by kind and shows the chosen entry's detail below the
 * list. Each page keeps its entries in a vector in the same order as its list widget, so a row
 * number indexes straight into the vector; the two must be refilled together. The constructor
 * builds both pages, runs the first search, then turns the details on through the same toggle the
 * buttons use.
 */
#include "il/ui/InstrHelpSheet.h"

#include "app/ui/UiText.h"
#include "program/ResourceTexts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kDetailHeight = 150;
constexpr int kKinds = 19;

QString DetailText(const std::string& detail)
{
    return ToQString(detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CInstrHelpSheet* CInstrHelpSheet::Open(const std::string& mnemonic, QWidget* parent)
{
    // The sheet deletes itself on closing, so the returned pointer is valid only until then.
    auto* sheet = new CInstrHelpSheet(mnemonic, parent);
    sheet->show();
    return sheet;
}

CInstrHelpSheet::CInstrHelpSheet(const std::string& mnemonic, QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadQString(kStrHelpCaption));
    m_pPages = new QTabWidget(this);
    m_pPages->addTab(MakeSearchPage(), QStringLiteral("指令查找"));
    m_pPages->addTab(MakeKindPage(), QStringLiteral("指令分类"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPages);
    m_pSearchDetail->hide();
    m_pKindDetail->hide();
    resize(420, 360);
    m_pSearch->setText(ToQString(mnemonic));
    // setText() does not emit textEdited, the signal the search is connected to, so the first
    // search is run by hand.
    OnSearchTextChange();
    m_pSearch->setFocus();
    // A new sheet shows its details.
    ToggleDetails();
}

// The button is made without a caption. ToggleDetails() writes it on each button in
// m_detailButtons, so a button left out of that list would stay blank.
QPushButton* CInstrHelpSheet::MakeDetailsButton(QWidget* page)
{
    auto* button = new QPushButton(page);
    connect(button, &QPushButton::clicked, this, &CInstrHelpSheet::ToggleDetails);
    m_detailButtons.push_back(button);
    return button;
}

QWidget* CInstrHelpSheet::MakeSearchPage()
{
    auto* page = new QWidget(this);
    m_pSearch = new QLineEdit(page);
    m_pResults = new QListWidget(page);
    m_pSearchDetail = new QPlainTextEdit(page);
    m_pSearchDetail->setReadOnly(true);
    m_pSearchDetail->setFixedHeight(kDetailHeight);
    auto* close = new QPushButton(QStringLiteral("关闭"), page);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pSearch, &QLineEdit::textEdited, this, &CInstrHelpSheet::OnSearchTextChange);
    connect(m_pSearch, &QLineEdit::returnPressed, this, [this] {
        if (!m_results.empty())
            m_pSearchDetail->setPlainText(DetailText(m_results.front().detail));
    });
    connect(m_pResults, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, for example after it is cleared; the
        // check keeps that from being used as an index.
        if (row >= 0 && row < static_cast<int>(m_results.size()))
            m_pSearchDetail->setPlainText(DetailText(m_results[static_cast<size_t>(row)].detail));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeDetailsButton(page));
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_pSearch);
    layout->addWidget(m_pResults, 1);
    layout->addWidget(m_pSearchDetail);
    layout->addLayout(buttons);
    return page;
}

QWidget* CInstrHelpSheet::MakeKindPage()
{
    auto* page = new QWidget(this);
    m_pKinds = new QListWidget(page);
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // The row number doubles as the kind number in OnKindChanged(), so kinds must be added in
    // order from 0 to 18. Without resource texts the rows are still added, only empty, which keeps
    // the numbering.
    for (int kind = 0; kind < kKinds; ++kind)
        m_pKinds->addItem(ToQString(texts != nullptr ? texts->FindKindStr(kind) : std::string()));
    m_pKindInstructions = new QListWidget(page);
    m_pKindDetail = new QPlainTextEdit(page);
    m_pKindDetail->setReadOnly(true);
    m_pKindDetail->setFixedHeight(kDetailHeight);
    auto* close = new QPushButton(QStringLiteral("关闭"), page);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pKinds, &QListWidget::currentRowChanged, this, &CInstrHelpSheet::OnKindChanged);
    connect(m_pKindInstructions, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_entries.size()))
            m_pKindDetail->setPlainText(DetailText(m_entries[static_cast<size_t>(row)].detail));
    });
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_pKinds);
    lists->addWidget(m_pKindInstructions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeDetailsButton(page));
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addWidget(m_pKindDetail);
    layout->addLayout(buttons);
    return page;
}

void CInstrHelpSheet::Fill(QListWidget* list, const std::vector<InstrHelpEntry>& entries)
{
    list->clear();
    for (const InstrHelpEntry& entry : entries) {
        // Passing the list as parent already appends the item, so no addItem() is needed; the list
        // owns it and clear() deletes it.
        auto* item = new QListWidgetItem(ToQString(entry.ListText()), list);
        item->setToolTip(ToQString(entry.text));
    }
}

void CInstrHelpSheet::OnSearchTextChange()
{
    const std::string text = FromQString(m_pSearch->text());
    // Only the part before the first blank is searched: "LD X0" looks for "LD". With no blank,
    // find() gives npos and substr() keeps the whole text. When nothing matches, the detail box
    // keeps its previous text.
    SearchInstructions(text.substr(0, text.find(' ')), m_results);
    Fill(m_pResults, m_results);
    if (!m_results.empty())
        m_pSearchDetail->setPlainText(DetailText(m_results.front().detail));
}

void CInstrHelpSheet::OnKindChanged()
{
    const int kind = m_pKinds->currentRow();
    // With no current row the kind is -1 and the instruction list is emptied. The vector is
    // replaced before Fill() so that row signals index the new entries.
    m_entries = kind >= 0 ? InstructionsOfKind(kind) : std::vector<InstrHelpEntry>{};
    Fill(m_pKindInstructions, m_entries);
}

void CInstrHelpSheet::ToggleDetails()
{
    // The model's toggle comes first, because the visibility and the caption below are read from
    // its new state. Both pages follow that one state, so switching tabs never shows a different
    // setting. The returned height change is added to the current height, which keeps any size the
    // user has given the sheet.
    const int change = m_model.ToggleDetails(kDetailHeight);
    m_pSearchDetail->setVisible(m_model.m_bShowDetails != 0);
    m_pKindDetail->setVisible(m_model.m_bShowDetails != 0);
    for (QPushButton* button : m_detailButtons)
        button->setText(LoadQString(m_model.DetailsButtonText()));
    resize(width(), height() + change);
}
