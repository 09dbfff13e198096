/*
 * Adds a goods or combination line to a prepacking strategy, or changes the quantity of a stored
 * line. For a new line, finishing the goods number or toggling 组合装 runs LoadSpecs, which lists the
 * active specifications of that goods item. OK then resolves the number to a GoodsID and passes a
 * PrePackagingDetail to AddDetail. For a stored line, the constructor loads the number, kind,
 * specification name and quantity, then locks everything except the quantity, and OK goes to
 * ChangeDetailCount. The quantity text is passed on as typed, apart from trimming.
 */
#include "positions/frm_setcfgprepackagingdetail.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "positions/prepackagingstore.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TFrm_SetCfgPrepackagingDetail::TFrm_SetCfgPrepackagingDetail(QWidget *owner, long long strategyId, long long recId)
    : QDialog(owner), m_strategyId(strategyId), m_recId(recId)
{
    setObjectName("TFrm_SetCfgPrepackagingDetail");
    setWindowTitle(U("预包装策略明细"));
    edtGoodsNO = new QLineEdit(this);
    edtGoodsNO->setObjectName("edtGoodsNO");
    chkFit = new QCheckBox(U("组合装"), this);
    chkFit->setObjectName("chkFit");
    cbbSpec = new QComboBox(this);
    cbbSpec->setObjectName("cbbSpec");
    edtGoodsCount = new QLineEdit(U("1"), this);
    edtGoodsCount->setObjectName("edtGoodsCount");
    auto *goods = new QHBoxLayout;
    goods->addWidget(edtGoodsNO, 1);
    goods->addWidget(chkFit);
    auto *form = new QFormLayout;
    form->addRow(U("货品编号："), goods);
    form->addRow(U("规格："), cbbSpec);
    form->addRow(U("数量："), edtGoodsCount);
    auto *ok = new QPushButton(U("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrm_SetCfgPrepackagingDetail::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // These connections exist before a stored line is loaded, so the setChecked below fires
    // toggled. LoadSpecs returns at once in that case because m_recId is already set, which keeps
    // the loaded specification name in the combo.
    connect(edtGoodsNO, &QLineEdit::editingFinished, this, &TFrm_SetCfgPrepackagingDetail::LoadSpecs);
    connect(chkFit, &QCheckBox::toggled, this, &TFrm_SetCfgPrepackagingDetail::LoadSpecs);

    if (recId > 0) {
        // The left joins pick the name table by bfit: 0 reads the goods list and its
        // specification, and 1 reads the combination list, for which the specification name comes
        // out as "".
        QueryGuard query = OpenSQL("select ifnull(g.GoodsNO,f.GoodsNO),d.bfit,ifnull(s.SpecName,''),d.GoodsCount "
                                   "from G_Cfg_PrePackagingDetail d left join G_Goods_GoodsList g on d.bfit = 0 and "
                                   "g.GoodsID = d.GoodsID left join G_Goods_GoodsSpec s on d.bfit = 0 and s.SpecID = d.SpecID "
                                   "left join G_Goods_GoodsListFit f on d.bfit = 1 and f.GoodsID = d.GoodsID where d.RecID = " +
                                   std::to_string(recId));
        Dataset &rows = query.dataset();
        rows.First();
        if (!rows.Eof()) {
            edtGoodsNO->setText(QString::fromStdString(rows.FieldAt(0).AsString()));
            chkFit->setChecked(rows.FieldAt(1).AsInteger() != 0);
            // The stored specification is added as text only, without an id. The combo is disabled
            // and its data is not read for a stored line.
            cbbSpec->addItem(QString::fromStdString(rows.FieldAt(2).AsString()));
            edtGoodsCount->setText(QString::fromStdString(rows.FieldAt(3).AsString()));
        }
        edtGoodsNO->setEnabled(false);
        chkFit->setEnabled(false);
        cbbSpec->setEnabled(false);
    }
}

void TFrm_SetCfgPrepackagingDetail::LoadSpecs()
{
    if (m_recId > 0)
        return;
    // Clearing first drops the previous goods item's specifications. A combination has none, so
    // the list stays empty.
    cbbSpec->clear();
    if (chkFit->isChecked())
        return;
    try {
        // Only specifications of a goods item whose number matches exactly, and which are not
        // blocked, are listed, lowest SpecID first.
        QueryGuard query = OpenSQL("select s.SpecID,s.SpecName from G_Goods_GoodsSpec s join G_Goods_GoodsList g on "
                                   "g.GoodsID = s.GoodsID where g.GoodsNO = " +
                                   QuotedStr(edtGoodsNO->text().trimmed().toStdString()) +
                                   " and s.bBlockUp = 0 order by s.SpecID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            cbbSpec->addItem(QString::fromStdString(rows.FieldAt(1).AsString()), QVariant::fromValue(rows.FieldAt(0).AsInteger()));
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TFrm_SetCfgPrepackagingDetail::btnOKClick()
{
    try {
        std::optional<positions::EditProblem> problem;
        const std::string count = edtGoodsCount->text().trimmed().toStdString();
        if (m_recId > 0) {
            positions::ChangeDetailCount(m_recId, count, problem);
        } else {
            const std::string goodsNo = edtGoodsNO->text().trimmed().toStdString();
            const bool fit = chkFit->isChecked();
            // With no goods number no query runs. Otherwise the lowest GoodsID with that number is
            // taken, from the table chosen by 组合装, and "" means no match.
            const std::string goodsId =
                goodsNo.empty() ? std::string()
                                : positions::Scalar(std::string("select GoodsID from ") +
                                                    (fit ? "G_Goods_GoodsListFit" : "G_Goods_GoodsList") +
                                                    " where GoodsNO = " + QuotedStr(goodsNo) + " order by GoodsID limit 1");
            if (goodsId.empty()) {
                ShowMessage("请选择货品！", "提示", MessageIcon::Information, this);
                edtGoodsNO->setFocus();
                return;
            }
            // When the list is still empty, LoadSpecs fills it, and the combo then selects its
            // first item, the lowest active SpecID.
            if (!fit && cbbSpec->count() == 0)
                LoadSpecs();
            positions::PrePackagingDetail detail;
            detail.strategyId = m_strategyId;
            detail.goodsId = std::stoll(goodsId);
            // Specification 0 stands for a combination, or for a goods item without active
            // specifications.
            detail.specId = fit || cbbSpec->currentIndex() < 0 ? 0 : cbbSpec->currentData().toLongLong();
            detail.fit = fit;
            detail.count = count;
            positions::AddDetail(detail, problem);
        }
        // Both branches share this handling: the store fills problem for refused input and names
        // the control to focus.
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
