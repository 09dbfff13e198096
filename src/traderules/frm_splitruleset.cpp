/*
 * Edits one split rule in a dialog: a name plus one plan on a TRulePage in OnePlan mode. A nonzero
 * recId loads the stored rule in the constructor, and the page's PlanChanged signal keeps the hint
 * label current. Saving checks the input in order and stores the rule, leaving the result in
 * m_savedId for the caller to test through SavedID.
 */
#include "traderules/frm_splitruleset.h"

#include "rules/rulepage.h"
#include "ui/interaction.h"
#include "orva/error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Decodes UTF-8; literals reach it through an implicit std::string.
QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

// The condition as the list shows it fits the column (500 characters).
std::string Shortened(const std::string &text, int characters)
{
    const QString value = U(text);
    // Lengths are counted in QString (UTF-16) units, not bytes. Text within the limit comes back
    // unchanged, while 600 units are cut to the first 500.
    return value.size() <= characters ? text : value.left(characters).toStdString();
}

} // namespace

TFrm_SplitRuleSet::TFrm_SplitRuleSet(QWidget *owner, long long recId) : QDialog(owner), m_recId(recId)
{
    setObjectName("TFrm_SplitRuleSet");
    setWindowTitle(U(recId == 0 ? "新增拆单策略" : "修改拆单策略"));
    resize(640, 520);

    edtRuleName = new QLineEdit(this);
    edtRuleName->setObjectName("edtRuleName");
    edtRuleName->setMaxLength(SplitRuleStore::kMaxNameLength);
    auto *nameLine = new QHBoxLayout;
    nameLine->addWidget(new QLabel(U("策略名称："), this));
    nameLine->addWidget(edtRuleName, 1);

    auto *group = new QGroupBox(U("  拆分条件  "), this);
    group->setObjectName("gbCondition");
    auto *groupLayout = new QVBoxLayout(group);
    m_page = new TRulePage(SplitRuleStore::kRuleType, group, std::string(), 0, TRulePageMode::OnePlan);
    groupLayout->addWidget(m_page);

    lblHint = new QLabel(U("提示："), this);
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);

    auto *save = new QPushButton(U("保存[&S]"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameLine);
    layout->addWidget(group, 1);
    layout->addWidget(lblHint);
    layout->addLayout(buttons);

    // Connected before a stored rule is loaded, so a PlanChanged raised while showing it also
    // updates the hint.
    connect(m_page, &TRulePage::PlanChanged, this, [this](const QString &key) { ShowHint(key.toStdString()); });
    connect(save, &QPushButton::clicked, this, &TFrm_SplitRuleSet::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (recId != 0) {
        SplitRule rule;
        if (!SplitRuleStore::Load(recId, rule))
            throw OrvaError("无效的记录，可能被其他用户删除！");
        edtRuleName->setText(U(rule.name));
        m_page->ShowPlan(rule.planKey, rule.value, recId);
    }
}

void TFrm_SplitRuleSet::ShowHint(const std::string &key)
{
    lblHint->setText(U("提示：" + m_page->PlanHint(key)));
}

void TFrm_SplitRuleSet::btnSaveClick()
{
    try {
        const std::string name = edtRuleName->text().trimmed().toStdString();
        // Shows the refusal and, when a widget is given, moves focus there; the dialog stays open.
        auto refuse = [this](const std::string &message, QWidget *focus) {
            ShowMessage(message, "提示", MessageIcon::Information, this);
            if (focus)
                focus->setFocus();
        };
        if (name.empty())
            return refuse("策略名称不能为空，请输入！", edtRuleName);
        // The store gets the rule's own id along with the name; for a new rule that id is 0.
        if (SplitRuleStore::NameTaken(name, m_recId))
            return refuse("策略名称不能重复，请重新输入！", edtRuleName);
        if (m_page->ChosenPlan().empty())
            return refuse("请选择拆分条件！", m_page);
        const TRuleResult verdict = m_page->CheckPlan();
        // The page supplies its own message and may give no focus widget, which refuse allows.
        if (!verdict.Ok())
            return refuse(verdict.message, verdict.focus);
        SplitRule rule;
        rule.recId = m_recId;
        rule.name = name;
        rule.planKey = m_page->ChosenPlan();
        rule.value = m_page->PlanValue();
        rule.remark = Shortened(m_page->PlanText(), 500);
        // The detail SQL refers to the rule through the "@RecID" placeholder. Whatever Save
        // returns becomes SavedID, which the list tests against 0 before searching again.
        m_savedId = SplitRuleStore::Save(rule, m_page->PlanDetailSql("@RecID"));
        accept();
    } catch (const std::exception &error) {
        // On an exception the dialog stays open and m_savedId keeps its previous value.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
