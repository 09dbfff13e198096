/*
 * Reads goods pictures from the database and adds new ones. Search runs the SQL that SearchSQL
 * builds and turns each row into a GoodsPicRow. FindGoodsId turns a typed goods number into its
 * id. StoreFile copies an image file into a folder such as Folder(), and AddPicture then records
 * that copy under a goods id. Adding a file therefore calls StoreFile first, because AddPicture
 * writes the name and URL that StoreFile returns.
 */
#include "pickers/goodspicstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>

namespace orva::GoodsPicStore {

std::string SearchSQL(const std::string &goodsNo, int limit)
{
    std::string sql = "select p.RecID,p.GoodsID,g.GoodsNO,g.GoodsName,p.PicName,p.PicUrl,p.DefaultPic "
                      "from G_Goods_Pic p join G_Goods_GoodsList g on g.GoodsID=p.GoodsID";
    // A number made only of spaces and tabs counts as blank and adds no where clause, so the
    // pictures of every goods are listed.
    if (goodsNo.find_first_not_of(" \t") != std::string::npos)
        sql += " where g.GoodsNO like " + QuotedLikeContaining(goodsNo);
    // A limit of zero or below falls back to 500, so SearchSQL("", 0) has no where clause and ends
    // "order by g.GoodsNO,p.PicIndex,p.RecID limit 500".
    return sql + " order by g.GoodsNO,p.PicIndex,p.RecID limit " + std::to_string(limit > 0 ? limit : 500);
}

std::vector<GoodsPicRow> Search(const std::string &goodsNo, int limit)
{
    QueryGuard query = OpenSQL(SearchSQL(goodsNo, limit));
    Dataset &data = query.dataset();
    std::vector<GoodsPicRow> rows;
    for (data.First(); !data.Eof(); data.Next()) {
        GoodsPicRow row;
        row.recId = data.FieldByName("RecID").AsInteger();
        row.goodsId = data.FieldByName("GoodsID").AsInteger();
        row.goodsNo = data.FieldByName("GoodsNO").AsString();
        row.goodsName = data.FieldByName("GoodsName").AsString();
        row.picName = data.FieldByName("PicName").AsString();
        row.picUrl = data.FieldByName("PicUrl").AsString();
        row.defaultPic = data.FieldByName("DefaultPic").AsBoolean();
        rows.push_back(std::move(row));
    }
    return rows;
}

long long FindGoodsId(const std::string &goodsNo)
{
    QueryGuard query = OpenSQL("select GoodsID from G_Goods_GoodsList where GoodsNO=" + QuotedStr(goodsNo) + " limit 1");
    Dataset &data = query.dataset();
    data.First();
    // When no goods has that number, the dataset is at Eof right after First, and the result is 0.
    return data.Eof() ? 0 : data.FieldByName("GoodsID").AsInteger();
}

std::string Folder()
{
    return QDir(QString::fromStdString(HostSession().installDir)).filePath(QStringLiteral("GoodsPic")).toStdString();
}

StoredPicture StoreFile(const std::string &sourcePath, const std::string &folder)
{
    const QString source = QString::fromStdString(sourcePath);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw OrvaError("无法读取文件：" + sourcePath);
    // The whole file is held in memory because the same bytes are both hashed for the name and
    // written to the copy.
    const QByteArray content = file.readAll();
    file.close();
    QImageReader reader(source);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        throw OrvaError("不是可识别的图片文件：" + sourcePath);

    StoredPicture stored;
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    // The suffix comes from the format the reader reports, lowercased, and not from the source
    // file's own suffix; the hash part is the 64 hex digits of the SHA-256.
    stored.picName = (hash + '.' + QString::fromLatin1(format).toLower()).toStdString();
    const QDir dir(QString::fromStdString(folder));
    // An existing folder is used as it is; mkpath also creates any missing parent folders.
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        throw OrvaError("无法创建图片文件夹：" + folder);
    const QString target = dir.filePath(QString::fromStdString(stored.picName));
    // The name is the content's hash: a file already there holds these very bytes.
    if (!QFileInfo(target).isFile()) {
        // QSaveFile writes to a temporary file and renames it only on commit, so a failed write
        // leaves no partial picture under the hash name.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
            throw OrvaError("无法保存图片：" + target.toStdString());
    }
    stored.path = target.toStdString();
    stored.url = QUrl::fromLocalFile(target).toString().toStdString();
    return stored;
}

void AddPicture(long long goodsId, const StoredPicture &picture)
{
    const std::string id = std::to_string(goodsId);
    // The aggregate select yields exactly one row even for goods with no pictures. Then
    // max(PicIndex) is null and count(*) is 0, so the new row gets PicIndex 0 and DefaultPic true.
    // With indices 0, 1 and 2 present, it gets PicIndex 3 and DefaultPic false.
    ExecSQL("insert into G_Goods_Pic(GoodsID,SpecID,PicIndex,PicName,DefaultPic,PicUrl) "
            "select " + id + ",0,ifnull(max(PicIndex),-1)+1," + QuotedStr(picture.picName) + ",count(*)=0," +
            QuotedStr(picture.url) + " from G_Goods_Pic where GoodsID=" + id);
}

} // namespace orva::GoodsPicStore
