/*
 * Dialog that adds areas to one template in a single step, each with an optional fee rule and an
 * optional supplementary rule for the chosen freight company. Domestic areas are chosen as
 * provinces and cities from a check tree, foreign ones typed as a comma-separated country list. On
 * save, Collect validates the fields into a FeeAreaBatch, FeeAreaStore::BatchAdd stores it, and
 * the new ids are kept in m_added before the dialog accepts.
 */
#include "freight/form_logisticfeecfgareabatchadd.h"

#include "freight/citylist.h"
#include "freight/feeruleinput.h"
#include "freight/freightformkit.h"
#include "ui/interaction.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/warehouseconditioneditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

using namespace freightkit;

TForm_LogisticFeeCfgAreaBatchAdd::TForm_LogisticFeeCfgAreaBatchAdd(QWidget *owner, long long templateId, bool foreign)
    : QDialog(owner), m_templateId(templateId), m_foreign(foreign)
{
    setObjectName("TForm_LogisticFeeCfgAreaBatchAdd");
    setWindowTitle(U("新建物流资费"));
    auto *form = new QFormLayout;
    // Only the widgets of one mode exist: m_countries in foreign mode, m_area and its select
    // button otherwise, and Collect reads the matching one.
    if (foreign) {
        m_countries = AddEdit(this, form, "edtCountries", "国家：");
        m_countries->setPlaceholderText(U("支持批量设置，多个国家可用逗号隔开，例如：国家A，国家B"));
        m_countries->setToolTip(m_countries->placeholderText());
    } else {
        auto *row = new QHBoxLayout;
        m_area = new QLineEdit(this);
        m_area->setObjectName("edtArea");
        m_area->setReadOnly(true);
        row->addWidget(m_area, 1);
        QPushButton *select = AddButton(this, "btnSelectArea", "选择");
        row->addWidget(select);
        form->addRow(U("配送区域："), row);
        connect(select, &QPushButton::clicked, this, &TForm_LogisticFeeCfgAreaBatchAdd::btnSelectAreaClick);
    }
    m_logistic = new QComboBox(this);
    m_logistic->setObjectName("cbbLogistic");
    FillCompanies(m_logistic);
    form->addRow(U("货运方式："), m_logistic);
    // The fee and supplementary fields are found again by object name in Collect, so these names
    // must stay in step with it.
    form->addRow(U("资费"), new QLabel(U("重量区间为左开右闭"), this));
    AddEdit(this, form, "edtBeginWeight", "起始重量(克)：");
    AddEdit(this, form, "edtEndWeight", "结束重量(克)：");
    AddEdit(this, form, "edtWeight1", "首重(克)：");
    AddEdit(this, form, "edtFee", "首重邮资：");
    AddEdit(this, form, "edtWeight2", "续重(克)：");
    AddEdit(this, form, "edtFee2", "续重邮资：");
    AddEdit(this, form, "edtBeginTime", "生效起始时间：");
    AddEdit(this, form, "edtEndTime", "生效结束时间：");
    form->addRow(U("补充策略"), new QLabel(QString(), this));
    AddEdit(this, form, "edtExtraBeginWeight", "起始重量(克)：");
    AddEdit(this, form, "edtExtraEndWeight", "结束重量(克)：");
    AddEdit(this, form, "edtExtraFee", "邮资：");
    AddEdit(this, form, "edtExtraBeginTime", "生效起始时间：");
    AddEdit(this, form, "edtExtraEndTime", "生效结束时间：");
    form->addRow(QString(), new QLabel(U("*资费、补充策略任填一类即可保存"), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = AddButton(this, "btnSave", "保存");
    QPushButton *cancel = AddButton(this, "btnCancel", "取消");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_LogisticFeeCfgAreaBatchAdd::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_LogisticFeeCfgAreaBatchAdd::btnSelectAreaClick()
{
    Guarded(this, [this] {
        // The address tree of the local store, as the warehouse conditions choose receiving
        // areas: provinces, their cities and districts.
        const std::vector<CheckNode> roots = {CheckNode{"CN", "中国", true, false}};
        TForm_WarehouseCheckSelect dialog(this, U("配送区域"), roots, AddressLoader(3));
        if (auto *root = dialog.ItemAt({"CN"}))
            root->setExpanded(true);
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        // Each accepted selection replaces the previous places; cancelling keeps them.
        m_places.clear();
        for (const auto &path : dialog.CheckedPaths()) {
            // path[0] is the "中国" root, so a path shorter than two nodes names no province and is
            // skipped.
            if (path.size() < 2)
                continue;
            const std::string &province = path[1].text;
            // Paths are grouped by province text: for example the checked paths 中国/P/C1 and
            // 中国/P/C2 give one place P with cities C1 and C2, while 中国/P alone gives P with no
            // cities.
            auto found = std::find_if(m_places.begin(), m_places.end(),
                                      [&](const FeeAreaPlaces_Batch &place) { return place.province == province; });
            if (found == m_places.end()) {
                m_places.push_back({province, {}});
                found = std::prev(m_places.end());
            }
            // Only the last node of a deeper path is kept as the city, so for a path of four nodes
            // the deepest node's text is stored.
            if (path.size() >= 3)
                found->cities.push_back(path.back().text);
        }
        std::string shown;
        // Places are joined with "，" and their cities put in brackets, for example "P(C1…C2)，Q"
        // with the cities joined by CityList::Join.
        for (const auto &place : m_places)
            shown += (shown.empty() ? "" : "，") + place.province +
                     (place.cities.empty() ? "" : "(" + CityList::Join(place.cities) + ")");
        m_area->setText(U(shown));
    });
}

std::optional<FreightProblem> TForm_LogisticFeeCfgAreaBatchAdd::Collect(FeeAreaBatch &batch) const
{
    // Both helpers look up the edits by object name, so they depend on the names given in the
    // constructor; anyTyped ignores blank text after trimming.
    const auto text = [this](const char *name) { return S(findChild<QLineEdit *>(name)->text()); };
    const auto anyTyped = [&](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(), [&](const char *name) { return !S(findChild<QLineEdit *>(name)->text().trimmed()).empty(); });
    };
    batch.templateId = m_templateId;
    batch.foreign = m_foreign;
    // All chosen companies are passed to the validators, but the batch records only the first one
    // as its company.
    const auto companies = ChosenCompanies(m_logistic);
    if (companies.empty())
        return FreightProblem{"货运方式为空或无效，请重新选择！", "cbbLogistic"};
    batch.logisticId = companies.front();
    if (m_foreign) {
        batch.countries = CityList::Split(text("edtCountries"));
        if (batch.countries.empty())
            return FreightProblem{"国家为空，请输入！", "edtCountries"};
    } else {
        batch.places = m_places;
        if (batch.places.empty())
            return FreightProblem{"配送区域为空，请选择！", "btnSelectArea"};
    }
    const bool feeTyped = anyTyped({"edtBeginWeight", "edtEndWeight", "edtWeight1", "edtFee", "edtWeight2", "edtFee2",
                                    "edtBeginTime", "edtEndTime"});
    const bool extraTyped = anyTyped({"edtExtraBeginWeight", "edtExtraEndWeight", "edtExtraFee", "edtExtraBeginTime",
                                      "edtExtraEndTime"});
    // At least one of the two groups must have any field typed; a group left entirely blank is
    // simply not saved.
    if (!feeTyped && !extraTyped)
        return FreightProblem{"资费和补充策略至少要填一类！", "edtBeginWeight"};
    if (feeTyped) {
        // A typed group is validated as a whole, and its first problem is returned, so the save
        // stops before anything is stored.
        const auto fee = ValidateFeeRule({companies, text("edtBeginWeight"), text("edtEndWeight"), text("edtWeight1"),
                                          text("edtFee"), text("edtWeight2"), text("edtFee2"), text("edtBeginTime"),
                                          text("edtEndTime")},
                                         FeeRuleEditor::BatchAdd);
        if (const auto *problem = std::get_if<FreightProblem>(&fee))
            return *problem;
        batch.fee = std::get<FeeRuleValues>(fee);
    }
    if (extraTyped) {
        const auto extra = ValidateFeeExtra({companies, text("edtExtraBeginWeight"), text("edtExtraEndWeight"),
                                             text("edtExtraFee"), text("edtExtraBeginTime"), text("edtExtraEndTime")},
                                            FeeRuleEditor::BatchAdd);
        if (const auto *problem = std::get_if<FreightProblem>(&extra))
            return *problem;
        batch.extra = std::get<FeeExtraValues>(extra);
    }
    return std::nullopt;
}

void TForm_LogisticFeeCfgAreaBatchAdd::btnSaveClick()
{
    Guarded(this, [this] {
        FeeAreaBatch batch;
        if (auto problem = Collect(batch))
            return ShowProblem(this, *problem);
        // Storing can still report a problem, in which case the dialog stays open and m_added is
        // left unchanged.
        auto added = FeeAreaStore::BatchAdd(batch);
        if (auto *problem = std::get_if<FreightProblem>(&added))
            return ShowProblem(this, *problem);
        m_added = std::get<std::vector<long long>>(added);
        accept();
    });
}

} // namespace orva
