/*
 * Edits one goods specification's customs data: the user picks the goods by number from a delayed
 * search list, fills every customs field and saves. Typing in the number edit clears the chosen
 * goods and restarts m_searchTimer; its timeout runs SearchNow, which fills m_matches and
 * m_matchKeys row for row, and ChooseMatch sets m_goodsId and m_specId from the chosen row.
 * btnSaveClick saves only when goods are chosen and every field is filled, then accepts the
 * dialog.
 */
#include "customs/form_customgoodsedit.h"

#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

constexpr int kSearchPauseMs = 300;

QString U(const std::string &text)
{
    // QString::fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

} // namespace

TForm_CustomGoodsEdit::TForm_CustomGoodsEdit(QWidget *owner, long long goodsId, long long specId) : QDialog(owner)
{
    setObjectName("TForm_CustomGoodsEdit");
    setWindowTitle(QString::fromUtf8("海关商品设置"));

    auto *goodsForm = new QFormLayout;
    m_goodsNo = new QLineEdit(this);
    m_goodsNo->setObjectName("edtGoodsNo");
    goodsForm->addRow(QString::fromUtf8("商品编号："), m_goodsNo);
    m_matches = new QListWidget(this);
    m_matches->setObjectName("lstGoods");
    m_matches->setVisible(false);
    goodsForm->addRow(QString(), m_matches);
    m_goodsName = new QLineEdit(this);
    m_goodsName->setObjectName("edtGoodsName");
    m_goodsName->setReadOnly(true);
    goodsForm->addRow(QString::fromUtf8("商品名称："), m_goodsName);

    auto *dataForm = new QFormLayout;
    for (const customs::ExtField &field : customs::ExtFields()) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8("edt") + QString::fromUtf8(field.field));
        dataForm->addRow(QString::fromUtf8(field.label), edit);
        // m_fields follows ExtFields order, so index i edits goods.values[i], and index 1 is the
        // H2010 item number.
        m_fields.push_back(edit);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = new QPushButton(QString::fromUtf8("保存(&S)"), this);
    save->setObjectName("btnSave");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(goodsForm);
    layout->addLayout(dataForm);
    layout->addLayout(buttons);

    // Typing restarts the pause, so a search runs once the user stops, not per key.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchPauseMs);
    connect(m_searchTimer, &QTimer::timeout, this, &TForm_CustomGoodsEdit::SearchNow);
    // textEdited is emitted only for user edits, so setText in the constructor or in ChooseMatch
    // starts no search.
    connect(m_goodsNo, &QLineEdit::textEdited, this, &TForm_CustomGoodsEdit::GoodsNoEdited);
    // Activation by keyboard or double-click and a single click both choose the row.
    connect(m_matches, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { ChooseMatch(m_matches->row(item)); });
    connect(m_matches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ChooseMatch(m_matches->row(item)); });
    connect(save, &QPushButton::clicked, this, &TForm_CustomGoodsEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only a positive goods id loads stored data; when LoadGoods finds no row, the fields stay
    // empty and the ids keep their initial values.
    if (goodsId > 0) {
        const auto goods = customs::LoadGoods(goodsId, specId);
        if (goods) {
            m_goodsId = goodsId;
            m_specId = specId;
            m_goodsNo->setText(U(goods->goodsNo));
            m_goodsName->setText(U(goods->goodsName));
            for (std::size_t i = 0; i < m_fields.size() && i < goods->values.size(); ++i)
                m_fields[i]->setText(U(goods->values[i]));
        }
    }
}

void TForm_CustomGoodsEdit::GoodsNoEdited()
{
    // A typed number no longer names the goods chosen before.
    m_goodsId = 0;
    m_specId = 0;
    m_goodsName->clear();
    // start() on a running single-shot timer restarts it, so the search runs 300 ms after the last
    // key.
    m_searchTimer->start();
}

void TForm_CustomGoodsEdit::SearchNow()
{
    m_searchTimer->stop();
    // Both lists are cleared together, so each list row's index stays the index of its key in
    // m_matchKeys.
    m_matches->clear();
    m_matchKeys.clear();
    const std::string text = m_goodsNo->text().trimmed().toStdString();
    // An empty or blank number hides the list without querying.
    if (text.empty()) {
        m_matches->setVisible(false);
        return;
    }
    try {
        QueryGuard query = OpenSQL(customs::GoodsSearchSql(text));
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string spec = rows.FieldByName("SpecName").AsString();
            m_matches->addItem(U(rows.FieldByName("GoodsNo").AsString() + "  " + rows.FieldByName("GoodsName").AsString() +
                                 (spec.empty() ? std::string() : "  " + spec)));
            // A goods item without specification rows is SpecID 0.
            m_matchKeys.emplace_back(rows.FieldByName("GoodsID").AsInteger(), rows.FieldByName("SpecID").AsInteger());
        }
        m_matches->setVisible(!m_matchKeys.empty());
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_CustomGoodsEdit::ChooseMatch(int row)
{
    // Rows outside m_matchKeys are ignored, including -1 for no item.
    if (row < 0 || row >= static_cast<int>(m_matchKeys.size()))
        return;
    try {
        const auto [goodsId, specId] = m_matchKeys[static_cast<std::size_t>(row)];
        // The goods are read again by id; when they no longer exist, the current choice stays as
        // it was.
        QueryGuard query = OpenSQL("SELECT GoodsNo,GoodsName FROM G_Goods_GoodsList WHERE GoodsID = " +
                                   std::to_string(goodsId));
        if (query.dataset().IsEmpty())
            return;
        m_goodsId = goodsId;
        m_specId = specId;
        const QSignalBlocker blocker(m_goodsNo);
        m_goodsNo->setText(U(query.dataset().FieldByName("GoodsNo").AsString()));
        m_goodsName->setText(U(query.dataset().FieldByName("GoodsName").AsString()));
        m_matches->setVisible(false);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_CustomGoodsEdit::btnSaveClick()
{
    // m_goodsId is positive only after a match was chosen or stored data was loaded.
    if (m_goodsId <= 0) {
        ShowMessage("请选择商品！", "提示", MessageIcon::Information, this);
        m_goodsNo->setFocus();
        return;
    }
    customs::CustomsGoods goods;
    goods.goodsId = m_goodsId;
    goods.specId = m_specId;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        QLineEdit *edit = m_fields[i];
        // Clears the highlight left by an earlier attempt before this field is checked.
        edit->setStyleSheet(QString());
        if (edit->text().trimmed().isEmpty()) {
            // Fields are checked in form order, and the first empty one stops the save: a blank
            // H2010 field gives "H2010项号不能为空。".
            QString label = QString::fromUtf8(customs::ExtFields()[i].label);
            if (label.endsWith(QString::fromUtf8("：")))
                label.chop(1);
            edit->setStyleSheet(QStringLiteral("background-color: #ffe0e0;"));
            edit->setFocus();
            ShowMessage(label.toStdString() + "不能为空。", "提示", MessageIcon::Information, this);
            return;
        }
        goods.values.push_back(edit->text().toStdString());
    }
    try {
        // values[1] is H2010ItemNo by ExtFields order; the check skips the specification's own
        // row, so saving the same number again passes.
        if (customs::H2010Taken(goods.values[1], goods.goodsId, goods.specId)) {
            ShowMessage("H2010项号已存在！", "提示", MessageIcon::Information, this);
            m_fields[1]->setFocus();
            return;
        }
        customs::SaveGoods(goods);
    } catch (const std::exception &) {
        ShowMessage("保存失败。", "提示", MessageIcon::Warning, this);
        return;
    }
    ShowMessage("修改成功!", "提示", MessageIcon::Information, this);
    // Accepting makes the goods list window reload the class it lists.
    accept();
}

} // namespace orva
