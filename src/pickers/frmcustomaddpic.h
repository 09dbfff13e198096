#pragma once

#include "pickers/goodspicstore.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orva {

class TCommonListViewGoodsPics;

// "选择图片": the goods pictures (G_Goods_Pic) as thumbnails, searched by goods number, with
// "从文件添加…" to add an image file to the goods whose number is typed (or, with the number box
// blank, to the goods of the selected picture). Thumbnails come from the list views' picture
// cache and appear as they are made.
// Returned: PicName() is the picked picture's G_Goods_Pic.PicName after OK or a double click;
// SelectPicture returns it, and "" on cancel. A picture added from a file is named by its content
// hash ("<sha256>.<suffix>") and is selected after the add, so OK returns it at once.
class TfrmCustomAddPic final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCustomAddPic(QWidget *owner);
    ~TfrmCustomAddPic() override;

    std::string PicName() const { return m_picked; }

private:
    void btnSearchClick();
    void btnAddFromFileClick();
    void btnOKClick();
    void LoadPictures(const std::string &goodsNo);
    void ShowThumbnail(const std::string &url);
    const GoodsPicRow *SelectedRow() const;
    void lvPictureSelectionChange();

    std::unique_ptr<TCommonListViewGoodsPics> m_pics;
    std::vector<GoodsPicRow> m_rows;
    std::string m_picked;
    QLineEdit *edtGoodsNo = nullptr;
    QListWidget *lvPicture = nullptr;
    QLabel *lblPicName = nullptr; // the selected picture's name (the list shows its goods)
    QPushButton *btnOK = nullptr;
};

// Runs the picker modally through the interaction seam; see TfrmCustomAddPic for the result.
std::string SelectPicture(QWidget *owner);

} // namespace orva
