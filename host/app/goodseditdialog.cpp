/*
 * Edits a goods item, its class and its specification rows in one dialog built on
 * MasterDataEditDialog's form and body layouts. The constructor fills an indented class list from
 * g_goods_goodsclass. For an existing id it also loads the record through LoadGoods. The add-spec
 * button only appends table rows. CheckInput and SaveRecord each build a fresh GoodsRecord from
 * the widgets with Record(): the first passes it to CheckGoods and chooses where focus goes, and
 * the second passes it to SaveGoods and keeps the returned id.
 */
#include "host/app/goodseditdialog.h"

#include "host/db/queryutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva::host {

namespace {

// Column indices of the specification table; kSpecColumns is the column count and sizes the table.
enum SpecColumn { kSpecName, kSpecCode, kSpecBarCode, kSpecBlockUp, kSpecColumns };

// Returns the cell text, or an empty QString when the cell has no item.
QString Text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// The title wording depends on goodsId > 0. m_goodsId keeps the id so that Record() carries it
// back to SaveGoods.
GoodsEditDialog::GoodsEditDialog(DataService &service, QWidget *owner, long long goodsId)
    : MasterDataEditDialog(service, owner, "Form_HostGoodsEdit", goodsId > 0 ? QStringLiteral("修改货品") : QStringLiteral("新增货品")),
      m_goodsId(goodsId)
{
    resize(560, 480);
    edtGoodsNo = new QLineEdit(this);
    edtGoodsNo->setObjectName("edtGoodsNo");
    edtGoodsNo->setMaxLength(100);
    edtGoodsName = new QLineEdit(this);
    edtGoodsName->setObjectName("edtGoodsName");
    edtGoodsName->setMaxLength(200);
    cbbClass = new QComboBox(this);
    cbbClass->setObjectName("cbbClass");
    // Class id 0 stands for "no class" and is the fallback when a stored class is not in the list.
    cbbClass->addItem(QStringLiteral("（无）"), 0);
    // Rows come ordered by NewClassID, orderPos, ClassID. Each name is indented by two spaces per
    // classLevel (level 2 gets four spaces), so the flat combo box shows the class tree while the
    // item data holds the ClassID.
    Dataset classes = QueryRows(service, "select ClassID,ClassName,classLevel from g_goods_goodsclass order by NewClassID,orderPos,ClassID");
    for (classes.First(); !classes.Eof(); classes.Next())
        cbbClass->addItem(QString(static_cast<int>(classes.FieldByName("classLevel").AsInteger()) * 2, QChar(' ')) +
                              QString::fromStdString(classes.FieldByName("ClassName").AsString()),
                          static_cast<qlonglong>(classes.FieldByName("ClassID").AsInteger()));
    edtGoodsSpec = new QLineEdit(this);
    edtGoodsSpec->setObjectName("edtGoodsSpec");
    edtGoodsSpec->setMaxLength(200);
    edtUnit = new QLineEdit(this);
    edtUnit->setObjectName("edtUnit");
    edtUnit->setMaxLength(20);
    edtBarCode = new QLineEdit(this);
    edtBarCode->setObjectName("edtBarCode");
    edtBarCode->setMaxLength(100);
    chkBlockUp = new QCheckBox(QStringLiteral("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");
    fields()->addRow(QStringLiteral("货品编号："), edtGoodsNo);
    fields()->addRow(QStringLiteral("货品名称："), edtGoodsName);
    fields()->addRow(QStringLiteral("货品类别："), cbbClass);
    fields()->addRow(QStringLiteral("规格（无多规格时）："), edtGoodsSpec);
    fields()->addRow(QStringLiteral("单位："), edtUnit);
    fields()->addRow(QStringLiteral("条码："), edtBarCode);
    fields()->addRow(QString(), chkBlockUp);

    auto *specHead = new QHBoxLayout;
    specHead->addWidget(new QLabel(QStringLiteral("多规格："), this), 1);
    auto *addSpec = new QPushButton(QStringLiteral("添加规格"), this);
    addSpec->setObjectName("btnAddSpec");
    connect(addSpec, &QPushButton::clicked, this, &GoodsEditDialog::btnAddSpecClick);
    specHead->addWidget(addSpec);
    body()->addLayout(specHead);
    tbSpecs = new QTableWidget(0, kSpecColumns, this);
    tbSpecs->setObjectName("tbSpecs");
    tbSpecs->setHorizontalHeaderLabels({QStringLiteral("规格名称"), QStringLiteral("规格编码"), QStringLiteral("条码"), QStringLiteral("停用")});
    tbSpecs->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(tbSpecs, 1);

    // Only an existing goods item (goodsId > 0) is loaded into the widgets; a new one starts with
    // empty fields and no specification rows.
    if (goodsId > 0) {
        const GoodsRecord goods = LoadGoods(service, goodsId);
        edtGoodsNo->setText(QString::fromStdString(goods.number));
        edtGoodsName->setText(QString::fromStdString(goods.name));
        const int classIndex = cbbClass->findData(static_cast<qlonglong>(goods.classId));
        // findData returns -1 for a class id missing from the list, and that case falls back to
        // the "no class" entry, so the combo box always has a selection.
        cbbClass->setCurrentIndex(classIndex < 0 ? 0 : classIndex);
        edtGoodsSpec->setText(QString::fromStdString(goods.spec));
        edtUnit->setText(QString::fromStdString(goods.unit));
        edtBarCode->setText(QString::fromStdString(goods.barCode));
        chkBlockUp->setChecked(goods.blockUp);
        for (const SpecRecord &spec : goods.specs)
            AddSpecRow(spec);
    }
}

void GoodsEditDialog::AddSpecRow(const SpecRecord &spec)
{
    const int row = tbSpecs->rowCount();
    tbSpecs->insertRow(row);
    auto *name = new QTableWidgetItem(QString::fromStdString(spec.name));
    // The specification id is stored on the name cell under Qt::UserRole. Editing the cell text
    // keeps this data, so Record() returns each row with the id it was loaded with.
    name->setData(Qt::UserRole, static_cast<qlonglong>(spec.specId));
    tbSpecs->setItem(row, kSpecName, name);
    tbSpecs->setItem(row, kSpecCode, new QTableWidgetItem(QString::fromStdString(spec.code)));
    tbSpecs->setItem(row, kSpecBarCode, new QTableWidgetItem(QString::fromStdString(spec.barCode)));
    auto *blockUp = new QTableWidgetItem;
    // The disabled cell has no Qt::ItemIsEditable flag, so it takes no typed text; only its check
    // state changes.
    blockUp->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    blockUp->setCheckState(spec.blockUp ? Qt::Checked : Qt::Unchecked);
    tbSpecs->setItem(row, kSpecBlockUp, blockUp);
}

void GoodsEditDialog::btnAddSpecClick()
{
    // Appends an empty specification and opens the editor on its name cell, so typing starts with
    // the name.
    AddSpecRow({});
    tbSpecs->setCurrentCell(tbSpecs->rowCount() - 1, kSpecName);
    tbSpecs->editItem(tbSpecs->item(tbSpecs->rowCount() - 1, kSpecName));
}

GoodsRecord GoodsEditDialog::Record() const
{
    GoodsRecord goods;
    goods.goodsId = m_goodsId;
    goods.number = edtGoodsNo->text().toStdString();
    goods.name = edtGoodsName->text().toStdString();
    goods.classId = cbbClass->currentData().toLongLong();
    goods.spec = edtGoodsSpec->text().toStdString();
    goods.unit = edtUnit->text().toStdString();
    goods.barCode = edtBarCode->text().toStdString();
    goods.blockUp = chkBlockUp->isChecked();
    // Record() dereferences the name and disabled items of every row. AddSpecRow creates all four
    // items for each row, and rows come only from AddSpecRow, which keeps these reads valid.
    for (int row = 0; row < tbSpecs->rowCount(); ++row) {
        SpecRecord spec;
        spec.specId = tbSpecs->item(row, kSpecName)->data(Qt::UserRole).toLongLong();
        spec.name = Text(tbSpecs, row, kSpecName).toStdString();
        spec.code = Text(tbSpecs, row, kSpecCode).toStdString();
        spec.barCode = Text(tbSpecs, row, kSpecBarCode).toStdString();
        spec.blockUp = tbSpecs->item(row, kSpecBlockUp)->checkState() == Qt::Checked;
        goods.specs.push_back(spec);
    }
    return goods;
}

std::string GoodsEditDialog::CheckInput(QWidget *&focus)
{
    // The record is rebuilt here and again in SaveRecord, so both calls see the same values only
    // while the widgets stay unchanged between them.
    const std::string problem = CheckGoods(service(), Record());
    // The missing-name message focuses the name field. Messages starting with "规格" (tested with
    // rfind(x, 0) == 0) focus the specification table. Everything else, an empty result included,
    // goes to the number field.
    focus = problem == "请输入货品名称！" ? edtGoodsName
            : problem.rfind("规格", 0) == 0 ? static_cast<QWidget *>(tbSpecs)
                                             : edtGoodsNo;
    return problem;
}

long long GoodsEditDialog::SaveRecord()
{
    // m_goodsId takes the id SaveGoods returns, so a later Record() refers to the stored goods
    // item.
    m_goodsId = SaveGoods(service(), Record());
    return m_goodsId;
}

} // namespace orva::host
