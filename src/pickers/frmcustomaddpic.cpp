/*
 * A modal picker over goods pictures, searched by goods number, that can also store a new picture
 * file for a goods item. LoadPictures refills the icon list and m_rows together, and each item
 * keeps its index into m_rows under kRowRole. SelectedRow and ShowThumbnail use that index to get
 * back to the row. Thumbnails come from the TCommonListViewGoodsPics helper: an empty path leaves
 * the item without an icon until OnPictureThumbnailReady reports that url and ShowThumbnail sets
 * the icon. OK or a double click returns the selected row's picName through SelectPicture.
 */
#include "pickers/frmcustomaddpic.h"

#include "listview/commonlistviewgoodspic.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

namespace {
// Item data role holding the item's index into m_rows.
constexpr int kRowRole = Qt::UserRole + 1;
}

TfrmCustomAddPic::TfrmCustomAddPic(QWidget *owner)
    : QDialog(owner), m_pics(std::make_unique<TCommonListViewGoodsPics>())
{
    setObjectName("TfrmCustomAddPic");
    setWindowTitle(QStringLiteral("选择图片"));
    resize(640, 480);

    edtGoodsNo = new QLineEdit(this);
    edtGoodsNo->setObjectName("edtGoodsNo");
    edtGoodsNo->setPlaceholderText(QStringLiteral("货品编号"));
    auto *search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName("btnSearch");
    auto *add = new QPushButton(QStringLiteral("从文件添加…"), this);
    add->setObjectName("btnAddFromFile");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("货品编号："), this));
    top->addWidget(edtGoodsNo, 1);
    top->addWidget(search);
    top->addWidget(add);

    lvPicture = new QListWidget(this);
    lvPicture->setObjectName("lvPicture");
    lvPicture->setViewMode(QListView::IconMode);
    lvPicture->setResizeMode(QListView::Adjust);
    lvPicture->setMovement(QListView::Static);
    lvPicture->setIconSize(QSize(TCommonListViewGoodsPics::kThumbSize, TCommonListViewGoodsPics::kThumbSize));
    lvPicture->setGridSize(QSize(TCommonListViewGoodsPics::kThumbSize + 56, TCommonListViewGoodsPics::kThumbSize + 44));
    lvPicture->setWordWrap(true);

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    lblPicName = new QLabel(this);
    lblPicName->setObjectName("lblPicName");
    lblPicName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblPicName, 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvPicture, 1);
    layout->addLayout(buttons);

    connect(search, &QPushButton::clicked, this, &TfrmCustomAddPic::btnSearchClick);
    connect(edtGoodsNo, &QLineEdit::returnPressed, this, &TfrmCustomAddPic::btnSearchClick);
    connect(add, &QPushButton::clicked, this, &TfrmCustomAddPic::btnAddFromFileClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCustomAddPic::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvPicture, &QListWidget::itemDoubleClicked, this, &TfrmCustomAddPic::btnOKClick);
    connect(lvPicture, &QListWidget::itemSelectionChanged, this, &TfrmCustomAddPic::lvPictureSelectionChange);
    // Items left without an icon in LoadPictures get it here when the helper reports the thumbnail
    // for that url.
    m_pics->OnPictureThumbnailReady = [this](const std::string &url) { ShowThumbnail(url); };

    // An empty goods number is passed, so the dialog opens on whatever GoodsPicStore::Search
    // returns with no filter.
    LoadPictures({});
}

TfrmCustomAddPic::~TfrmCustomAddPic() = default;

void TfrmCustomAddPic::LoadPictures(const std::string &goodsNo)
{
    lvPicture->clear();
    m_rows.clear();
    // On a store error the message is shown and m_rows stays empty, so the list is left blank
    // rather than half filled.
    try {
        m_rows = GoodsPicStore::Search(goodsNo);
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const GoodsPicRow &row = m_rows[i];
        auto *item = new QListWidgetItem(QString::fromStdString(row.goodsNo + "\n" + row.goodsName), lvPicture);
        item->setData(kRowRole, static_cast<int>(i));
        item->setToolTip(QString::fromStdString(row.picName));
        const QString thumb = m_pics->PictureThumbnail(row.picUrl);
        if (!thumb.isEmpty())
            item->setIcon(QIcon(thumb));
    }
    // Clearing the list drops the selection, so OK and the label are reset to match.
    lvPictureSelectionChange();
}

void TfrmCustomAddPic::lvPictureSelectionChange()
{
    const GoodsPicRow *row = SelectedRow();
    btnOK->setEnabled(row != nullptr);
    lblPicName->setText(row ? QStringLiteral("图片：%1").arg(QString::fromStdString(row->picName)) : QString());
}

void TfrmCustomAddPic::ShowThumbnail(const std::string &url)
{
    const QString thumb = m_pics->PictureThumbnail(url);
    if (thumb.isEmpty())
        return;
    // Every item whose row has that url gets the icon, not just the first one.
    for (int i = 0; i < lvPicture->count(); ++i) {
        QListWidgetItem *item = lvPicture->item(i);
        if (m_rows[static_cast<std::size_t>(item->data(kRowRole).toInt())].picUrl == url)
            item->setIcon(QIcon(thumb));
    }
}

const GoodsPicRow *TfrmCustomAddPic::SelectedRow() const
{
    const QList<QListWidgetItem *> selected = lvPicture->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int index = selected.front()->data(kRowRole).toInt();
    // An index outside m_rows yields nullptr, the same as an empty selection.
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
}

void TfrmCustomAddPic::btnSearchClick()
{
    LoadPictures(edtGoodsNo->text().trimmed().toStdString());
}

void TfrmCustomAddPic::btnAddFromFileClick()
{
    // The goods id comes, in this order, from the typed goods number, then from the selected
    // picture's goods; otherwise the user is asked for a number. For example, a typed "A01" is
    // looked up, and a 0 id means it does not exist even when a picture is selected.
    const std::string goodsNo = edtGoodsNo->text().trimmed().toStdString();
    long long goodsId = 0;
    try {
        if (!goodsNo.empty()) {
            goodsId = GoodsPicStore::FindGoodsId(goodsNo);
            if (goodsId == 0) {
                ShowMessage("货品编号不存在：" + goodsNo, "提示", MessageIcon::Information, this);
                edtGoodsNo->setFocus();
                return;
            }
        } else if (const GoodsPicRow *row = SelectedRow()) {
            goodsId = row->goodsId;
        } else {
            ShowMessage("请先输入货品编号", "提示", MessageIcon::Information, this);
            edtGoodsNo->setFocus();
            return;
        }
        const std::string file = ActiveInteraction().OpenFileName(
            this, "从文件添加", "", "图片文件 (*.jpg *.jpeg *.png *.bmp *.gif);;所有文件 (*)");
        // An empty file name means the file dialog was cancelled, so nothing is stored.
        if (file.empty())
            return;
        const StoredPicture stored = GoodsPicStore::StoreFile(file, GoodsPicStore::Folder());
        GoodsPicStore::AddPicture(goodsId, stored);
        // The list is reloaded with the current search text. The new picture, matched by goods id
        // and stored picName, is made current, and scanning from the end finds the last match
        // first. If the reloaded list does not contain it, no row is made current.
        LoadPictures(edtGoodsNo->text().trimmed().toStdString());
        for (int i = lvPicture->count() - 1; i >= 0; --i) {
            const GoodsPicRow &row = m_rows[static_cast<std::size_t>(lvPicture->item(i)->data(kRowRole).toInt())];
            if (row.goodsId == goodsId && row.picName == stored.picName) {
                lvPicture->setCurrentRow(i);
                break;
            }
        }
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TfrmCustomAddPic::btnOKClick()
{
    const GoodsPicRow *row = SelectedRow();
    if (!row)
        return;
    // Only the picture's name is returned, not its url or its goods.
    m_picked = row->picName;
    accept();
}

std::string SelectPicture(QWidget *owner)
{
    TfrmCustomAddPic dialog(owner);
    // Cancel or closing the dialog returns an empty string.
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.PicName();
}

} // namespace orva
