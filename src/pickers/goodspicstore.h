#pragma once

#include <string>
#include <vector>

namespace orva {

// One picture of the picture picker's list (G_Goods_Pic with its goods).
struct GoodsPicRow
{
    long long recId = 0;
    long long goodsId = 0;
    std::string goodsNo, goodsName, picName, picUrl;
    bool defaultPic = false;
};

// A file copied into the picture store.
struct StoredPicture
{
    std::string picName; // "<sha256 of the content>.<suffix>": the name the picture is known by
    std::string path;    // where the copy lies
    std::string url;     // its file URL, as G_Goods_Pic.PicUrl holds it
};

// The goods pictures behind the picture picker: the search, the picture store and the new rows.
//
// Pictures added from files are copied into the store folder under the hash of their content, so
// that two files of one name never overwrite each other and one picture added twice is kept once.
namespace GoodsPicStore {

// The pictures of the goods whose number contains the typed text (all when it is blank), by goods
// number and picture order, at most `limit` rows.
std::string SearchSQL(const std::string &goodsNo, int limit = 500);
std::vector<GoodsPicRow> Search(const std::string &goodsNo, int limit = 500);

// The id of the goods with exactly this number; 0 when there is none.
long long FindGoodsId(const std::string &goodsNo);

// The store folder: <installDir>/GoodsPic.
std::string Folder();

// Copies an image file into the folder (created when missing). Raises when the file cannot be read,
// is not an image, or cannot be written.
StoredPicture StoreFile(const std::string &sourcePath, const std::string &folder);

// Adds a picture row to the goods after its last picture; the goods' first picture becomes its
// default. One statement, so that two workstations adding at once do not take one index.
void AddPicture(long long goodsId, const StoredPicture &picture);

} // namespace GoodsPicStore

} // namespace orva
