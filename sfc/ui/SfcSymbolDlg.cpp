/*
 * Fills the dialog's controls from the model and sends what the user enters back through it. Each
 * change of symbol asks the model again which fields are open. OK hands the three values to the
 * model's OnOK: a refusal returns the focus to the field at fault, while a posted result queues
 * Commit, which closes the dialog or leaves it open for another try. The model is held by
 * reference, so it must outlive the dialog.
 */
#include "sfc/ui/SfcSymbolDlg.h"

#include "app/ui/UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kStrDialogTitle = 61664;
constexpr int kStrSymbolLabel = 61558;
constexpr int kStrNumberLabel = 61665;
constexpr int kStrCommentLabel = 61656;

// "%d" of the text replaced by the values in order.
QString WithNumbers(QString text, std::initializer_list<int> values)
{
    // Each value takes the first "%d" still left, so "%d to %d" with {0, 9} becomes "0 to 9". A
    // value that finds no placeholder is dropped.
    for (int value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%d"));
        if (at >= 0) {
            text.replace(at, 2, QString::number(value));
        }
    }
    return text;
}

} // namespace

CSfcSymbolDlg::CSfcSymbolDlg(CSfcSymbolDlgModel& model, std::function<bool()> commit, QWidget* parent)
    : QDialog(parent), m_model(model), m_commit(std::move(commit))
{
    setWindowTitle(LoadQString(kStrDialogTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pSymbol = new QComboBox(this);
    // The box index doubles as the index into Entries(): SelectEntry and OnOK receive it
    // unchanged, so the items must keep the model's order.
    for (int32_t symbol : model.Entries()) {
        m_pSymbol->addItem(LoadQString(CSfcSymbolDlgModel::SymbolNameId(symbol)));
    }
    m_pSymbol->setCurrentIndex(model.InitialEntry());
    m_pNumber = new QLineEdit(QString::fromStdString(model.InitialNumberText()), this);
    m_pComment = new QLineEdit(ProjectToQString(model.m_strComment), this);
    m_pComment->setMinimumWidth(260);
    form->addRow(LoadQString(kStrSymbolLabel), m_pSymbol);
    form->addRow(LoadQString(kStrNumberLabel), m_pNumber);
    form->addRow(LoadQString(kStrCommentLabel), m_pComment);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSfcSymbolDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSfcSymbolDlg::reject);
    layout->addWidget(buttons);
    // Connected once the initial index is set and all three fields exist, because ApplyFieldStates
    // dereferences each of them. The direct call after it applies the states of the initial entry.
    connect(m_pSymbol, &QComboBox::currentIndexChanged, this, &CSfcSymbolDlg::ApplyFieldStates);
    ApplyFieldStates();
    // A key opened the dialog for its symbol: what the user types next is
    // the number, over the preset one.
    if (m_pNumber->isEnabled()) {
        m_pNumber->setFocus();
    }
    m_pNumber->selectAll();
}

void CSfcSymbolDlg::ApplyFieldStates()
{
    const CSfcSymbolDlgModel::FieldStates states = m_model.SelectEntry(m_pSymbol->currentIndex());
    m_pSymbol->setEnabled(states.symbol);
    m_pNumber->setEnabled(states.number);
    m_pComment->setEnabled(states.comment);
}

void CSfcSymbolDlg::accept()
{
    // A second OK before the queued Commit has run is ignored, so one entry is not placed twice.
    if (m_bCommitQueued) {
        return;
    }
    using Result = CSfcSymbolDlgModel::OkResult;
    const Result result = m_model.OnOK(m_pSymbol->currentIndex(), m_pNumber->text().toStdString(),
                                       ProjectFromQString(m_pComment->text()));
    QString text;
    // Refusals other than a bad comment send the user back to the number, a missing symbol
    // included.
    QLineEdit* field = m_pNumber;
    switch (result) {
    case Result::Posted:
        // The placement runs after this event, as the chart view's own call.
        m_bCommitQueued = true;
        QTimer::singleShot(0, this, &CSfcSymbolDlg::Commit);
        return;
    case Result::NoSymbol: text = LoadQString(kStrSfcChooseSymbol); break;
    case Result::NotInteger: text = LoadQString(kStrSfcEnterInteger); break;
    case Result::OutOfRange:
        text = WithNumbers(LoadQString(kStrSfcIntegerRange), {0, CSfcSymbolDlgModel::kMaxNumber});
        break;
    case Result::BadComment:
        text = LoadQString(kStrSfcBadComment);
        field = m_pComment;
        break;
    }
    if (!text.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), text);
    }
    field->setFocus();
    field->selectAll();
}

void CSfcSymbolDlg::Commit()
{
    // Cleared before the placement is tried, so that OK works again after a refusal.
    m_bCommitQueued = false;
    // An empty m_commit counts as a refusal. The base class accept is named explicitly because
    // this class's own would check the fields and queue another Commit.
    if (m_commit && m_commit()) {
        QDialog::accept();
        return;
    }
    activateWindow();
    m_pNumber->setFocus();
    m_pNumber->selectAll();
}
