#pragma once

#include <map>
#include <string>
#include <vector>

class QWidget;

namespace orva {

// One picture row of a goods (table G_Goods_Pic).
struct TCommonListViewGoodsPicItem
{
    std::string GoodsID, SpecID;
    int PicIndex = 0;
    std::string PicName;
    bool DefaultPic = false;
    std::string PicUrl;
};

// The pictures of one goods.
struct TCommonListViewGoodsPicList
{
    std::string goodsId;
    std::vector<TCommonListViewGoodsPicItem> items;
};

// The goods-picture cache of a list: picture rows per goods, thumbnails as files under
// <installDir>/Thumb/ (index Thumb.ini, section Default) and the full picture for viewing.
class TCommonListViewGoodsPics
{
public:
    // Reads the picture rows of the ids not cached yet in one query. Ids must be numbers
    // (anything else raises); goods without pictures are remembered as such.
    void Load(const std::vector<std::string> &goodsIds);
    // The goods' pictures, or null when the goods was never loaded.
    const TCommonListViewGoodsPicList *Find(const std::string &goodsId) const;
    bool HasPicture(const std::string &goodsId) const;
    // The goods' thumbnail file (fetched and scaled once, then taken from the index); "" when the
    // goods has no picture or it could not be fetched.
    std::string ThumbnailFile(const std::string &goodsId);
    // Caches the goods' default picture as <installDir>/rs/ViewImage.jpg and opens it through the
    // interaction seam; an unknown goods reports "goodsid(<id>) does not exist".
    void OpenPicture(const std::string &goodsId, QWidget *owner);

    // The picture shown for a goods: the default one, else the first.
    const TCommonListViewGoodsPicItem *MainPicture(const std::string &goodsId) const;
    // The side length of thumbnails in pixels.
    static constexpr int kThumbSize = 64;

private:
    std::map<std::string, TCommonListViewGoodsPicList> m_lists;
};

} // namespace orva
