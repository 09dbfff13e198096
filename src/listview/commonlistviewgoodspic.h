#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
//
// Thumbnails are asked for while the list paints, so asking never waits for the network: a
// thumbnail not made yet is fetched and scaled on a worker thread, written to the folder and the
// index on the thread that asked, and then announced through OnThumbnailReady. A picture that could
// not be fetched is not tried again while the program runs (by any list), so that a dead address
// costs one request and not one per repaint.
class TCommonListViewGoodsPics
{
public:
    TCommonListViewGoodsPics();
    ~TCommonListViewGoodsPics(); // stops the fetches still running; their results are dropped
    TCommonListViewGoodsPics(const TCommonListViewGoodsPics &) = delete;
    TCommonListViewGoodsPics &operator=(const TCommonListViewGoodsPics &) = delete;

    // Reads the picture rows of the ids not cached yet in one query. Ids must be numbers
    // (anything else raises); goods without pictures are remembered as such.
    void Load(const std::vector<std::string> &goodsIds);
    // The goods' pictures, or null when the goods was never loaded.
    const TCommonListViewGoodsPicList *Find(const std::string &goodsId) const;
    bool HasPicture(const std::string &goodsId) const;
    // Caches the goods' default picture as <installDir>/rs/ViewImage.jpg and opens it through the
    // interaction seam; an unknown goods reports "goodsid(<id>) does not exist".
    void OpenPicture(const std::string &goodsId, QWidget *owner);

    // The picture shown for a goods: the default one, else the first.
    const TCommonListViewGoodsPicItem *MainPicture(const std::string &goodsId) const;
    // The side length of thumbnails in pixels.
    static constexpr int kThumbSize = 64;

    enum class ThumbState {
        None,    // the goods has no picture (or was never loaded)
        Pending, // being fetched; OnThumbnailReady follows when it is made
        Ready,   // the file is there
        Failed,  // could not be made (see ThumbFailure)
    };
    // The goods' thumbnail file when it is made ("" otherwise). When it is not made yet and has
    // not failed before, its fetch starts in the background and `pending` is set. Never blocks on
    // the network and never raises.
    QString Thumbnail(const std::string &goodsId, bool *pending = nullptr);
    ThumbState StateOf(const std::string &goodsId) const;
    // The same for one picture by its address (a picture list shows each picture, not only the
    // goods' main one); made thumbnails are announced through OnPictureThumbnailReady. Addresses
    // are web addresses or file URLs of the local picture store.
    QString PictureThumbnail(const std::string &url, bool *pending = nullptr);
    ThumbState PictureStateOf(const std::string &url) const;
    std::function<void(const std::string &url)> OnPictureThumbnailReady;
    // Why the goods' thumbnail could not be made ("" unless its state is Failed); a thumbnail
    // folder or index that cannot be written is "create imagelist error".
    std::string ThumbFailure(const std::string &goodsId) const;
    // Called on the asking thread once a goods' thumbnail file is made.
    std::function<void(const std::string &goodsId)> OnThumbnailReady;

private:
    struct Fetch;
    void StartFetch(const std::string &goodsId, const std::string &url, const QString &folder, const QString &key);
    void FetchDone(const std::string &goodsId, const std::string &url, const QString &folder, const QString &key,
                   Fetch &fetch);
    void Fail(const std::string &goodsId, const std::string &why);
    // key: a goods number, or a picture's key (see PictureThumbnail).
    QString ThumbnailOf(const std::string &key, const std::string &url, bool *pending);

    std::map<std::string, TCommonListViewGoodsPicList> m_lists;
    std::map<std::string, QString> m_thumbs;        // made thumbnails by goods
    std::map<std::string, std::string> m_failures;  // goods whose thumbnail failed, with the reason
    std::map<std::string, std::unique_ptr<Fetch>> m_fetches; // running fetches by goods
    // Fetches whose results were taken. Their watchers are deleted on a later request, never inside
    // their own signal (nor while a result is being delivered).
    std::vector<std::unique_ptr<Fetch>> m_finished;
    int m_delivering = 0;
};

} // namespace orva
