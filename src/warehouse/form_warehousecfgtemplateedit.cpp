/*
 * Edits one warehouse-rule template: its name, shops, order position and remark. FormShow loads a
 * stored template (templateId non-zero) or proposes the next order position, then decides from
 * IsDefault whether the name is locked and whether a shop list is shown. btnSaveClick checks that
 * the name is unique. For an ordinary type-0 template it also requires at least one shop and asks
 * for confirmation when other type-0 templates already use any of the chosen shops. The result
 * goes to the server function UpdateWarehouseRuleTemplate, whose returned id is kept in m_savedId.
 */
#include "warehouse/form_warehousecfgtemplateedit.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"
#include "core/conditionsql.h"
#include "warehouse/formhelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <set>
#include <sstream>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Splits comma-separated ids, dropping empty pieces and duplicates: "3,,5,3" gives {"3","5"},
// ordered as strings.
std::set<std::string> SplitIds(const std::string &text)
{
    std::set<std::string> ids;
    std::stringstream stream(text);
    std::string id;
    while (std::getline(stream, id, ',')) {
        if (!id.empty())
            ids.insert(id);
    }
    return ids;
}

} // namespace

TForm_WareHouseCfgTemplateEdit::TForm_WareHouseCfgTemplateEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WareHouseCfgTemplateEdit");
    setWindowTitle(U("仓库匹配-模板编辑"));
    auto *form = new QFormLayout;
    edtTemplateName = new QLineEdit(this);
    edtTemplateName->setObjectName("edtTemplateName");
    edtTemplateName->setMaxLength(50);
    form->addRow(U("模板名称"), edtTemplateName);
    lbShops = new QListWidget(this);
    lbShops->setObjectName("lbShops");
    edtShops = new QLineEdit(U("不限"), this);
    edtShops->setObjectName("edtShops");
    edtShops->setReadOnly(true);
    auto *shops = new QVBoxLayout;
    shops->addWidget(edtShops);
    shops->addWidget(lbShops);
    form->addRow(U("店铺"), shops);
    edtOrderPos = new QLineEdit(U("0"), this);
    edtOrderPos->setObjectName("edtOrderPos");
    edtOrderPos->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), edtOrderPos));
    form->addRow(U("排序"), edtOrderPos);
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName("edtRemark");
    edtRemark->setMaxLength(200);
    form->addRow(U("说明"), edtRemark);
    const EditorButtons buttons = MakeEditorButtons(this, "保存[&S]", "btnSave");
    btnCancel = buttons.cancel;
    connect(buttons.confirm, &QPushButton::clicked, this, &TForm_WareHouseCfgTemplateEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
}

void TForm_WareHouseCfgTemplateEdit::FormShow()
{
    std::set<std::string> selected;
    // templateId 0 means a new template.
    if (templateId != 0) {
        QueryGuard query = OpenSQL("select TemplateName,ShopIDs,Remark,OrderPos,TemplateType from g_cfg_WarehouseRuleTemplate "
                                   "where WareRuleTmpID = " + std::to_string(templateId));
        Dataset &data = query.dataset();
        if (data.IsEmpty())
            throw OrvaError("模板不存在或已被删除！");
        m_name = data.FieldByName("TemplateName").AsString();
        edtTemplateName->setText(QString::fromStdString(m_name));
        edtRemark->setText(QString::fromStdString(data.FieldByName("Remark").AsString()));
        edtOrderPos->setText(QString::number(data.FieldByName("OrderPos").AsInteger()));
        // The stored type replaces whatever templateType the caller set, and it also picks which
        // shops are listed below.
        templateType = static_cast<int>(data.FieldByName("TemplateType").AsInteger());
        selected = SplitIds(data.FieldByName("ShopIDs").AsString());
    } else {
        // A new template is placed one after maxOrderPos.
        edtOrderPos->setText(QString::number(maxOrderPos + 1));
    }
    const bool isDefault = IsDefault();
    // The default template is known by its name: renaming it would make it an ordinary template
    // that could then be deleted.
    edtTemplateName->setReadOnly(isDefault);
    edtShops->setVisible(isDefault);
    lbShops->setVisible(!isDefault);
    btnCancel->setText(isDefault ? U("关闭[&C]") : U("取消[&C]"));
    // The default template has no shop list, so no shops are loaded for it.
    if (isDefault)
        return;
    // Only shops with bBlockUp = 0 are listed, and type-1 templates list only shops of the one
    // ShopType named here. A stored id with no listed shop is not shown, and so it is left out of
    // CheckedShopIDs.
    QueryGuard shops = OpenSQL(std::string("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0") +
                               (templateType == 1 ? " and ShopType = '唯品会'" : "") + " order by OrderPos,ShopID");
    Dataset &data = shops.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QListWidgetItem(QString::fromStdString(data.FieldByName("ShopName").AsString()), lbShops);
        const std::string id = data.FieldByName("ShopID").AsString();
        item->setData(Qt::UserRole, QString::fromStdString(id));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(selected.count(id) ? Qt::Checked : Qt::Unchecked);
    }
}

std::string TForm_WareHouseCfgTemplateEdit::CheckedShopIDs() const
{
    // Joins the ids of the checked shops with commas in list order; an empty string means none are
    // checked.
    std::string ids;
    for (int i = 0; i < lbShops->count(); ++i) {
        if (lbShops->item(i)->checkState() == Qt::Checked)
            ids += (ids.empty() ? "" : ",") + lbShops->item(i)->data(Qt::UserRole).toString().toStdString();
    }
    return ids;
}

void TForm_WareHouseCfgTemplateEdit::btnSaveClick()
{
    try {
        const bool isDefault = IsDefault();
        // The default template keeps the name read in FormShow, whatever the read-only edit holds.
        const std::string name = isDefault ? m_name : edtTemplateName->text().trimmed().toStdString();
        if (name.empty()) {
            ShowMessage("请输入模板名称！", "提示", MessageIcon::Information, this);
            edtTemplateName->setFocus();
            return;
        }
        {
            // Excludes this template's own row; for a new one templateId is 0, so every existing
            // row is compared.
            QueryGuard query = OpenSQL("select WareRuleTmpID,TemplateName,ShopIDs from g_cfg_WarehouseRuleTemplate where "
                                       "TemplateName = " + QuotedStr(name) + " and WareRuleTmpID <> " + std::to_string(templateId));
            if (!query.dataset().IsEmpty()) {
                ShowMessage("输入的模板名称已经存在！", "提示", MessageIcon::Information, this);
                edtTemplateName->setFocus();
                return;
            }
        }
        // The default template always stores "不限" in place of shop ids.
        const std::string shopIds = isDefault ? std::string("不限") : CheckedShopIDs();
        // Only ordinary type-0 templates must have shops; other types may save with none.
        if (templateType == 0 && !isDefault && shopIds.empty()) {
            ShowMessage("请选择店铺！", "提示", MessageIcon::Information, this);
            return;
        }
        if (templateType == 0 && !isDefault) {
            // The shops the other ordinary templates share with this selection.
            const std::set<std::string> mine = SplitIds(shopIds);
            std::string lines;
            QueryGuard others = OpenSQL("select WareRuleTmpID,TemplateName,ShopIDs from g_cfg_WarehouseRuleTemplate where "
                                        "templatetype = 0 and WareRuleTmpID <> " + std::to_string(templateId) + " order by orderpos");
            Dataset &data = others.dataset();
            for (data.First(); !data.Eof(); data.Next()) {
                std::string shared;
                for (const std::string &id : SplitIds(data.FieldByName("ShopIDs").AsString())) {
                    // Shop ids are stored as text: only whole numbers are looked up, as numbers.
                    if (!mine.count(id) || !IsDecimalNumber(id) || id.find('.') != std::string::npos || id.size() > 18)
                        continue;
                    QueryGuard shop = OpenSQL("select ShopName from g_cfg_Shoplist where bBlockUp=0 and ShopID = " +
                                              std::to_string(std::stoll(id)));
                    // Blocked or missing shops are not reported as shared.
                    if (!shop.dataset().IsEmpty())
                        shared += (shared.empty() ? "" : "，") + shop.dataset().FieldByName("ShopName").AsString();
                }
                if (shared.empty())
                    continue;
                // A long list is cut to 100 characters and marked with "等".
                if (CutToChars(shared, 100).size() < shared.size())
                    shared = CutToChars(shared, 100) + "等";
                lines += "店铺[" + shared + "]已设置模板：" + data.FieldByName("TemplateName").AsString() + "。\n";
            }
            // Declining the question aborts the save with nothing written.
            if (!lines.empty() &&
                !AskQuestion("所选店铺已设置模板：\n" + lines + "继续执行将去除以上店铺和模板的关联并将所选店铺关联到该模板，是否继续？",
                             "请确认", this))
                return;
        }
        // Each text argument is cut to its limit (50, 200, 2000 and 20 characters) and then
        // escaped. An empty order position becomes 0 through toLongLong.
        const std::string callText = "Func(UpdateWarehouseRuleTemplate," + std::to_string(templateId) + "," +
                                     EscapeFuncArg(CutToChars(name, 50)) + "," +
                                     EscapeFuncArg(CutToChars(edtRemark->text().toStdString(), 200)) + "," +
                                     std::to_string(edtOrderPos->text().toLongLong()) + "," +
                                     EscapeFuncArg(CutToChars(shopIds, 2000)) + "," + std::to_string(templateType) + "," +
                                     EscapeFuncArg(CutToChars(HostSession().operatorName, 20)) + ")";
        // A reply that is not a number makes std::stoll throw; the catch below shows the error and
        // the dialog stays open.
        m_savedId = std::stoll(CallServerFunction(callText));
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
